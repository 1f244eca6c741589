import QtQuick
import QtQuick.Controls
import Brindlecap.Views.TextContentPanels
import Brindlecap.Platform

TextContentPanelBase {
    id: root
    objectName: "NSFWContentPanel"
    transform: Translate { id: shift }
    Component.onCompleted: entrance.start()
    EntranceAnimation { id: entrance; target: root; shift: shift }

    Rectangle {
        id: rootGrid
        objectName: "rootGrid"
        anchors.fill: parent
        color: "#40000000"
        Column {
            anchors.centerIn: parent
            spacing: 8
            Label {
                textFormat: Text.PlainText
                anchors.horizontalCenter: parent.horizontalCenter
                text: "NSFW"
                font.pixelSize: Math.round(28 * TextSize.scale)
                font.bold: true
                color: "#e0403a"
            }
            Label {
                textFormat: Text.PlainText
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTr("Tap to show the post")
            }
        }
        TapHandler {
            enabled: root.tapsEnabled
            onTapped: root.revealNsfw()
        }
    }
}
