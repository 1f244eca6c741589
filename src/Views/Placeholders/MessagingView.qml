import QtQuick
import QtQuick.Controls
import Brindlecap.Platform

// Stand-in until the real page lands: shows its name.
PageBase {
    objectName: "MessagingView"

    Label {
        anchors.centerIn: parent
        text: "MessagingView"
        opacity: 0.6
    }
}
