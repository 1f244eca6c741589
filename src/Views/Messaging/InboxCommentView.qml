import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Brindlecap.CustomControls
import Brindlecap.Markdown
import Brindlecap.Converters
import Brindlecap.Views.Messaging

// A reply in the inbox: its post, author, age, body, votes, reply, edit, context and marks.
InboxCommentViewBase {
    id: root
    objectName: "InboxCommentView"
    implicitHeight: mainPanel.height

    tbBody: tbBody

    // One row for a screen reader: who wrote it and when, then where and what.
    Accessible.role: Accessible.ListItem
    Accessible.focusable: true
    Accessible.name: root.comment ? qsTr("%1, %2").arg(root.comment.author ?? "").arg(Converters.UnixTimeConverter(root.comment.created_utc)) : ""
    Accessible.description: root.comment
        ? qsTr("On %1 in r/%2: %3").arg(root.comment.link_title ?? "").arg(root.comment.subreddit ?? "")
              .arg(Converters.TextDecodeConverter(root.comment.body) ?? "")
        : ""

    Item {
        id: mainPanel
        objectName: "mainPanel"
        width: root.width
        height: brd.height + 12

        Rectangle {
            id: unreadMarker
            objectName: "unreadMarker"
            width: 4
            height: parent.height
            color: Converters.MainColor
            visible: root.comment ? Converters.BooleanToVisibilityConverter(root.comment.New) : false
        }
        // Stacked by a column, not a layout: the flows and the body are as high as their width makes
        // them, and a layout that sets that width keeps the height they had before it.
        Column {
            id: brd
            objectName: "brd"
            x: unreadMarker.visible ? unreadMarker.width + 12 : 6
            y: 6
            width: parent.width - x - 6
            spacing: 2

            Label {
                objectName: "tbTitle"
                textFormat: Text.PlainText
                width: brd.width
                text: root.comment ? root.comment.link_title ?? "" : "title"
                font.bold: true
                elide: Text.ElideRight
            }
            Label {
                objectName: "tbSubReddit"
                textFormat: Text.PlainText
                text: "/r/" + (root.comment ? root.comment.subreddit ?? "" : "sub")
                opacity: 0.7
            }
            Flow {
                objectName: "commentHeader"
                width: brd.width
                spacing: 6
                Label {
                    objectName: "authorText"
                    textFormat: Text.PlainText
                    text: root.comment ? root.comment.author ?? "" : "author"
                    color: Converters.MainColor
                }
                Label {
                    objectName: "flairText"
                    textFormat: Text.PlainText
                    text: root.comment ? Converters.TextDecodeConverter(root.comment.author_flair_text) ?? "" : "flair"
                    opacity: 0.7
                }
                Label {
                    objectName: "ageText"
                    textFormat: Text.PlainText
                    text: root.comment ? Converters.UnixTimeConverter(root.comment.created_utc) : "time"
                    opacity: 0.7
                }
                Icon {
                    objectName: "gridGilded"
                    name: "star"
                    size: 16
                    color: ThemeRoles.role("gilded", root.Material.theme)
                    visible: root.comment ? Converters.BooleanToVisibilityConverter(root.comment.gilded) : false
                }
            }
            MarkdownTextBlock {
                id: tbBody
                objectName: "tbBody"
                width: brd.width
                markdown: root.comment ? Converters.TextDecodeConverter(root.comment.body) ?? "" : "bodytext"
            }
            Flow {
                width: brd.width
                VoteControls {
                    showSave: false
                    subject: root.comment ? qsTr("comment by %1").arg(root.comment.author ?? "") : ""
                    up.objectName: "cboUpvote"
                    upChecked: root.comment ? root.comment.upvoted === true : false
                    onUpToggled: checked => root.WriteBox(0, checked)
                    onUpClicked: root.cboUpvote_Tapped()
                    down.objectName: "cboDownvote"
                    downChecked: root.comment ? root.comment.downvoted === true : false
                    onDownToggled: checked => root.WriteBox(1, checked)
                    onDownClicked: root.cboDownvote_Tapped()
                }
                RowButton {
                    objectName: "btnReplyComment"
                    glyph: "reply"
                    text: qsTr("reply")
                    onClicked: root.btnReplyComment_Click()
                }
                RowButton {
                    objectName: "btnEditComment"
                    glyph: "pencil"
                    text: qsTr("edit")
                    visible: root.comment ? Converters.BooleanToVisibilityConverter(root.comment.isCommenter) : false
                    onClicked: root.btnEditComment_Click()
                }
                RowButton {
                    objectName: "btnContext"
                    glyph: "comment-text-outline"
                    text: qsTr("context")
                    onClicked: root.btnContext_Click()
                }
                RowButton {
                    id: btnMore
                    objectName: "btnMore"
                    glyph: "dots-horizontal"
                    text: qsTr("more")
                    menu: moreMenu
                    onClicked: moreMenu.popup(btnMore, 0, btnMore.height)
                    FittedMenu {
                        id: moreMenu
                        IconMenuItem {
                            objectName: "btnMarkAs"
                            glyph: root.comment && root.comment.New === true ? "email-open" : "email"
                            text: root.comment ? root.comment.MarkAsButtonText ?? "" : "mark as unread" // own text
                            onTriggered: root.btnMarkAs_Click()
                        }
                        IconMenuItem {
                            objectName: "btnFullComments"
                            glyph: "comment-text-outline"
                            text: qsTr("full comments")
                            onTriggered: root.btnFullComments_Click()
                        }
                    }
                }
            }
            Rectangle {
                width: brd.width
                height: 1
                color: root.palette.mid
                opacity: 0.4
            }
        }
    }
}
