pragma ComponentBehavior: Bound
import QtQuick
import Brindlecap.Platform
import QtQuick.Controls
import QtQuick.Controls.Material
import Brindlecap.Core.Models
import Brindlecap.Behaviors
import Brindlecap.Converters
import Brindlecap.CustomControls
import Brindlecap.AttachedProperties
import Brindlecap.Views
import Brindlecap.Views.TextContentPanels
import Brindlecap.Views.FlipView

// One post in the flip view, tap mode: the post's content above its header strip; opening the
// comments slides the post up until only the strip is left and the comment list rises under it.
FlipviewTitleContentViewBase {
    id: root
    objectName: "FlipviewTitleContentView"
    required property SubRedditPost modelData
    readonly property SubRedditPost post: modelData
    readonly property bool viewingComments: post ? post.ViewingComments : false
    readonly property alias lstComments: lstComments
    readonly property color mainColor: Converters.MainColor
    // The single-post viewer marks a gilded post; flip items do not.
    property bool viewer: false
    mouseOver: mouseOver
    clip: true

    Binding { target: root; property: "SubRedditPost"; value: root.modelData }

    function btnGoToNextTopComment_Click() {
        NextTopComment.goTapMode(lstComments);
    }

    // Under everything else: a wheel the comments did not take never reaches the flip view.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.NoButton
        onWheel: wheel => { wheel.accepted = true; }
    }

    Item {
        id: rootGrid
        objectName: "rootGrid"
        anchors.fill: parent

        CurtainBehavior2 {
            objectName: "curtain"
            viewingComments: root.viewingComments
        }

        // Its height and the slide are the curtain's.
        ListView {
            id: lstComments
            objectName: "lstComments"
            width: parent.width
            clip: true
            model: root.post ? root.post.commentList : null
            // Rows are built with their formatted bodies: made anew each, a flick or a thread
            // shown again costs frames of 30 ms and more on long lists.
            reuseItems: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar { objectName: "VerticalScrollBar" }
            // Beneath the post until the comments are opened: Tab reaches none of its rows, which
            // would put the focus ring over the post.
            enabled: root.viewingComments
            activeFocusOnTab: true
            currentIndex: -1
            Accessible.role: Accessible.List
            Accessible.name: qsTr("Comments")
            ListKeyNavigation {}
            delegate: CommentsView {
                id: row
                required property Comment modelData
                focus: ListView.isCurrentItem
                width: lstComments.width
                Binding { target: row; property: "Comment"; value: row.modelData }
            }
        }

        Rectangle {
            id: mainGrid
            objectName: "mainGrid"
            width: parent.width
            height: parent.height
            color: root.Material.background

            // The comments lie beneath the post: a wheel over the post stops here.
            MouseArea {
                anchors.fill: parent
                acceptedButtons: Qt.NoButton
                onWheel: wheel => { wheel.accepted = true; }
            }

            ContentControl {
                id: flipViewContentControl
                objectName: "flipViewContentControl"
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.bottom: openButton.top
                clip: true
                content: root.post
                contentTemplateSelector: FlipViewContentDataTemplateSelector {}
                FlipViewLoadTriggerProperty.loadContent: root.post ? root.post.LoadContent : false
            }

            ActionButton {
                id: btnFullScreen
                objectName: "btnFullScreen"
                glyph: "fullscreen"
                showLabel: false
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.margins: 8
                text: qsTr("Full screen")
                visible: root.post ? Converters.FullscreenButtonVisibilityConverter(root.post.postType) : false
                onClicked: root.btnFullScreen_Click()
            }

            // The header strip: what is left of the post while the comments are open.
            Item {
                id: openButton
                objectName: "openButton"
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                // Taller when larger text in a narrow window wraps the title and its lines, so that
                // they keep clear of the buttons under them; the curtain leaves the strip's height.
                height: Math.max(162, titleContent.y + titleContent.implicitHeight + 4 + stripButtons.height + 4)

                Rectangle {
                    anchors.fill: parent
                    color: Qt.tint(root.Material.background, Qt.rgba(root.mainColor.r, root.mainColor.g, root.mainColor.b, 0.06))
                    Rectangle {
                        width: parent.width
                        height: 1
                        color: root.Material.dividerColor
                    }
                    Rectangle {
                        id: mouseOver
                        objectName: "mouseOver"
                        anchors.fill: parent
                        color: root.mainColor
                        opacity: 0.12
                        visible: false
                    }
                }

                // The strip's own taps; what it shows lies over it and lets the taps through.
                Button {
                    id: openButtonGrid
                    objectName: "openButtonGrid"
                    anchors.fill: parent
                    flat: true
                    background: Item {}
                    // No taps while the comments are still moving.
                    enabled: !lstComments.moving
                    onClicked: root.openButton_Tapped()

                    HoverHandler {
                        onHoveredChanged: if (hovered) root.Grid_PointerEntered()
                    }
                    // The wheel switches, and still goes on to whatever lies beneath.
                    MouseArea {
                        anchors.fill: parent
                        acceptedButtons: Qt.NoButton
                        onWheel: wheel => {
                            root.openButtonGrid_PointerWheelChanged(wheel.angleDelta.y);
                            wheel.accepted = false;
                        }
                    }
                }

                Item {
                    anchors.fill: parent
                    ProgressBar {
                        id: commentsProgress
                        objectName: "commentsProgress"
                        width: parent.width
                        indeterminate: true
                        Component.onCompleted: visible = root.post ? root.post.loadingComments : false
                        AutoFadeInOutBehavior {
                            isVisible: root.post ? root.post.loadingComments : false
                        }
                    }

                    Label {
                        id: arrow
                        objectName: "arrow"
                        textFormat: Text.PlainText
                        anchors.horizontalCenter: parent.horizontalCenter
                        y: 4
                        width: 15
                        height: 15
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        text: IconSet.glyph("chevron-up")
                        font.family: IconSet.family
                        font.pixelSize: Math.round(16 * TextSize.scale)
                        opacity: 0.7
                    }

                    Column {
                        id: titleContent
                        objectName: "titleContent"
                        x: 12
                        y: 20
                        width: parent.width - spActionButtons.width - 36
                        spacing: 4

                        Label {
                            id: tbTitle
                            objectName: "tbTitle"
                            textFormat: Text.PlainText
                            width: parent.width
                            text: root.post ? (root.post.title ?? "") : ""
                            wrapMode: Text.Wrap
                            elide: Text.ElideRight
                            maximumLineCount: 2
                            font.pixelSize: Math.round(16 * TextSize.scale)
                            font.bold: true
                        }
                        Flow {
                            id: subHeader
                            objectName: "subHeader"
                            width: parent.width
                            spacing: 6
                            FlairTag {
                                frameName: "flair"
                                textName: ""
                                active: root.post ? root.post.isLinkFlairPresent : false
                                text: root.post ? (root.post.linkFlair ?? "") : ""
                                color: root.mainColor
                                textColor: "white"
                            }
                            Label { objectName: "authorText"; textFormat: Text.PlainText; text: root.post ? (root.post.author ?? "") : "author"; color: root.mainColor }
                            Label { objectName: "ageText"; textFormat: Text.PlainText; text: root.post ? Converters.UnixTimeConverter(root.post.created) : "time"; opacity: 0.7 }
                            Label { objectName: "domainText"; textFormat: Text.PlainText; text: root.post ? (root.post.domain ?? "") : "domain"; opacity: 0.7 }
                            AwardStrip { objectName: "awards"; awards: root.awards }
                        }
                        Row {
                            id: spCommentCount
                            objectName: "spCommentCount"
                            spacing: 8
                            CardText {
                                id: tbPts
                                objectName: "tbPts"
                                run.objectName: "scoreRun"
                                run.text: root.post ? String(root.post.score) : "0"
                                suffix: " pts"
                            }
                            CardText {
                                id: tbComments
                                objectName: "tbComments"
                                run.text: root.post ? String(root.post.num_comments) : "0"
                                suffix: " comments"
                            }
                            MarkLabel {
                                name: "gridNSFW"
                                text: "NSFW"
                                color: ThemeRoles.role("warning", root.Material.theme)
                                active: root.post ? root.post.nsfw : false
                            }
                            MarkLabel {
                                name: "gridGilded"
                                text: "gilded"
                                color: "#c8a000"
                                active: root.viewer && root.post !== null && root.post.isGilded
                            }
                            MarkLabel {
                                name: "gridSticky"
                                text: "pinned"
                                color: ThemeRoles.role("pinned", root.Material.theme)
                                active: root.post ? root.post.isSticky : false
                            }
                        }
                    }

                    // Shown in place of the title while the comments are open.
                    Label {
                        id: tbCommentsLarge
                        objectName: "tbCommentsLarge"
                        textFormat: Text.PlainText
                        x: 12
                        y: 26
                        text: (root.post ? String(root.post.num_comments) : "") + " comments"
                        font.pixelSize: Math.round(24 * TextSize.scale)
                        font.bold: true
                    }

                    Row {
                        id: spActionButtons
                        objectName: "spActionButtons"
                        anchors.right: parent.right
                        anchors.rightMargin: 8
                        y: 14
                        VoteControls {
                            subject: root.post ? (root.post.title ?? "") : ""
                            up.objectName: "cbUpvote"
                            upChecked: root.post ? root.post.upvoted === true : false
                            onUpToggled: checked => root.WriteBox(0, checked)
                            onUpClicked: root.cbUpvote_Tapped()
                            down.objectName: "cbDownvote"
                            downChecked: root.post ? root.post.downvoted === true : false
                            onDownToggled: checked => root.WriteBox(1, checked)
                            onDownClicked: root.cbDownvote_Tapped()
                            saveName: "cbSaved"
                            saveChecked: root.post ? root.post.saved === true : false
                            onSaveToggled: checked => root.WriteBox(2, checked)
                            onSaveClicked: root.cbSaved_Tapped()
                        }
                    }

                    Row {
                        id: stripButtons
                        anchors.right: parent.right
                        anchors.bottom: parent.bottom
                        anchors.margins: 4
                        spacing: 4
                        ActionButton {
                            id: btnGoToNextTopComment
                            objectName: "btnGoToNextTopComment"
                            glyph: "chevron-double-down"
                            visible: root.viewingComments
                            text: qsTr("Next comment")
                            onClicked: root.btnGoToNextTopComment_Click()
                        }
                        ActionButton {
                            id: btnShowPost
                            objectName: "btnShowPost"
                            glyph: root.viewingComments ? "file-document" : "comment-outline"
                            text: root.viewingComments ? qsTr("Show post") : qsTr("Show comments")
                            onClicked: root.btnShowPost_Click()
                        }
                    }
                }
            }
        }
    }
}
