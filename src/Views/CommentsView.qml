pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Brindlecap.Markdown
import Brindlecap.Core.Models
import Brindlecap.Converters
import Brindlecap.Views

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
            glyph: "▲"
            x: -50
            height: rootGrid.height
        }
        SwipeIndicator {
            id: downvoteGrid
            objectName: "DownvoteGrid"
            background.objectName: "DownvoteGridBG"
            glyph: "▼"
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
                            color: root.comment ? Converters.OPForegroundConverter(root.comment.isOP) : root.mainColor
                            font.bold: true
                        }
                    }
                    Label {
                        objectName: "flairText"
                        textFormat: Text.PlainText
                        text: root.comment ? Converters.TextDecodeConverter(root.comment.author_flair_text) ?? "" : "flair"
                        opacity: 0.7
                        visible: text !== ""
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
                    Label {
                        objectName: "newMark"
                        textFormat: Text.PlainText
                        text: "new"
                        color: root.mainColor
                        visible: root.comment ? root.comment.IsNew : false
                    }
                    Label {
                        id: gridEdited
                        objectName: "gridEdited"
                        textFormat: Text.PlainText
                        text: "edited"
                        opacity: 0.7
                        visible: root.comment ? Converters.BooleanToVisibilityConverter(root.comment.edited) : false
                    }
                    Label {
                        id: gridControversial
                        objectName: "gridControversial"
                        textFormat: Text.PlainText
                        text: "†"
                        color: "#d04040"
                        visible: root.comment ? root.comment.IsControversial : false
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
                    Layout.fillWidth: true
                    Layout.leftMargin: 4
                    spacing: 0

                    CheckBox {
                        objectName: "cboUpvote"
                        text: "▲"
                        checked: root.comment ? root.comment.upvoted === true : false
                        onToggled: root.WriteBox(0, checked)
                        onClicked: root.cboUpvote_Tapped()
                    }
                    CheckBox {
                        objectName: "cboDownvote"
                        text: "▼"
                        checked: root.comment ? root.comment.downvoted === true : false
                        onToggled: root.WriteBox(1, checked)
                        onClicked: root.cboDownvote_Tapped()
                    }
                    ToolButton {
                        objectName: "btnReplyComment"
                        text: "reply"
                        onClicked: root.btnReplyComment_Click()
                    }
                    ToolButton {
                        objectName: "btnEditComment"
                        text: "edit"
                        visible: root.comment ? root.comment.isCommenter : false
                        onClicked: root.btnEditComment_Click()
                    }
                    ToolButton {
                        objectName: "btnDeleteComment"
                        text: "delete"
                        visible: root.comment ? root.comment.isCommenter : false
                        onClicked: root.btnDeleteComment_Click()
                    }
                    ToolButton {
                        objectName: "btnPermalink"
                        text: "permalink"
                        onClicked: root.btnPermalink_Click()
                    }
                    ToolButton {
                        objectName: "btnGoToUser"
                        text: "user"
                        onClicked: root.btnGoToUser_Click()
                    }
                    ToolButton {
                        id: btnCollapse
                        objectName: "btnCollapse"
                        text: root.comment ? Converters.ShowHideCommentsConverter(root.comment.ShowChildren) : "collapse" // own text
                        onClicked: root.btnCollapse_Click(text)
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
