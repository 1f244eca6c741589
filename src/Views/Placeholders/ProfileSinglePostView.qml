import QtQuick
import QtQuick.Controls
import Brindlecap.Platform

// Stand-in until the real page lands: shows its name.
PageBase {
    objectName: "ProfileSinglePostView"

    Label {
        textFormat: Text.PlainText
        anchors.centerIn: parent
        text: "ProfileSinglePostView"
        opacity: 0.6
    }
}
