import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brindlecap.CustomControls
import Brindlecap.Views.Messaging
import Brindlecap.Platform

// A new private message to the user whose profile is shown.
NewMessageViewBase {
    id: root
    objectName: "NewMessageView"
    txtTo: txtTo
    txtSubject: txtSubject
    txtMessage: txtMessage

    ReadableColumn {
        margin: 16
        spacing: 10

        RowLayout {
            objectName: "profileHeader"
            Layout.fillWidth: true
            Label {
                objectName: "tbHeader"
                textFormat: Text.PlainText
                text: qsTr("New message")
                font.pixelSize: Math.round(24 * TextSize.scale)
                Layout.fillWidth: true
            }
        }
        Label {
            textFormat: Text.PlainText
            text: qsTr("To")
            opacity: 0.7
        }
        TextField {
            id: txtTo
            objectName: "txtTo"
            Layout.fillWidth: true
            placeholderText: qsTr("To")
        }
        Label {
            textFormat: Text.PlainText
            text: qsTr("Subject")
            opacity: 0.7
        }
        TextField {
            id: txtSubject
            objectName: "txtSubject"
            Layout.fillWidth: true
            placeholderText: qsTr("Subject")
        }
        Label {
            textFormat: Text.PlainText
            text: qsTr("Message")
            opacity: 0.7
        }
        ScrollView {
            Layout.fillWidth: true
            Layout.fillHeight: true
            TextArea {
                id: txtMessage
                objectName: "txtMessage"
                wrapMode: TextEdit.Wrap
                selectByMouse: true
                placeholderText: qsTr("Message")
            }
        }
        ActionButton {
            objectName: "btnSend"
            glyph: "send"
            Layout.alignment: Qt.AlignRight
            text: qsTr("Send")
            enabled: !root.sending
            onClicked: root.btnSend_Tapped()
        }
    }
}
