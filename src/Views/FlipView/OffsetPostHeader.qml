pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Brindlecap.Behaviors
import QtQuick.Layouts
import Brindlecap.Converters
import Brindlecap.CustomControls
import Brindlecap.AttachedProperties
import Brindlecap.Views
import Brindlecap.Views.TextContentPanels
import Brindlecap.Views.FlipView
import Brindlecap.Platform

// The post part of a swipe or fancy view: header, boxes and content, heading its comment list.
Item {
    id: mainGrid
    required property OffsetPostViewBase body
    objectName: "mainGrid"
    // The content lags behind the scroll: it stays within the post part, not under the rows.
    clip: true
    width: body.postWidth
    height: body.postHeight
    Component.onCompleted: {
        mainGrid.body.contentParentGrid1 = contentParentGrid1;
        mainGrid.body.contentParentGrid = contentParentGrid;
        mainGrid.body.flipViewContentControl = flipViewContentControl;
    }

    Item {
        id: contentParentGrid1
        objectName: mainGrid.body.fancy ? "ContentParentGrid1" : ""
        anchors.fill: parent
        onWidthChanged: mainGrid.body.ContentParentGrid1_SizeChanged()
        onHeightChanged: mainGrid.body.ContentParentGrid1_SizeChanged()

        ColumnLayout {
            id: postColumn
            anchors.fill: parent
            spacing: 4

            // A strip of its own, so the post below keeps its place while the bar fades.
            Item {
                Layout.fillWidth: true
                Layout.preferredHeight: loadingComments.implicitHeight
                ProgressBar {
                    id: loadingComments
                    objectName: "loadingComments"
                    width: parent.width
                    indeterminate: true
                    Component.onCompleted: visible = mainGrid.body.post ? mainGrid.body.post.loadingComments : false
                    AutoFadeInOutBehavior {
                        isVisible: mainGrid.body.post ? mainGrid.body.post.loadingComments : false
                    }
                }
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
                        visible: mainGrid.body.post ? mainGrid.body.post.isLinkFlairPresent : false
                        implicitWidth: flairText.implicitWidth + 8
                        implicitHeight: flairText.implicitHeight + 2
                        radius: 3
                        color: Converters.MainColor
                        Label {
                            id: flairText
                            objectName: "flairText"
                            textFormat: Text.PlainText
                            anchors.centerIn: parent
                            color: "white"
                            font.pixelSize: Math.round(11 * TextSize.scale)
                            text: mainGrid.body.post ? (mainGrid.body.post.linkFlair ?? "") : "flair"
                        }
                    }
                    Label {
                        objectName: "gridNSFW"
                        textFormat: Text.PlainText
                        text: "NSFW"
                        color: ThemeRoles.role("warning", mainGrid.Material.theme)
                        visible: mainGrid.body.post ? mainGrid.body.post.nsfw : false
                    }
                    // Viewers mark a gilded post.
                    Label {
                        objectName: mainGrid.body.flipItem ? "" : "gridGilded"
                        textFormat: Text.PlainText
                        text: "gilded"
                        color: ThemeRoles.role("gilded", mainGrid.Material.theme)
                        visible: !mainGrid.body.flipItem && mainGrid.body.post !== null && mainGrid.body.post.isGilded
                    }
                    Label {
                        objectName: "gridSticky"
                        textFormat: Text.PlainText
                        text: "pinned"
                        color: ThemeRoles.role("pinned", mainGrid.Material.theme)
                        visible: mainGrid.body.post ? mainGrid.body.post.isSticky : false
                    }
                    Item { Layout.fillWidth: true }
                }
                Label {
                    objectName: "tbTitle"
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: mainGrid.body.post ? (mainGrid.body.post.title ?? "") : ""
                    wrapMode: Text.Wrap
                    maximumLineCount: 4
                    elide: Text.ElideRight
                    font.pixelSize: Math.round(17 * TextSize.scale)
                    font.bold: true
                }
                Flow {
                    objectName: "subHeader"
                    Layout.fillWidth: true
                    spacing: 6
                    Label { objectName: "authorText"; textFormat: Text.PlainText; text: mainGrid.body.post ? (mainGrid.body.post.author ?? "") : "author"; color: Converters.MainColor }
                    Label { objectName: "ageText"; textFormat: Text.PlainText; text: mainGrid.body.post ? Converters.UnixTimeConverter(mainGrid.body.post.created) : "time"; opacity: 0.7 }
                    Label { objectName: "domainText"; textFormat: Text.PlainText; text: mainGrid.body.post ? (mainGrid.body.post.domain ?? "") : "domain"; opacity: 0.7 }
                    AwardStrip { objectName: "awards"; awards: mainGrid.body.awards }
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
                            run.text: mainGrid.body.post ? String(mainGrid.body.post.score) : "0"
                            suffix: " pts"
                        }
                        CardText {
                            objectName: "tbComments"
                            run.objectName: "commentCountRun"
                            run.text: mainGrid.body.post ? String(mainGrid.body.post.num_comments) : "0"
                            suffix: " comments"
                        }
                    }
                    Item { Layout.fillWidth: true }
                    Row {
                        objectName: "spActionButtons"
                        VoteControls {
                            subject: mainGrid.body.post ? (mainGrid.body.post.title ?? "") : ""
                            up.objectName: "cbUpvote"
                            upChecked: mainGrid.body.post ? mainGrid.body.post.upvoted === true : false
                            onUpToggled: checked => mainGrid.body.WriteBox(0, checked)
                            onUpClicked: mainGrid.body.cbUpvote_Tapped()
                            down.objectName: "cbDownvote"
                            downChecked: mainGrid.body.post ? mainGrid.body.post.downvoted === true : false
                            onDownToggled: checked => mainGrid.body.WriteBox(1, checked)
                            onDownClicked: mainGrid.body.cbDownvote_Tapped()
                            saveName: "cbSaved"
                            saveChecked: mainGrid.body.post ? mainGrid.body.post.saved === true : false
                            onSaveToggled: checked => mainGrid.body.WriteBox(2, checked)
                            onSaveClicked: mainGrid.body.cbSaved_Tapped()
                        }
                    }
                }
            }

            Item {
                id: contentParentGrid
                objectName: mainGrid.body.fancy ? "ContentParentGrid" : ""
                Layout.fillWidth: true
                Layout.fillHeight: true
                // Shrinks towards its bottom centre as the post scrolls out.
                transform: Scale {
                    origin.x: contentParentGrid.width * 0.5
                    origin.y: contentParentGrid.height
                    xScale: mainGrid.body.parentScale
                    yScale: mainGrid.body.parentScale
                }

                ContentControl {
                    id: flipViewContentControl
                    objectName: "flipViewContentControl"
                    anchors.fill: parent
                    clip: !mainGrid.body.fancy
                    content: mainGrid.body.post
                    contentTemplateSelector: FlipViewContentDataTemplateSelector {}
                    FlipViewLoadTriggerProperty.loadContent: mainGrid.body.post ? mainGrid.body.post.LoadContent : false
                    transform: [
                        Scale {
                            origin.x: flipViewContentControl.width * 0.5
                            origin.y: flipViewContentControl.height * (1 - mainGrid.body.contentOriginShare)
                            xScale: mainGrid.body.pullScale
                            yScale: mainGrid.body.pullScale
                        },
                        Translate { y: mainGrid.body.parallaxOffset }
                    ]
                }
                ActionButton {
                    objectName: "btnFullScreen"
                    glyph: "fullscreen"
                    showLabel: false
                    anchors.top: parent.top
                    anchors.right: parent.right
                    anchors.margins: 6
                    text: qsTr("Full screen")
                    visible: mainGrid.body.post ? Converters.FullscreenButtonVisibilityConverter(mainGrid.body.post.postType) : false
                    onClicked: mainGrid.body.btnFullScreen_Click()
                }
            }
        }

        BlurBehind {
            objectName: "blurredBackground"
            width: contentParentGrid1.width
            height: mainGrid.body.blurHeight
            visible: mainGrid.body.fancy && mainGrid.body.blurAttached
            source: postColumn
            amount: mainGrid.body.blurAmount
        }
    }
}
