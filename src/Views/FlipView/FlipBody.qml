pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brindlecap.CustomControls
import Brindlecap.ViewModel
import Brindlecap.Core.Models
import Brindlecap.Views.FlipView
// The view model's record types come from a module its type data does not name; the linter
// cannot follow them.
// qmllint disable type

// The flip view over the post list and the command bar under it, shared by the flip page and the
// wide control. The flip view's current item and the view model's selected post follow each other.
Item {
    id: root
    // Where the selected post stands in the list, as the owner finds it.
    property int selectedIndex: -1
    onSelectedIndexChanged: showSelected()
    required property var viewModel
    property int host: PostActions.FlipviewMainView
    readonly property alias flipView: flipView
    readonly property alias handOff: commandBar.handOff
    readonly property var post: viewModel ? viewModel.SelectedPost : null
    // A post put first in the list and picked leaves the owner's index as it was (0 before and
    // after): the view follows the post itself too.
    onPostChanged: showIndex(rowOfSelected())
    signal selectionChanged(int index, int count)
    // The post list changed its length; the flip view shows `index`.
    signal listRefilled(int index)
    signal goToUser()
    signal goToSub()
    // The narrow layout's flip page has no list bar beside it: the side menu opens from this bar.
    property bool showMenuButton: false
    signal menuClicked()

    readonly property string commentViewingMode: viewModel && viewModel.AppSettings ? viewModel.AppSettings.CommentViewingMode : ""

    Component {
        id: tapItem
        FlipviewTitleContentView { width: flipView.width; height: flipView.height }
    }
    Component {
        id: swipeItem
        FlipviewTitleContentViewSwipeComments { width: flipView.width; height: flipView.height }
    }
    Component {
        id: fancyItem
        FlipviewTitleContentViewFancy { width: flipView.width; height: flipView.height }
    }

    // While the first listing is awaited (the wide layout shows the flip view from the start).
    ComponentWarmUp {
        objectName: "flipItemWarmUp"
        component: flipView.delegate
        properties: ({ modelData: null })
        when: flipView.count === 0
    }

    property bool syncing: false
    // The list was emptied: the rows that come next are a new list, which starts at its first post
    // (the flip view's index belongs to the list that went).
    property bool emptied: false
    function showSelected() {
        root.showIndex(root.selectedIndex);
    }
    // Also when the index is right but the view is not: a list read anew leaves the view at its
    // start with the old index and no current item.
    function showIndex(index) {
        const shown = flipView.currentItem ? flipView.currentItem.modelData : null;
        if (index >= 0 && (index !== flipView.currentIndex || shown !== root.post)) {
            root.syncing = true;
            flipView.positionViewAtIndex(index, ListView.Beginning);
            flipView.currentIndex = index;
            root.syncing = false;
        }
    }
    function rowOfSelected() {
        const list = root.viewModel ? root.viewModel.PostList : null;
        for (let i = 0; list && root.post && i < list.count; ++i)
            if (list.get(i) === root.post)
                return i;
        return -1;
    }
    Component.onCompleted: showSelected()
    Connections {
        target: root.viewModel ? root.viewModel.PostList : null
        // After the rows changed (every row signal comes first): the owner adopts a post when the
        // selected one went, then the view goes to wherever the selected post stands now.
        function onCountChanged() {
            const count = root.viewModel.PostList.count;
            if (count === 0) {
                root.emptied = true;
                return;
            }
            if (root.syncing)
                return;
            const shown = root.emptied ? 0 : Math.max(flipView.currentIndex, 0);
            root.emptied = false;
            root.listRefilled(Math.min(shown, count - 1));
            root.showIndex(root.rowOfSelected());
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ListView {
            id: flipView
            objectName: "flipView"
            Layout.fillWidth: true
            Layout.fillHeight: true
            orientation: ListView.Horizontal
            snapMode: ListView.SnapOneItem
            highlightRangeMode: ListView.StrictlyEnforceRange
            boundsBehavior: Flickable.StopAtBounds
            cacheBuffer: 0
            // Each item is a whole post pane: the ones beside it, whose edges touch the view's,
            // are made once a swipe moves them a pixel into view, not while it rests.
            displayMarginBeginning: -1
            displayMarginEnd: -1
            clip: true
            model: root.viewModel ? root.viewModel.PostList : null
            // A change of mode makes every item anew.
            delegate: {
                switch (CommentViewTemplateSelector.SelectTemplate(root.commentViewingMode)) {
                case "FlipviewTitleContentView":
                    return tapItem;
                case "FlipviewTitleContentViewSwipeComments":
                    return swipeItem;
                }
                return fancyItem;
            }
            // The pane a swipe leaves behind stays built until the view next refills, which the
            // snap that ends the swipe does not bring; half a pixel there and back, once the view
            // has rested a moment, does (within one frame).
            property bool nudging: false
            onContentXChanged: if (!nudging) restTimer.restart()
            Timer {
                id: restTimer
                interval: 100
                onTriggered: {
                    if (flipView.moving) {
                        restTimer.restart();
                        return;
                    }
                    const x = flipView.contentX;
                    flipView.nudging = true;
                    flipView.contentX = x - 0.5;
                    flipView.contentX = x;
                    flipView.nudging = false;
                }
            }
            onCurrentIndexChanged: {
                if (root.syncing || !root.viewModel || currentIndex < 0)
                    return;
                const post = root.viewModel.PostList.get(currentIndex);
                if (post && post !== root.viewModel.SelectedPost)
                    root.viewModel.SelectedPost = post;
                root.selectionChanged(currentIndex, count);
            }
        }

        PostCommandBar {
            id: commandBar
            Layout.fillWidth: true
            viewModel: root.viewModel
            host: root.host
            post: root.post
            onGoToUser: root.goToUser()
            onGoToSub: root.goToSub()
            leading: IconButton {
                objectName: "btnHamburgerBottom"
                glyph: "menu"
                text: qsTr("Menu")
                shown: root.showMenuButton
                onClicked: root.menuClicked()
            }
        }
    }
}
