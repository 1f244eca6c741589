pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Brindlecap.ViewModel
import Brindlecap.Views.FlipView
import Brindlecap.Views.SinglePostViewer
// The view model's record types come from a module its type data does not name; the linter
// cannot follow them.
// qmllint disable type

// The single-viewing post in tap mode, with the post actions under it.
SinglePostViewerBase {
    id: root
    objectName: "SinglePostView"
    loadDelayMs: 500
    readonly property var post: root.MainPageViewModel ? root.MainPageViewModel.SelectedProfilePost : null
    // Leaving the page puts an empty record in its place: no post, and no actions for it.
    readonly property bool hasPost: root.post !== null && root.post !== undefined
                                    && (root.post.article !== "" || root.post.title !== "")
    Component.onCompleted: root.fv_Loaded()
    onReady: commandBar.handOff.buildDeviceList()

    ColumnLayout {
        id: rootGrid
        objectName: "rootGrid"
        anchors.fill: parent
        spacing: 0

        FlipviewTitleContentView {
            Layout.fillWidth: true
            Layout.fillHeight: true
            modelData: root.post
            viewer: true
            visible: root.hasPost
        }
        PostCommandBar {
            id: commandBar
            Layout.fillWidth: true
            viewModel: root.MainPageViewModel
            host: PostActions.SinglePostView
            post: root.post
            showGoTo: false
            visible: root.hasPost
        }
    }
}
