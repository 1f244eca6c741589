import QtQuick
import QtQuick.Controls
import QtQml
import Brindlecap.Platform

// Shows every open message dialog of DialogHost; answers go back through it.
Instantiator {
    id: layer
    required property Item overlay
    model: DialogHost.openDialogs
    delegate: Dialog {
        id: dialog
        required property var modelData
        readonly property var commands: modelData.commands.length > 0 ? modelData.commands : [qsTr("Close")]
        objectName: "messageDialog"
        parent: layer.overlay
        anchors.centerIn: parent
        width: Math.min(480, parent ? parent.width - 48 : 480)
        title: modelData.title
        modal: true
        visible: true
        closePolicy: Popup.CloseOnEscape
        contentItem: Label {
            objectName: "messageText"
            text: dialog.modelData.content
            wrapMode: Text.Wrap
        }
        footer: DialogButtonBox {
            Repeater {
                model: dialog.commands
                delegate: Button {
                    required property string modelData
                    required property int index
                    text: modelData
                    flat: true
                    DialogButtonBox.buttonRole: DialogButtonBox.ActionRole
                    onClicked: DialogHost.Answer(dialog.modelData.id, index)
                }
            }
        }
        // Enter chooses the first command; Escape dismisses.
        Keys.onReturnPressed: DialogHost.Answer(dialog.modelData.id, 0)
        onRejected: DialogHost.Dismiss(dialog.modelData.id)
    }
}
