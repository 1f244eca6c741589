pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Brindlecap.Core.Models
import Brindlecap.Converters
import Brindlecap.AttachedProperties
import Brindlecap.Views
import Brindlecap.CustomControls
import Brindlecap.Platform

// The compact post card: a small preview, the title, one info line, counts, marks and the two
// vote boxes.
PostViewSmallBase {
    id: root
    objectName: "PostViewSmall"
    implicitHeight: mainPanel.implicitHeight

    mainPanel: mainPanel
    mainPanelInside: mainPanelInside
    mainPanelInside2: mainPanelInside2
    upvoteGrid: upvoteGrid
    downvoteGrid: downvoteGrid
    upvoteGridBG: upvoteGrid.background
    downvoteGridBG: downvoteGrid.background

    readonly property SubRedditPost post: root.SubRedditPost
    readonly property color mainColor: Converters.MainColor
    // The accent as text on the card: the user's accent may be too light or too dark for it.
    readonly property color accentText: ThemeRoles.readable(root.mainColor, root.Material.background)

    // The card's menu is made at its first right click: one for every card would give each
    // card its entries and a shadowed popup before any is asked for.
    property PostCardMenu flyoutMenu: null
    onFlyoutRequested: (x, y) => {
        if (!root.flyoutMenu)
            root.flyoutMenu = flyoutMenuComponent.createObject(mainPanel)
        root.flyoutMenu.popup(mainPanel, x, y)
    }

    Item {
        id: mainPanel
        objectName: "mainPanel"
        width: root.width
        implicitHeight: mainPanelInside.implicitHeight
        clip: true

        TapHandler {
            acceptedButtons: Qt.RightButton
            onTapped: eventPoint => {
                const at = mainPanel.mapFromItem(null, eventPoint.scenePosition.x, eventPoint.scenePosition.y);
                root.mainPanel_RightTapped(at.x, at.y);
            }
        }
        TapHandler {
            acceptedDevices: PointerDevice.TouchScreen
            onLongPressed: {
                const at = mainPanel.mapFromItem(null, point.scenePosition.x, point.scenePosition.y);
                root.mainPanel_RightTapped(at.x, at.y);
            }
        }

        SwipeIndicator {
            id: upvoteGrid
            objectName: "UpvoteGrid"
            background.objectName: "UpvoteGridBG"
            glyph: "arrow-up-bold"
            x: -50
            height: mainPanel.height
        }
        SwipeIndicator {
            id: downvoteGrid
            objectName: "DownvoteGrid"
            background.objectName: "DownvoteGridBG"
            glyph: "arrow-down-bold"
            x: root.width - 50
            height: mainPanel.height
        }

        Item {
            id: mainPanelInside
            objectName: "mainPanelInside"
            width: mainPanel.width
            implicitHeight: mainPanelInside2.implicitHeight

            DragHandler {
                objectName: "swipeHandler"
                target: null
                yAxis.enabled: false
                onActiveChanged: active ? root.mainPanelInside_ManipulationStarted()
                                        : root.mainPanelInside_ManipulationCompleted(translation.x)
                onTranslationChanged: if (active) root.mainPanelInside_ManipulationDelta(translation.x)
            }

            Rectangle {
                anchors.fill: parent
                color: root.Material.background
            }
            Rectangle {
                objectName: "readMark"
                anchors.fill: parent
                color: root.Material.dividerColor
                opacity: 0.25
                visible: root.post ? root.post.IsRead : false
            }
            Rectangle {
                objectName: "currentPostMark"
                width: 4
                height: parent.height
                color: root.mainColor
                visible: root.post ? root.post.IsCurrentPost : false
            }

            Item {
                id: mainPanelInside2
                objectName: "mainPanelInside2"
                width: parent.width
                implicitHeight: layout.implicitHeight + 12

                RowLayout {
                    id: layout
                    x: 8
                    y: 6
                    width: parent.width - 16
                    spacing: 8

                    Rectangle {
                        objectName: "previewFrame"
                        Layout.preferredWidth: 56
                        Layout.preferredHeight: 56
                        Layout.alignment: Qt.AlignTop
                        color: root.Material.frameColor
                        visible: root.post ? root.post.hasPreview : false
                        Image {
                            id: img
                            objectName: "img"
                            anchors.fill: parent
                            fillMode: Image.PreserveAspectCrop
                            asynchronous: true
                            sourceSize.width: width
                            sourceSize.height: height
                            AutoFadeImage.url: root.post ? root.post.previewUrl : ""
                            visible: root.post ? root.post.hasPreview : false
                        }
                    }

                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2

                        Label {
                            id: tbTitle
                            objectName: "tbTitle"
                            textFormat: Text.PlainText
                            Layout.fillWidth: true
                            text: root.post ? (root.post.title ?? "") : ""
                            wrapMode: Text.Wrap
                            elide: Text.ElideRight
                            TrimHeader.trimPostHeader: root.post ? root.post.TrimTitle : false
                            font.bold: true
                        }

                        Flow {
                            id: tbInfo
                            objectName: "tbInfo"
                            Layout.fillWidth: true
                            spacing: 5
                            FlairTag {
                                active: root.post ? root.post.isLinkFlairPresent : false
                                text: root.post ? (root.post.linkFlair ?? "") : ""
                                color: root.mainColor
                                textColor: ThemeRoles.onColor(root.mainColor)
                            }
                            Label { objectName: "authorText"; textFormat: Text.PlainText; text: root.post ? (root.post.author ?? "") : "author"; color: root.accentText }
                            Label { objectName: "ageText"; textFormat: Text.PlainText; text: root.post ? Converters.UnixTimeConverter(root.post.created) : "time"; opacity: 0.7 }
                            Label { objectName: "tbDomain"; textFormat: Text.PlainText; text: root.post ? (root.post.domain ?? "") : "domain"; opacity: 0.7 }
                            PostKindBadges { post: root.post }
                            AwardStrip { objectName: "awards"; awards: root.awards }
                        }

                        Flow {
                            id: countsLine
                            Layout.fillWidth: true
                            spacing: 10
                            Row {
                                id: spActionButtons
                                objectName: "spActionButtons"
                                VoteControls {
                                    id: votes
                                    showSave: false
                                    subject: root.post ? (root.post.title ?? "") : ""
                                    up.objectName: "cbUpvote"
                                    down.objectName: "cbDownvote"
                                    upChecked: root.post ? root.post.upvoted === true : false
                                    downChecked: root.post ? root.post.downvoted === true : false
                                    onUpToggled: checked => root.WriteBox(0, checked)
                                    onUpClicked: root.cbUpvote_Tapped()
                                    onDownToggled: checked => root.WriteBox(1, checked)
                                    onDownClicked: root.cbDownvote_Tapped()
                                    CardText {
                                        id: tbPts
                                        objectName: "tbPts"
                                        run.objectName: "scoreRun"
                                        run.text: root.post ? String(root.post.score) : "0"
                                        run.color: votes.scoreColor
                                        run.font.bold: true
                                        suffix: ""
                                    }
                                }
                            }
                            CardCounts {
                                id: spCommentCount
                                objectName: "spCommentCount"
                                height: spActionButtons.height
                                post: root.post
                                accentText: root.accentText
                                room: countsLine.width - spActionButtons.width - countsLine.spacing
                            }
                        }
                    }
                }
            }
        }

        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: root.Material.dividerColor
            opacity: 0.4
        }

        Component {
            id: flyoutMenuComponent
            PostCardMenu {
                post: root.post
                onHideRequested: root.HidePostButton_Click()
            }
        }
    }
}
