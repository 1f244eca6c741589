import QtQuick
import QtQuick.Controls
import Brindlecap.Views.TextContentPanels

TextContentPanelBase {
    id: root
    objectName: "LinkedPostContentPanel"
    transform: Translate { id: shift }
    Component.onCompleted: entrance.start()
    EntranceAnimation { id: entrance; target: root; shift: shift }

    Item {
        id: rootGrid
        objectName: "rootGrid"
        anchors.fill: parent
        Column {
            id: spText
            objectName: "spText"
            anchors.centerIn: parent
            spacing: 6
            visible: !root.loading
            Label {
                textFormat: Text.PlainText
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTr("This post links to another post.")
            }
            Label {
                textFormat: Text.PlainText
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTr("Tap to open it")
                opacity: 0.7
            }
        }
        BusyIndicator {
            id: progressRing
            objectName: "progressRing"
            anchors.centerIn: parent
            running: root.loading
            visible: running
        }
        TapHandler {
            enabled: root.tapsEnabled
            onTapped: root.loadLinkedPost()
        }
    }
}
