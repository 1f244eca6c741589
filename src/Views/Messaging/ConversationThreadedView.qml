pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brindlecap.CustomControls
import Brindlecap.Core.Models
import Brindlecap.Views.Messaging
import Brindlecap.Platform
import Brindlecap.Converters

// One conversation: subject and partner, the bubbles, the reply box with attach and send.
ConversationThreadedViewBase {
    id: page
    objectName: "ConversationThreadedView"
    lstConvo: lstConvo
    txtResp: txtResp
    tbHeader: tbHeader

    readonly property var thread: page.MainPageViewModel ? page.MainPageViewModel.SelectedMessageThread : null

    Component.onCompleted: page.Page_Loaded()

    ConversationTemplates {
        id: selector
    }

    ReadableColumn {
        spacing: 0

        ColumnLayout {
            objectName: "gridHeader"
            Layout.fillWidth: true
            Layout.margins: 8
            spacing: 2
            Label {
                id: tbHeader
                objectName: "tbHeader"
                textFormat: Text.PlainText
                Layout.fillWidth: true
                // Set once: a reload of the threads leaves the shown texts alone.
                Component.onCompleted: text = page.thread ? page.thread.Subject ?? "" : "subject"
                font.pixelSize: Math.round(20 * TextSize.scale)
                elide: Text.ElideRight
            }
            Label {
                id: tbUser
                objectName: "tbUser"
                textFormat: Text.PlainText
                Component.onCompleted: text = page.thread ? page.thread.ToUser ?? "" : "touser"
                opacity: 0.7
            }
        }
        ListView {
            id: lstConvo
            objectName: "lstConvo"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            activeFocusOnTab: true
            Accessible.role: Accessible.List
            Accessible.name: qsTr("Messages")
            ListKeyNavigation {}
            model: page.thread ? page.thread.MessagesList : null
            delegate: Loader {
                id: cell
                required property var modelData
                width: ListView.view.width
                focus: ListView.isCurrentItem
                // One message for a screen reader: who wrote it and when, then the text.
                Accessible.role: Accessible.ListItem
                Accessible.focusable: true
                Accessible.name: cell.modelData ? qsTr("%1, %2").arg(cell.modelData.Author ?? "").arg(Converters.UnixTimeConverter(cell.modelData.Time)) : ""
                Accessible.description: cell.modelData ? cell.modelData.MessageContent ?? "" : ""
                sourceComponent: selector.SelectTemplateCore(cell.modelData)
                onLoaded: cell.item.message = Qt.binding(() => cell.modelData)
            }
        }
        RowLayout {
            objectName: "panelResponse"
            Layout.fillWidth: true
            Layout.margins: 8
            // As tall as what is typed, up to a few lines, so the words (and the placeholder) sit
            // on the field's line; at the foot of the buttons, by Send.
            ScrollView {
                objectName: "responseScroller"
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignBottom
                Layout.preferredHeight: Math.min(txtResp.implicitHeight, 120)
                TextArea {
                    id: txtResp
                    objectName: "txtResp"
                    wrapMode: TextEdit.Wrap
                    selectByMouse: true
                    placeholderText: qsTr("Reply")
                }
            }
            // As wide as its widest button: the reply field takes the rest.
            ColumnLayout {
                Layout.fillWidth: false
                Layout.alignment: Qt.AlignBottom
                ActionButton {
                    objectName: "btnAttach"
                    Layout.fillWidth: true
                    glyph: "paperclip"
                    text: qsTr("Attach")
                    enabled: !page.uploading
                    onClicked: page.btnAttach_Tapped()
                    BusyIndicator {
                        objectName: "prUploading"
                        anchors.centerIn: parent
                        running: page.uploading
                        visible: running
                    }
                }
                ActionButton {
                    objectName: "btnSend"
                    Layout.fillWidth: true
                    glyph: "send"
                    text: qsTr("Send")
                    enabled: !page.sending
                    onClicked: page.btnSend_Tapped()
                }
            }
        }
    }
}
