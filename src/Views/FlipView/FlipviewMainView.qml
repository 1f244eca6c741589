import QtQuick
import QtQuick.Controls
import Brindlecap.CustomControls
import QtQuick.Layouts
import Brindlecap.ViewModel
import Brindlecap.Views.FlipView
import Brindlecap.Platform
// The view model's record types come from a module its type data does not name; the linter
// cannot follow them.
// qmllint disable type

// The flip page of the narrow layout.
FlipviewMainViewBase {
    id: page
    objectName: "FlipviewMainView"
    Component.onCompleted: {
        page.markViewed();
        body.handOff.buildDeviceList();
    }

    Item {
        id: rootPanel
        objectName: "rootPanel"
        anchors.fill: parent

        FlipBody {
            id: body
            anchors.fill: parent
            viewModel: page.MainPageViewModel
        selectedIndex: page.MainPageViewModel && page.MainPageViewModel.SelectedPost ? page.selectedIndex() : -1
            onGoToUser: page.btnGoToUser_Click()
            onGoToSub: page.btnGoToSub_Click()
            host: PostActions.FlipviewMainView
            onSelectionChanged: (index, count) => page.flipView_SelectionChanged(index, count)
            onListRefilled: index => page.adoptShownPost(index)
            showMenuButton: true
            onMenuClicked: page.MainPageViewModel?.OpenSideMenuCommand.Execute()
        }
        // A strip over the top of the post that shows or hides its comments.
        Item {
            id: gridToShowComments
            objectName: "gridToShowComments"
            anchors.left: parent.left
            anchors.right: parent.right
            height: 24
            TapHandler { onTapped: page.gridToShowComments_Tapped() }
        }
    }
}
