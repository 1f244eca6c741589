pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brindlecap.Core.Models
import Brindlecap.Converters
import Brindlecap.Platform
import Brindlecap.Views

// The posts of the current listing as cards, with the command bar under them.
PostListViewBase {
    id: page
    objectName: "PostListView"
    lstPosts: lstPosts


    Component.onCompleted: page.AutoAnimatedPage_Loaded()

    // Ctrl+N: the new-post menu, as its button opens it.
    function openNewPostMenu() {
        newPostMenu.popup(btnAddNewPost, 0, -newPostMenu.implicitHeight)
    }

    PostCardTemplates {
        id: selector
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ListView {
            id: lstPosts
            objectName: "lstPosts"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            reuseItems: true
            boundsBehavior: Flickable.StopAtBounds
            model: page.PostList
            currentIndex: page.selectedIndex
            highlightFollowsCurrentItem: false
            ScrollBar.vertical: ScrollBar {}
            // The app header lies over the page's top: the first card starts below it, and the
            // cards scroll on under it. Offsets count from the top of the first card.
            topMargin: 48
            activeFocusOnTab: true
            Accessible.role: Accessible.List
            Accessible.name: qsTr("Posts")

            // Arrows select the post (the wide layout shows it beside the list); Enter opens it.
            ListKeyNavigation {
                onMoved: index => page.SelectIndex(index)
                onActivated: index => {
                    page.SelectIndex(index);
                    page.ListView_Tapped(null);
                }
            }

            onContentYChanged: page.Sv_ViewChanged(contentY - originY + topMargin)
            onCurrentIndexChanged: page.lstPosts_SelectionChanged()

            delegate: Loader {
                id: cell
                required property SubRedditPost modelData
                required property int index
                width: ListView.view.width
                focus: ListView.isCurrentItem
                // One row for a screen reader: the title, then where it is from and how it stands.
                Accessible.role: Accessible.ListItem
                Accessible.focusable: true
                Accessible.name: cell.modelData ? cell.modelData.title : ""
                Accessible.description: cell.modelData
                    ? qsTr("r/%1, by %2, %3, %4 points, %5 comments").arg(cell.modelData.subReddit).arg(cell.modelData.author)
                          .arg(Converters.UnixTimeConverter(cell.modelData.created)).arg(cell.modelData.score).arg(cell.modelData.num_comments)
                    : ""
                sourceComponent: selector.SelectTemplateCore(cell.modelData, page.ShowLargePostPreview)
                onLoaded: cell.item.SubRedditPost = Qt.binding(() => cell.modelData)

                TapHandler {
                    onTapped: eventPoint => {
                        const at = cell.mapFromItem(null, eventPoint.scenePosition.x, eventPoint.scenePosition.y);
                        page.ItemTapped(cell, cell.index, at.x, at.y);
                    }
                }
            }
        }

        ToolBar {
            id: commandBar
            objectName: "commandBar"
            Layout.fillWidth: true

            RowLayout {
                anchors.fill: parent
                spacing: 0
                ToolButton {
                    objectName: "btnHamburgerBottom"
                    text: "☰"
                    onClicked: page.btnHamburgerBottom_Click()
                }
                Item { Layout.fillWidth: true }
                ToolButton {
                    objectName: "btnSearch"
                    text: "Search"
                    onClicked: page.btnSearch_Click()
                }
                ToolButton {
                    id: btnAddNewPost
                    objectName: "btnAddNewPost"
                    text: "New post"
                    onClicked: page.openNewPostMenu()
                    Menu {
                        id: newPostMenu
                        MenuItem {
                            objectName: "btnSelfText"
                            text: "Text post"
                            onTriggered: page.btnSelfText_Click()
                        }
                        MenuItem {
                            objectName: "btnLink"
                            text: "Link post"
                            onTriggered: page.btnLink_Click()
                        }
                    }
                }
                ToolButton {
                    id: btnSortPosts
                    objectName: "btnSortPosts"
                    text: "Sort"
                    onClicked: sortMenu.popup(btnSortPosts, 0, -sortMenu.implicitHeight)
                    Menu {
                        id: sortMenu
                        Repeater {
                            model: ["hot", "new", "rising", "top", "controversial"]
                            delegate: MenuItem {
                                required property string modelData
                                text: modelData // own text
                                onTriggered: page.btnSortPosts_Click(modelData)
                            }
                        }
                    }
                }
                ToolButton {
                    objectName: "btnRefreshPostListBtm"
                    text: "Refresh"
                    onClicked: page.btnRefreshPostListBtm_Click()
                }
                ToolButton {
                    objectName: "btnSideBar"
                    text: "Side bar"
                    onClicked: page.btnSideBar_Click()
                }
            }
        }
    }
}
