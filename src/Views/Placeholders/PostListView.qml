import QtQuick
import QtQuick.Controls
import Brindlecap.Platform

// Stand-in until the real page lands: shows its name.
PageBase {
    objectName: "PostListView"

    Label {
        anchors.centerIn: parent
        text: "PostListView"
        opacity: 0.6
    }
}
