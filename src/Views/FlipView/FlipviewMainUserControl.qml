import QtQuick
import Brindlecap.ViewModel
import Brindlecap.Views.FlipView
// The view model's record types come from a module its type data does not name; the linter
// cannot follow them.
// qmllint disable type

// The flip control beside the post list in the wide layout.
FlipviewMainUserControlBase {
    id: control
    objectName: "FlipviewMainUserControl"
    Component.onCompleted: {
        control.userControlLoaded();
        body.showSelected();
        body.handOff.buildDeviceList();
    }

    FlipBody {
        id: body
        anchors.fill: parent
        viewModel: control.MainPageViewModel
        selectedIndex: control.MainPageViewModel && control.MainPageViewModel.SelectedPost ? control.selectedIndex() : -1
        onGoToUser: control.btnGoToUser_Click()
        onGoToSub: control.btnGoToSub_Click()
        host: PostActions.FlipviewMainUserControl
        onSelectionChanged: (index, count) => control.flipView_SelectionChanged(index, count)
        onListRefilled: index => control.adoptShownPost(index)
    }
}
