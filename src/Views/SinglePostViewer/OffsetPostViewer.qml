pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Brindlecap.ViewModel
import Brindlecap.Views.FlipView
import Brindlecap.Views.SinglePostViewer
// The view model's record types come from a module its type data does not name; the linter
// cannot follow them.
// qmllint disable type

// The single-viewing post in swipe or fancy mode: the post part heads the comment list, one
// panel less the command bar's 48 tall, and the post actions sit under it.
SinglePostViewerBase {
    id: root
    property bool fancy: false
    property int host: PostActions.SinglePostViewSwipeComments
    readonly property var post: root.MainPageViewModel ? root.MainPageViewModel.SelectedProfilePost : null
    // Leaving the page puts an empty record in its place: no post, and no actions for it.
    readonly property bool hasPost: root.post !== null && root.post !== undefined
                                    && (root.post.article !== "" || root.post.title !== "")
    readonly property alias body: body
    Component.onCompleted: root.fv_Loaded()
    onReady: {
        body.fv_Loaded();
        commandBar.handOff.buildDeviceList();
    }

    Item {
        id: rootpanel
        objectName: "rootpanel"
        anchors.fill: parent

        ColumnLayout {
            id: rootGrid
            objectName: "rootGrid"
            anchors.fill: parent
            spacing: 0

            OffsetPostBody {
                id: body
                Layout.fillWidth: true
                Layout.fillHeight: true
                post: root.post
                fancy: root.fancy
                flipItem: false
                view: root
                postWidth: rootpanel.width
                postHeight: rootpanel.height - 48
                visible: root.hasPost
                onVoteTapped: up => root.VoteWritten(up)
                onSaveTapped: root.cbSaved_Tapped()
                onFullScreenClicked: root.btnFullScreen_Click()
            }
            PostCommandBar {
                id: commandBar
                Layout.fillWidth: true
                viewModel: root.MainPageViewModel
                host: root.host
                post: root.post
                showGoTo: false
                visible: root.hasPost
            }
        }
    }
}
