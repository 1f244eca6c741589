pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQml.Models
import Brindlecap.Platform

// Shows each shared text with its heading; "Copy" puts it on the clipboard.
Instantiator {
    id: layer
    required property Item overlay
    model: DataTransferManager.openSheets
    delegate: Dialog {
        id: sheet
        required property int sheetId
        required property string sheetTitle
        required property string sheetText
        objectName: "shareSheet"
        parent: layer.overlay
        anchors.centerIn: parent
        width: Math.min(480, layer.overlay.width - 48)
        title: sheetTitle
        modal: true
        visible: true
        closePolicy: Popup.CloseOnEscape
        contentItem: TextArea {
            objectName: "shareText"
            text: sheet.sheetText
            readOnly: true
            textFormat: TextEdit.PlainText
            selectByMouse: true
            wrapMode: TextEdit.Wrap
        }
        footer: Row {
            layoutDirection: Qt.RightToLeft
            padding: 8
            spacing: 8
            Button {
                objectName: "shareCopyButton"
                text: qsTr("Copy")
                flat: true
                onClicked: DataTransferManager.Copy(sheet.sheetId)
            }
            Button {
                objectName: "shareCloseButton"
                text: qsTr("Close")
                flat: true
                onClicked: DataTransferManager.Close(sheet.sheetId)
            }
        }
        onRejected: DataTransferManager.Close(sheet.sheetId)
    }
}
