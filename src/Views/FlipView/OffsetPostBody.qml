pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Brindlecap.Core.Models
import Brindlecap.Converters
import Brindlecap.CustomControls
import Brindlecap.AttachedProperties
import Brindlecap.Views
import Brindlecap.Views.TextContentPanels
import Brindlecap.Views.FlipView

// The swipe and fancy post views' body: the post part, one view tall, heads the comment list and
// scrolls away with it. The fancy views move, shrink and blur the post as it goes and zoom its
// content when the list is pulled down beyond its top.
OffsetPostViewBase {
    id: root
    objectName: "OffsetPostBody"
    // The post part's size (mainGrid).
    property real postWidth: width
    property real postHeight: height

    // The list's translation: negative while scrolled down, positive while pulled beyond the top.
    readonly property real ty: lstComments.originY - lstComments.contentY
    readonly property real progress: root.fancy ? ScrollEffects.progress(ty, root.clampSize) : 0
    readonly property real parallaxOffset: root.fancy ? ScrollEffects.parallaxOffset(ty, progress) : 0
    readonly property real blurAmount: root.fancy ? ScrollEffects.blurAmount(progress) : 0
    readonly property real parentScale: root.fancy ? ScrollEffects.parentScale(progress) : 1
    readonly property real pullScale: root.fancy ? ScrollEffects.pullScale(ty) : 1
    readonly property color mainColor: Converters.MainColor

    lstComments: lstComments

    ListView {
        id: lstComments
        objectName: "lstComments"
        anchors.fill: parent
        clip: true
        model: root.post ? root.post.commentList : null
        boundsBehavior: root.fancy ? Flickable.DragAndOvershootBounds : Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { objectName: "VerticalScrollBar" }

        header: Item {
            id: mainGrid
            objectName: "mainGrid"
            width: root.postWidth
            height: root.postHeight
            Component.onCompleted: {
                root.contentParentGrid1 = contentParentGrid1;
                root.contentParentGrid = contentParentGrid;
                root.flipViewContentControl = flipViewContentControl;
            }

            Item {
                id: contentParentGrid1
                objectName: root.fancy ? "ContentParentGrid1" : ""
                anchors.fill: parent
                onWidthChanged: root.ContentParentGrid1_SizeChanged()
                onHeightChanged: root.ContentParentGrid1_SizeChanged()

                ColumnLayout {
                    id: postColumn
                    anchors.fill: parent
                    spacing: 4

                    ProgressBar {
                        objectName: "loadingComments"
                        Layout.fillWidth: true
                        indeterminate: true
                        visible: root.post ? root.post.loadingComments : false
                    }

                    ColumnLayout {
                        id: titleContent
                        objectName: "titleContent"
                        Layout.fillWidth: true
                        Layout.leftMargin: 10
                        Layout.rightMargin: 10
                        spacing: 4

                        RowLayout {
                            Layout.fillWidth: true
                            spacing: 6
                            Rectangle {
                                id: flair
                                objectName: "flair"
                                visible: root.post ? root.post.isLinkFlairPresent : false
                                implicitWidth: flairText.implicitWidth + 8
                                implicitHeight: flairText.implicitHeight + 2
                                radius: 3
                                color: root.mainColor
                                Label {
                                    id: flairText
                                    objectName: "flairText"
                                    anchors.centerIn: parent
                                    color: "white"
                                    font.pixelSize: 11
                                    text: root.post ? (root.post.linkFlair ?? "") : "flair"
                                }
                            }
                            Label {
                                objectName: "gridNSFW"
                                text: "NSFW"
                                color: "#d04040"
                                visible: root.post ? root.post.nsfw : false
                            }
                            // Viewers mark a gilded post.
                            Label {
                                objectName: root.flipItem ? "" : "gridGilded"
                                text: "gilded"
                                color: "#c8a000"
                                visible: !root.flipItem && root.post !== null && root.post.isGilded
                            }
                            Label {
                                objectName: "gridSticky"
                                text: "pinned"
                                color: "#40a040"
                                visible: root.post ? root.post.isSticky : false
                            }
                            Item { Layout.fillWidth: true }
                        }
                        Label {
                            objectName: "tbTitle"
                            Layout.fillWidth: true
                            text: root.post ? (root.post.title ?? "") : ""
                            wrapMode: Text.Wrap
                            maximumLineCount: 4
                            elide: Text.ElideRight
                            font.pixelSize: 17
                            font.bold: true
                        }
                        Flow {
                            objectName: "subHeader"
                            Layout.fillWidth: true
                            spacing: 6
                            Label { objectName: "authorText"; text: root.post ? (root.post.author ?? "") : "author"; color: root.mainColor }
                            Label { objectName: "ageText"; text: root.post ? Converters.UnixTimeConverter(root.post.created) : "time"; opacity: 0.7 }
                            Label { objectName: "domainText"; text: root.post ? (root.post.domain ?? "") : "domain"; opacity: 0.7 }
                            AwardStrip { objectName: "awards"; awards: root.awards }
                        }
                        RowLayout {
                            Layout.fillWidth: true
                            spacing: 10
                            Row {
                                objectName: "spCommentCount"
                                spacing: 6
                                CardText {
                                    objectName: "tbPts"
                                    run.objectName: "scoreRun"
                                    run.text: root.post ? String(root.post.score) : "0"
                                    suffix: " pts"
                                }
                                CardText {
                                    objectName: "tbComments"
                                    run.objectName: "commentCountRun"
                                    run.text: root.post ? String(root.post.num_comments) : "0"
                                    suffix: " comments"
                                }
                            }
                            Item { Layout.fillWidth: true }
                            Row {
                                objectName: "spActionButtons"
                                CheckBox {
                                    objectName: "cbUpvote"
                                    text: "▲"
                                    checked: root.post ? root.post.upvoted === true : false
                                    onToggled: root.WriteBox(0, checked)
                                    onClicked: root.cbUpvote_Tapped()
                                }
                                CheckBox {
                                    objectName: "cbDownvote"
                                    text: "▼"
                                    checked: root.post ? root.post.downvoted === true : false
                                    onToggled: root.WriteBox(1, checked)
                                    onClicked: root.cbDownvote_Tapped()
                                }
                                CheckBox {
                                    objectName: "cbSaved"
                                    text: "★"
                                    checked: root.post ? root.post.saved === true : false
                                    onToggled: root.WriteBox(2, checked)
                                    onClicked: root.cbSaved_Tapped()
                                }
                            }
                        }
                    }

                    Item {
                        id: contentParentGrid
                        objectName: root.fancy ? "ContentParentGrid" : ""
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        // Shrinks towards its bottom centre as the post scrolls out.
                        transform: Scale {
                            origin.x: contentParentGrid.width * 0.5
                            origin.y: contentParentGrid.height
                            xScale: root.parentScale
                            yScale: root.parentScale
                        }

                        ContentControl {
                            id: flipViewContentControl
                            objectName: "flipViewContentControl"
                            anchors.fill: parent
                            clip: !root.fancy
                            content: root.post
                            contentTemplateSelector: FlipViewContentDataTemplateSelector {}
                            FlipViewLoadTriggerProperty.loadContent: root.post ? root.post.LoadContent : false
                            // The content settles its height after the grid around it.
                            onHeightChanged: root.ContentParentGrid1_SizeChanged()
                            transform: [
                                Scale {
                                    origin.x: flipViewContentControl.width * 0.5
                                    origin.y: flipViewContentControl.height * (1 - root.contentOriginShare)
                                    xScale: root.pullScale
                                    yScale: root.pullScale
                                },
                                Translate { y: root.parallaxOffset }
                            ]
                        }
                        Button {
                            objectName: "btnFullScreen"
                            anchors.top: parent.top
                            anchors.right: parent.right
                            anchors.margins: 6
                            text: "⛶"
                            visible: root.post ? Converters.FullscreenButtonVisibilityConverter(root.post.postType) : false
                            onClicked: root.btnFullScreen_Click()
                        }
                    }
                }

                BlurBehind {
                    objectName: "blurredBackground"
                    width: contentParentGrid1.width
                    height: root.blurHeight
                    visible: root.fancy && root.blurAttached
                    source: postColumn
                    amount: root.blurAmount
                }
            }
        }

        delegate: CommentsView {
            id: row
            required property Comment modelData
            width: lstComments.width
            Binding { target: row; property: "Comment"; value: row.modelData }
        }
    }

    RowLayout {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 8
        Button {
            objectName: "btnShowPost"
            visible: root.buttonsVisible
            text: qsTr("Show post")
            onClicked: root.btnShowPost_Click()
        }
        Item { Layout.fillWidth: true }
        Button {
            objectName: "btnGoToNextTopComment"
            visible: root.buttonsVisible
            text: qsTr("Next comment")
            onClicked: root.btnGoToNextTopComment_Click()
        }
    }
}
