pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brindlecap.Core.Models
import Brindlecap.Converters
import Brindlecap.Platform
import Brindlecap.Views
import Brindlecap.ViewModel
import Brindlecap.CustomControls
import Brindlecap.Behaviors

// The posts of the current listing as cards, with the command bar under them.
PostListViewBase {
    id: page
    objectName: "PostListView"
    lstPosts: lstPosts
    // While the header's whole space is kept, nothing of the page lies under the header.
    readonly property bool headerSpaceKept: headerSpace.height >= 48


    Component.onCompleted: page.AutoAnimatedPage_Loaded()

    // Ctrl+N: the new-post menu, as its button opens it.
    function openNewPostMenu() {
        commandBar.openMenu(newPostMenu, btnAddNewPost)
    }

    PostCardTemplates {
        id: selector
    }
    // While the first listing is awaited.
    ComponentWarmUp {
        objectName: "cardWarmUp"
        component: selector.SelectTemplateCore(null, page.ShowLargePostPreview)
        when: lstPosts.count === 0
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0
        // The header's glass draws this page into a layer, where the frame's own clip does not
        // hold; clipped here too (nothing reaches outside), the layer's text and shapes share
        // the pipelines of those on screen instead of making their own.
        clip: true

        // The app header lies over the page's top: while it shows, the list starts below it, so
        // no card rests under it; when it slides away on scrolling, the list takes its place.
        Item {
            id: headerSpace
            objectName: "headerSpace"
            Layout.fillWidth: true
            Layout.preferredHeight: MainViewModel.current && MainViewModel.current.HeaderMode === 2 /* Mode.Default */ ? 48 : 0
            Behavior on Layout.preferredHeight { NumberAnimation { duration: 300; easing.type: Easing.OutCubic } }
        }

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

            // Offsets count from the top of the first card.
            onContentYChanged: page.Sv_ViewChanged(contentY - originY)
            // The first rows of a listing slide in one after the other.
            AnimatedListViewBehavior {}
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
                // The card's menu by keys, as the desktop opens a context menu: Menu or Shift+F10.
                Keys.onPressed: event => {
                    const menuKey = event.key === Qt.Key_Menu || (event.key === Qt.Key_F10 && event.modifiers === Qt.ShiftModifier);
                    if (menuKey && cell.item) {
                        cell.item.mainPanel_RightTapped(24, Math.min(24, cell.height / 2));
                        event.accepted = true;
                    }
                }

                TapHandler {
                    onTapped: eventPoint => {
                        const at = cell.mapFromItem(null, eventPoint.scenePosition.x, eventPoint.scenePosition.y);
                        page.ItemTapped(cell, cell.index, at.x, at.y);
                    }
                }
            }
        }

        CommandBar {
            id: commandBar
            objectName: "commandBar"
            Layout.fillWidth: true

            leading: IconButton {
                objectName: "btnHamburgerBottom"
                glyph: "menu"
                text: qsTr("Menu")
                onClicked: page.btnHamburgerBottom_Click()
            }
            IconButton {
                id: btnAddNewPost
                objectName: "btnAddNewPost"
                glyph: "plus"
                text: qsTr("New post")
                menu: newPostMenu
                onClicked: page.openNewPostMenu()
                LazyMenu {
                    id: newPostMenu
                    host: btnAddNewPost
                    FittedMenu {
                        IconMenuItem {
                            objectName: "btnSelfText"
                            glyph: "pencil"
                            text: qsTr("Text post")
                            onTriggered: page.btnSelfText_Click()
                        }
                        IconMenuItem {
                            objectName: "btnLink"
                            glyph: "link-variant"
                            text: qsTr("Link post")
                            onTriggered: page.btnLink_Click()
                        }
                    }
                }
            }
            IconButton {
                id: btnSortPosts
                objectName: "btnSortPosts"
                glyph: "sort"
                text: qsTr("Sort")
                menu: sortMenu
                onClicked: commandBar.openMenu(sortMenu, btnSortPosts)
                LazyMenu {
                    id: sortMenu
                    host: btnSortPosts
                    FittedMenu {
                        Repeater {
                            model: ["hot", "new", "rising", "top", "controversial"]
                            delegate: IconMenuItem {
                                id: sortEntry
                                required property string modelData
                                glyph: ({ hot: "fire", new: "new-box", rising: "trending-up", top: "trophy", controversial: "thumbs-up-down" })[modelData] ?? ""
                                readonly property bool current: MainViewModel.current ? MainViewModel.current.CurrentSortMode === modelData : false
                                text: modelData // own text
                                // The list's sort shows its mark; a click that would clear it keeps it.
                                checkable: true
                                checked: current
                                onTriggered: {
                                    sortEntry.checked = Qt.binding(() => sortEntry.current);
                                    page.btnSortPosts_Click(modelData);
                                }
                            }
                        }
                    }
                }
            }
            IconButton {
                objectName: "btnRefreshPostListBtm"
                glyph: "refresh"
                text: qsTr("Refresh")
                onClicked: page.btnRefreshPostListBtm_Click()
            }
            IconButton {
                objectName: "btnSearch"
                glyph: "magnify"
                text: qsTr("Search")
                onClicked: page.btnSearch_Click()
            }
            IconButton {
                objectName: "btnSideBar"
                glyph: "information-outline"
                text: qsTr("Side bar")
                onClicked: page.btnSideBar_Click()
            }
        }
    }
}
