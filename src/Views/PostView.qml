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

// The large post card: preview, title, sub-header, counts, marks, awards, the vote and save
// boxes; narrower than 400 it stacks its preview above the text.
PostViewBase {
    id: root
    objectName: "PostView"
    implicitHeight: mainPanel.implicitHeight

    mainPanel: mainPanel
    mainPanelInside: mainPanelInside
    mainPanelInside2: mainPanelInside2
    upvoteGrid: upvoteGrid
    downvoteGrid: downvoteGrid
    upvoteGridBG: upvoteGrid.background
    downvoteGridBG: downvoteGrid.background
    visualStateGroup: visualStateGroup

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
        id: visualStateGroup
        objectName: "VisualStateGroup"
        states: [
            State { name: "Normal" },
            State {
                name: "Narrow"
                PropertyChanges { preview.Layout.preferredWidth: 80; preview.Layout.preferredHeight: 80 }
                PropertyChanges { subHeader.visible: false }
            }
        ]
    }

    Item {
        id: mainPanel
        objectName: "mainPanel"
        width: root.width
        implicitHeight: mainPanelInside.implicitHeight
        clip: true
        onWidthChanged: root.mainPanel_SizeChanged(width)
        Component.onCompleted: root.mainPanel_SizeChanged(width)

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
                implicitHeight: layout.implicitHeight + 16

                GridLayout {
                    id: layout
                    x: 10
                    y: 8
                    width: parent.width - 20
                    columns: visualStateGroup.state === "Narrow" ? 1 : 2
                    columnSpacing: 10
                    rowSpacing: 6

                    Rectangle {
                        id: preview
                        objectName: "previewFrame"
                        Layout.preferredWidth: 120
                        Layout.preferredHeight: 90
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
                        spacing: 4

                        RowLayout {
                            spacing: 6
                            Layout.fillWidth: true
                            FlairTag {
                                active: root.post ? root.post.isLinkFlairPresent : false
                                text: root.post ? (root.post.linkFlair ?? "") : ""
                                color: root.mainColor
                                textColor: ThemeRoles.onColor(root.mainColor)
                            }
                            PostKindBadges {
                                post: root.post
                            }
                        }

                        Label {
                            id: tbTitle
                            objectName: "tbTitle"
                            textFormat: Text.PlainText
                            Layout.fillWidth: true
                            text: root.post ? (root.post.title ?? "") : ""
                            wrapMode: Text.Wrap
                            elide: Text.ElideRight
                            TrimHeader.trimPostHeader: root.post ? root.post.TrimTitle : false
                            font.pixelSize: Math.round(16 * TextSize.scale)
                            font.bold: true
                        }

                        Flow {
                            id: subHeader
                            objectName: "subHeader"
                            Layout.fillWidth: true
                            spacing: 6
                            Label { objectName: "authorText"; textFormat: Text.PlainText; text: root.post ? (root.post.author ?? "") : "author"; color: root.accentText }
                            Label { objectName: "ageText"; textFormat: Text.PlainText; text: root.post ? Converters.UnixTimeConverter(root.post.created) : "time"; opacity: 0.7 }
                            Label { objectName: "domainText"; textFormat: Text.PlainText; text: root.post ? (root.post.domain ?? "") : "domain"; opacity: 0.7 }
                            AwardStrip { objectName: "awards"; awards: root.awards }
                        }

                        // Wraps the counts under the votes when the card is too narrow for both.
                        Flow {
                            id: countsLine
                            Layout.fillWidth: true
                            spacing: 10

                            Row {
                                id: spActionButtons
                                objectName: "spActionButtons"
                                VoteControls {
                                    id: votes
                                    subject: root.post ? (root.post.title ?? "") : ""
                                    up.objectName: "cbUpvote"
                                    down.objectName: "cbDownvote"
                                    saveName: "cbSaved"
                                    upChecked: root.post ? root.post.upvoted === true : false
                                    downChecked: root.post ? root.post.downvoted === true : false
                                    saveChecked: root.post ? root.post.saved === true : false
                                    onUpToggled: checked => root.WriteBox(0, checked)
                                    onUpClicked: root.cbUpvote_Tapped()
                                    onDownToggled: checked => root.WriteBox(1, checked)
                                    onDownClicked: root.cbDownvote_Tapped()
                                    onSaveToggled: checked => root.WriteBox(2, checked)
                                    onSaveClicked: root.cbSaved_Tapped()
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
