import QtQuick
import QtQuick.Controls
import Brindlecap.Views.TextContentPanels

TextContentPanelBase {
    id: root
    objectName: "SelfPostNoTextContentPanel"
    transform: Translate { id: shift }
    Component.onCompleted: entrance.start()
    EntranceAnimation { id: entrance; target: root; shift: shift }

    Item {
        id: rootGrid
        objectName: "rootGrid"
        anchors.fill: parent
        Label {
            textFormat: Text.PlainText
            anchors.centerIn: parent
            text: qsTr("This post has no text.")
            opacity: 0.7
        }
    }
}
