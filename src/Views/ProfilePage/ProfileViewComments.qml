import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Brindlecap.CustomControls
import QtQuick.Layouts
import Brindlecap.Markdown
import Brindlecap.Converters
import Brindlecap.Views.ProfilePage

// A comment on the profile: its post, author, age, score, body, votes, reply, context, full comments.
ProfileViewCommentsBase {
    id: root
    objectName: "ProfileViewComments"
    implicitHeight: mainPanel.implicitHeight

    tbBody: tbBody

    RowLayout {
        id: mainPanel
        objectName: "mainPanel"
        width: root.width
        spacing: 6

        Rectangle {
            objectName: "unreadMarker"
            Layout.preferredWidth: 4
            Layout.fillHeight: true
            color: Converters.MainColor
            visible: root.comment ? Converters.BooleanToVisibilityConverter(root.comment.New) : false
        }
        ColumnLayout {
            objectName: "brd"
            Layout.fillWidth: true
            Layout.margins: 6
            spacing: 2

            Label {
                objectName: "tbTitle"
                textFormat: Text.PlainText
                Layout.fillWidth: true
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
                Layout.fillWidth: true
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
                Label {
                    objectName: "scoreText"
                    textFormat: Text.PlainText
                    text: root.comment ? String(root.comment.score) : "score"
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
                Layout.fillWidth: true
                markdown: root.comment ? Converters.TextDecodeConverter(root.comment.body) ?? "" : "bodytext"
            }
            Flow {
                Layout.fillWidth: true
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
                    objectName: "btnContext"
                    glyph: "comment-text-outline"
                    text: qsTr("context")
                    onClicked: root.btnContext_Click()
                }
                RowButton {
                    objectName: "btnFullComments"
                    glyph: "comment-outline"
                    text: qsTr("full comments")
                    onClicked: root.btnFullComments_Click()
                }
            }
            Rectangle {
                Layout.fillWidth: true
                Layout.preferredHeight: 1
                color: root.palette.mid
                opacity: 0.4
            }
        }
    }
}
