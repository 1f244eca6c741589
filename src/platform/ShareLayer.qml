pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQml.Models
import Brindlecap.Platform

// Shows each shared text with its heading and what can be done with its link: copy it, copy it
// with its title, write an e-mail, send it to a paired device, open it in the browser.
Instantiator {
    id: layer
    required property Item overlay
    model: DataTransferManager.openSheets
    delegate: Dialog {
        id: sheet
        required property int sheetId
        required property string sheetTitle
        required property string sheetText
        required property string sheetLink
        required property string sheetStatus
        readonly property bool hasLink: sheetLink !== ""
        objectName: "shareSheet"
        parent: layer.overlay
        anchors.centerIn: parent
        width: Math.min(480, layer.overlay.width - 48)
        title: sheetTitle
        modal: true
        Overlay.modal: ModalDim {}
        visible: true
        closePolicy: Popup.CloseOnEscape
        contentItem: ColumnLayout {
            spacing: 4
            TextArea {
                objectName: "shareText"
                Layout.fillWidth: true
                text: sheet.sheetText
                textFormat: TextEdit.PlainText
                readOnly: true
                selectByMouse: true
                wrapMode: TextEdit.Wrap
            }
            Button {
                objectName: "shareCopyLinkButton"
                Layout.fillWidth: true
                flat: true
                visible: sheet.hasLink
                text: qsTr("Copy link")
                onClicked: DataTransferManager.CopyLink(sheet.sheetId)
            }
            Button {
                objectName: "shareCopyTitleButton"
                Layout.fillWidth: true
                flat: true
                visible: sheet.hasLink
                text: qsTr("Copy title and link")
                onClicked: DataTransferManager.CopyTitleAndLink(sheet.sheetId)
            }
            Button {
                objectName: "shareEmailButton"
                Layout.fillWidth: true
                flat: true
                visible: sheet.hasLink
                text: qsTr("Send by e-mail")
                onClicked: DataTransferManager.Email(sheet.sheetId)
            }
            Button {
                objectName: "shareDeviceButton"
                Layout.fillWidth: true
                flat: true
                visible: sheet.hasLink && DataTransferManager.devices.length > 0
                text: qsTr("Send to device")
                // Read out as a menu button (see IconButton).
                property QtObject menu: sheet.deviceMenu
                onClicked: sheet.deviceMenu.popup()
            }
            Button {
                objectName: "shareBrowserButton"
                Layout.fillWidth: true
                flat: true
                visible: sheet.hasLink
                text: qsTr("Open in browser")
                onClicked: DataTransferManager.OpenInBrowser(sheet.sheetId)
            }
            Label {
                objectName: "shareStatus"
                Layout.fillWidth: true
                visible: text !== ""
                text: sheet.sheetStatus
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: "#d04040"
            }
        }
        // Outside the deferred content, which may hold no ids.
        readonly property Menu deviceMenu: Menu {
            objectName: "shareDeviceMenu"
            parent: layer.overlay
            Repeater {
                model: DataTransferManager.devices
                MenuItem {
                    id: device
                    required property var modelData
                    objectName: "shareDevice_" + modelData.id
                    text: modelData.name
                    contentItem: Label {
                        text: device.text
                        font: device.font
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        verticalAlignment: Text.AlignVCenter
                    }
                    onTriggered: DataTransferManager.SendToDevice(sheet.sheetId, modelData.id)
                }
            }
        }
        footer: Row {
            layoutDirection: Qt.RightToLeft
            padding: 8
            spacing: 8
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
