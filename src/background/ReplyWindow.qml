import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// A reply to one inbox item, where the desktop cannot take the text inside the notification.
ApplicationWindow {
    id: window
    objectName: "replyWindow"
    title: qsTr("Reply")
    width: 380
    height: 220
    visible: true

    property alias text: reply.text
    property string message: ""

    signal sendRequested(string text)
    signal markAsReadRequested()

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 12
        Label {
            objectName: "replyMessage"
            visible: window.message.length > 0
            text: window.message
            textFormat: Text.PlainText // may hold the service's words
            // The service's reason can be longer than the window is wide.
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            color: "firebrick"
        }
        TextArea {
            id: reply
            objectName: "replyText"
            Layout.fillWidth: true
            Layout.fillHeight: true
            placeholderText: qsTr("Response...")
            wrapMode: TextEdit.Wrap
        }
        RowLayout {
            Button {
                objectName: "sendButton"
                text: qsTr("send")
                enabled: reply.text.length > 0
                onClicked: window.sendRequested(reply.text)
            }
            Button {
                objectName: "markAsReadButton"
                text: qsTr("mark as read")
                onClicked: window.markAsReadRequested()
            }
        }
    }
}
