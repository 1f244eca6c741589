import QtQuick
import QtQuick.Controls
import Brindlecap.CustomControls
import Brindlecap.Markdown
import Brindlecap.Converters
import Brindlecap.Views.Messaging

// One conversation: the other party, the subject, the last message, its author and age.
MessagePreviewViewBase {
    id: root
    objectName: "MessagePreviewView"
    implicitHeight: mainPanel.height

    tbBody: tbBody

    // One row for a screen reader: with whom and about what, then the last message.
    Accessible.role: Accessible.ListItem
    Accessible.focusable: true
    Accessible.name: root.thread ? qsTr("%1: %2").arg(root.thread.ToUser ?? "").arg(root.thread.Subject ?? "") : ""
    Accessible.description: root.thread
        ? qsTr("Last message from %1, %2: %3").arg(root.thread.LastMessageAuthor ?? "")
              .arg(Converters.UnixTimeConverter(root.thread.LastMessageTime)).arg(root.thread.LastMessageText ?? "")
        : ""

    Item {
        id: mainPanel
        objectName: "mainPanel"
        width: root.width
        height: brd.height + 19

        Rectangle {
            id: unreadMarker
            objectName: "unreadMarker"
            x: 8
            y: 8
            width: 4
            height: brd.height
            color: Converters.MainColor
            visible: root.thread ? Converters.BooleanToVisibilityConverter(root.thread.New) : false
        }
        // Stacked by a column, not a layout: the flows and the body are as high as their width makes
        // them, and a layout that sets that width keeps the height they had before it.
        Column {
            id: brd
            objectName: "brd"
            x: unreadMarker.visible ? unreadMarker.x + unreadMarker.width + 8 : 8
            y: 8
            width: parent.width - x - 8
            spacing: 2
            Label {
                objectName: "tbToUser"
                textFormat: Text.PlainText
                text: root.thread ? root.thread.ToUser ?? "" : "user"
                font.bold: true
            }
            Label {
                objectName: "tbTitle"
                textFormat: Text.PlainText
                width: brd.width
                text: root.thread ? root.thread.Subject ?? "" : "subject"
                elide: Text.ElideRight
            }
            Flow {
                width: brd.width
                spacing: 6
                Label {
                    objectName: "tbUser"
                    textFormat: Text.PlainText
                    text: qsTr("last message from")
                    opacity: 0.7
                }
                Label {
                    objectName: "authorText"
                    textFormat: Text.PlainText
                    text: root.thread ? root.thread.LastMessageAuthor ?? "" : "author"
                    opacity: 0.7
                }
                Label {
                    objectName: "tbTime"
                    textFormat: Text.PlainText
                    text: root.thread ? Converters.UnixTimeConverter(root.thread.LastMessageTime) : "time"
                    opacity: 0.7
                }
            }
            MarkdownTextBlock {
                id: tbBody
                objectName: "tbBody"
                width: brd.width
                markdown: root.thread ? root.thread.LastMessageText ?? "" : "messagebody"
            }
            // The two commands wrap under each other when the window is narrow.
            Flow {
                width: brd.width
                ActionButton {
                    objectName: "btnViewConversation"
                    glyph: "forum"
                    text: qsTr("view conversation")
                    flat: true
                    onClicked: root.btnViewConversation_Click()
                }
                ActionButton {
                    objectName: "btnMarkAsUnreadRead"
                    glyph: "email-outline"
                    text: root.thread ? root.thread.MarkAsButtonText ?? "" : "mark as unread" // own text
                    flat: true
                    onClicked: root.btnMarkAsUnreadRead_Click()
                }
            }
        }
        Rectangle {
            y: parent.height - 1
            width: parent.width
            height: 1
            color: root.palette.mid
            opacity: 0.4
        }
    }
}
