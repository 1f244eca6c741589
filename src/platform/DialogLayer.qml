pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQml.Models
import Brindlecap.Platform

// Shows every open message dialog of DialogHost; answers go back through it.
Instantiator {
    id: layer
    required property Item overlay
    model: DialogHost.openDialogs
    delegate: Dialog {
        id: dialog
        required property int requestId
        required property string dialogTitle
        required property string dialogContent
        required property var dialogCommands
        readonly property var commands: dialogCommands.length > 0 ? dialogCommands : [qsTr("Close")]
        objectName: "messageDialog"
        parent: layer.overlay
        anchors.centerIn: parent
        width: Math.min(480, layer.overlay.width - 48)
        title: dialogTitle
        modal: true
        Overlay.modal: ModalDim {}
        focus: true
        visible: true
        closePolicy: Popup.CloseOnEscape
        contentItem: Label {
            objectName: "messageText"
            textFormat: Text.PlainText
            text: dialog.dialogContent
            wrapMode: Text.Wrap
        }
        footer: Row {
            layoutDirection: Qt.RightToLeft
            padding: 8
            spacing: 8
            Repeater {
                id: commandButtons
                // Laid out right to left: the first command stands at the right.
                model: dialog.commands
                delegate: Button {
                    id: button
                    required property string modelData
                    required property int index
                    objectName: "dialogButton" + index
                    text: modelData // own text
                    flat: true
                    // The first command has the focus when the dialog opens: Enter, Return or
                    // Space give the focused button's answer; Escape dismisses (closePolicy).
                    focus: index === 0
                    onClicked: DialogHost.Answer(dialog.requestId, button.index)
                    Keys.onReturnPressed: clicked()
                    Keys.onEnterPressed: clicked()
                }
            }
        }
        onRejected: DialogHost.Dismiss(dialog.requestId)
        // The focus goes back where it was once the answer is given.
        FocusLayer {
            area: dialog.contentItem.parent
            initialFocus: commandButtons.count > 0 ? commandButtons.itemAt(0) : null
            active: dialog.visible
        }
    }
}
