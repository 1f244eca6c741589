pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Brindlecap.Markdown
import Brindlecap.Core.Models
import Brindlecap.Converters
import Brindlecap.Views
import Brindlecap.CustomControls

// One comment: indent by depth, header (author, flair, age, score, marks, awards), the markdown
// body and the row's buttons. Swipes sideways vote while the setting allows it.
CommentsViewBase {
    id: root
    objectName: "CommentsView"
    implicitHeight: rootGrid.implicitHeight

    mainPanel: mainPanel
    tbBody: tbBody
    upvoteGrid: upvoteGrid
    downvoteGrid: downvoteGrid
    upvoteGridBG: upvoteGrid.background
    downvoteGridBG: downvoteGrid.background

    readonly property color mainColor: Converters.MainColor
    readonly property color accentText: ThemeRoles.readable(root.mainColor, root.Material.background)
    readonly property Comment comment: root.Comment

    // One row for a screen reader: who wrote it, when and how it stands, then the text.
    Accessible.role: Accessible.ListItem
    Accessible.focusable: true
    Accessible.name: root.comment
        ? qsTr("%1, %2, %3 points").arg(root.comment.author).arg(Converters.UnixTimeConverter(root.comment.created_utc)).arg(root.comment.score)
        : ""
    Accessible.description: root.comment ? Converters.TextDecodeConverter(root.comment.body) ?? "" : ""

    Component.onCompleted: root.OnLoaded()

    Item {
        id: rootGrid
        objectName: "rootGrid"
        width: root.width
        implicitHeight: mainPanel.implicitHeight + mainPanel.y
        clip: true

        SwipeIndicator {
            id: upvoteGrid
            objectName: "UpvoteGrid"
            background.objectName: "UpvoteGridBG"
            glyph: "arrow-up-bold"
            x: -50
            height: rootGrid.height
        }
        SwipeIndicator {
            id: downvoteGrid
            objectName: "DownvoteGrid"
            background.objectName: "DownvoteGridBG"
            glyph: "arrow-down-bold"
            x: root.width - 50
            height: rootGrid.height
        }

        Item {
            id: mainPanel
            objectName: "mainPanel"
            width: root.width
            // Depth 0 sits 4 down; the swipe keeps it there.
            y: root.comment ? Converters.TopMarginConverterForComments(root.comment.commentDepth).top : 0
            implicitHeight: mainPanelInside.implicitHeight

            DragHandler {
                id: swipe
                objectName: "swipeHandler"
                target: null
                enabled: root.allowSwiping
                yAxis.enabled: false
                onActiveChanged: active ? root.mainPanelInside_ManipulationStarted()
                                        : root.mainPanelInside_ManipulationCompleted(translation.x)
                onTranslationChanged: if (active) root.mainPanelInside_ManipulationDelta(translation.x)
            }

            Rectangle {
                objectName: "inContextMark"
                width: 3
                height: parent.height
                color: root.mainColor
                visible: root.comment ? root.comment.isInContext : false
            }

            // One quiet guide per level the comment is nested under.
            DepthGuides {
                objectName: "depthGuides"
                levels: root.comment ? Math.min(root.comment.commentDepth, 30) : 0
                width: levels * 10
                height: mainPanel.height
                color: ThemeRoles.role("depthGuide", root.Material.theme)
            }

            ColumnLayout {
                id: mainPanelInside
                objectName: "mainPanelInside"
                x: root.comment ? Converters.MarginConverterForComments(root.comment.commentDepth).left : 0
                width: parent.width - x
                spacing: 2

                Rectangle {
                    objectName: "collapsedMark"
                    Layout.fillWidth: true
                    Layout.preferredHeight: 2
                    color: root.mainColor
                    visible: root.comment ? !root.comment.ShowChildren : false
                }

                Flow {
                    id: commentHeader
                    objectName: "commentHeader"
                    Layout.fillWidth: true
                    Layout.leftMargin: 8
                    spacing: 6

                    Rectangle {
                        objectName: "authorBadge"
                        width: authorText.implicitWidth + 6
                        height: authorText.implicitHeight
                        radius: 2
                        color: root.comment ? Converters.OPBackgroundConverter(root.comment.isOP) : "transparent"
                        Label {
                            id: authorText
                            objectName: "authorText"
                            textFormat: Text.PlainText
                            anchors.centerIn: parent
                            text: root.comment ? (root.comment.author ?? "") : "author"
                            color: root.comment && root.comment.isOP ? ThemeRoles.onColor(root.mainColor) : root.accentText
                            font.bold: true
                        }
                    }
                    CardText {
                        objectName: "scorePoints"
                        run.objectName: "scoreText"
                        run.text: root.comment ? String(root.comment.score) : "score"
                        run.font.bold: true
                        run.color: votes.scoreColor
                        suffix: " pts"
                    }
                    MarkLabel {
                        name: "flairText"
                        text: root.comment ? Converters.TextDecodeConverter(root.comment.author_flair_text) ?? "" : "flair"
                        opacity: 0.7
                        active: text !== ""
                    }
                    Label {
                        objectName: "ageText"
                        textFormat: Text.PlainText
                        text: root.comment ? Converters.UnixTimeConverter(root.comment.created_utc) : "time"
                        opacity: 0.7
                    }
                    // What a collapse took away, beside the row that stays.
                    MarkLabel {
                        name: "hiddenReplies"
                        readonly property int count: root.comment && !root.comment.ShowChildren ? root.comment.HiddenReplies : 0
                        text: count === 1 ? qsTr("1 reply hidden") : qsTr("%1 replies hidden").arg(count) // own text
                        color: root.accentText
                        italic: true
                        active: count > 0
                    }
                    MarkLabel {
                        name: "newMark"
                        text: "new"
                        color: root.accentText
                        active: root.comment ? root.comment.IsNew : false
                    }
                    MarkLabel {
                        name: "gridEdited"
                        text: "edited"
                        opacity: 0.7
                        active: root.comment ? Converters.BooleanToVisibilityConverter(root.comment.edited) : false
                    }
                    MarkLabel {
                        name: "gridControversial"
                        text: "†"
                        color: ThemeRoles.role("warning", root.Material.theme)
                        active: root.comment ? root.comment.IsControversial : false
                    }
                    AwardStrip {
                        objectName: "awards"
                        awards: root.awards
                    }
                }

                MarkdownTextBlock {
                    id: tbBody
                    objectName: "tbBody"
                    Layout.fillWidth: true
                    Layout.leftMargin: 8
                    Layout.rightMargin: 8
                    markdown: root.comment ? Converters.TextDecodeConverter(root.comment.body) ?? "" : "bodytext"
                    visible: root.comment ? root.comment.ShowChildren : true
                }

                Flow {
                    id: commands
                    objectName: "commentCommands"
                    Layout.fillWidth: true
                    Layout.leftMargin: 4
                    spacing: 0
                    // Short of room for every command's words, those after reply show their glyphs
                    // alone rather than wrap onto a second line.
                    readonly property bool roomForWords: width >= votes.width + btnReply.fullWidth + btnPermalink.fullWidth
                        + btnGoToUser.fullWidth + btnCollapse.fullWidth
                        + (ownerButtons.item ? (ownerButtons.item as CommentOwnerButtons).fullWidth : 0)

                    VoteControls {
                        id: votes
                        showSave: false
                        subject: root.comment ? qsTr("comment by %1").arg(root.comment.author ?? "") : ""
                        up.objectName: "cboUpvote"
                        down.objectName: "cboDownvote"
                        upChecked: root.comment ? root.comment.upvoted === true : false
                        downChecked: root.comment ? root.comment.downvoted === true : false
                        onUpToggled: checked => root.WriteBox(0, checked)
                        onUpClicked: root.cboUpvote_Tapped()
                        onDownToggled: checked => root.WriteBox(1, checked)
                        onDownClicked: root.cboDownvote_Tapped()
                    }
                    RowButton {
                        id: btnReply
                        objectName: "btnReplyComment"
                        glyph: "reply"
                        text: qsTr("reply")
                        onClicked: root.btnReplyComment_Click()
                    }
                    // The commenter's own commands, made only on their own comments.
                    Loader {
                        id: ownerButtons
                        active: root.comment ? root.comment.isCommenter : false
                        visible: active
                        // By its file: a component declared here would be bound to this file's context.
                        source: "CommentOwnerButtons.qml"
                        onLoaded: {
                            const buttons = ownerButtons.item as CommentOwnerButtons;
                            buttons.editClicked.connect(root.btnEditComment_Click);
                            buttons.deleteClicked.connect(root.btnDeleteComment_Click);
                            buttons.showLabels = Qt.binding(() => commands.roomForWords);
                        }
                    }
                    RowButton {
                        id: btnPermalink
                        objectName: "btnPermalink"
                        showLabel: commands.roomForWords
                        glyph: "link-variant"
                        text: qsTr("permalink")
                        onClicked: root.btnPermalink_Click()
                    }
                    RowButton {
                        id: btnGoToUser
                        objectName: "btnGoToUser"
                        showLabel: commands.roomForWords
                        glyph: "account"
                        text: qsTr("user")
                        onClicked: root.btnGoToUser_Click()
                    }
                    RowButton {
                        id: btnCollapse
                        objectName: "btnCollapse"
                        showLabel: commands.roomForWords
                        // The converter's word is what the handler reads back.
                        readonly property string content: root.comment ? Converters.ShowHideCommentsConverter(root.comment.ShowChildren) : "collapse"
                        glyph: root.comment && !root.comment.ShowChildren ? "plus-box" : "minus-box"
                        text: content // own text
                        onClicked: root.btnCollapse_Click(content)
                    }
                }

                Item {
                    id: brd
                    objectName: "brd"
                    Layout.fillWidth: true
                    Layout.preferredHeight: 1
                    Rectangle { anchors.fill: parent; color: root.Material.dividerColor; opacity: 0.4 }
                }
            }
        }
    }
}
