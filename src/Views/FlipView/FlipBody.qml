pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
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
    readonly property alias handOff: handOff
    readonly property var post: viewModel ? viewModel.SelectedPost : null
    signal selectionChanged(int index, int count)
    signal goToUser()
    signal goToSub()

    property bool syncing: false
    function showSelected() {
        const index = root.selectedIndex;
        if (index >= 0 && index !== flipView.currentIndex) {
            root.syncing = true;
            flipView.positionViewAtIndex(index, ListView.Beginning);
            flipView.currentIndex = index;
            root.syncing = false;
        }
    }
    Component.onCompleted: showSelected()

    PostActions { id: actions; viewModel: root.viewModel; host: root.host }
    VideoHandOff { id: handOff; objectName: "handOff"; viewModel: root.viewModel; host: root.host }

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
            clip: true
            model: root.viewModel ? root.viewModel.PostList : null
            delegate: FlipviewTitleContentView {
                width: flipView.width
                height: flipView.height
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

        ToolBar {
            id: commandBar
            objectName: "commandBar"
            Layout.fillWidth: true
            Flow {
                width: parent.width
                ToolButton { objectName: "btnComment"; text: qsTr("Comment"); onClicked: actions.btnComment_Click() }
                ToolButton {
                    objectName: "btnSortPosts"
                    text: qsTr("Sort")
                    onClicked: sortMenu.open()
                    Menu {
                        id: sortMenu
                        Repeater {
                            model: ["best", "top", "new", "controversial", "old", "qa"]
                            MenuItem {
                                required property string modelData
                                text: modelData
                                onTriggered: root.viewModel?.LoadCommentsCommand.Execute(modelData)
                            }
                        }
                    }
                }
                ToolButton { objectName: "btnRefresh"; text: qsTr("Refresh"); onClicked: actions.btnRefresh_Click() }
                ToolButton { objectName: "btnShare"; text: qsTr("Share"); onClicked: actions.btnShare_Click() }
                ToolButton { objectName: "btnOpenInBrowser"; text: qsTr("Browser"); onClicked: actions.btnOpenInBrowser_Click() }
                ToolButton {
                    objectName: "btnOpenInMyTube"
                    text: qsTr("Open with")
                    visible: root.post ? root.post.isYoutube : false
                    onClicked: handOff.btnOpenInMyTube_Click()
                }
                ToolButton {
                    objectName: "btnSendToDevice"
                    text: qsTr("Send to device")
                    visible: (root.post ? root.post.isYoutube : false) && handOff.devices.length > 0
                    onClicked: devicesFlyout.open()
                    Menu {
                        id: devicesFlyout
                        objectName: "devicesFlyout"
                        Repeater {
                            model: handOff.devices
                            MenuItem {
                                required property var modelData
                                text: modelData.name
                                onTriggered: handOff.Itm_Click(modelData.id)
                            }
                        }
                    }
                }
                ToolButton { objectName: "btnCopyUrl"; text: qsTr("Copy link"); onClicked: actions.btnCopyUrl_Click() }
                ToolButton { objectName: "btnCopyPerm"; text: qsTr("Copy permalink"); onClicked: actions.btnCopyPerm_Click() }
                ToolButton {
                    objectName: "btnSetFlair"
                    text: qsTr("Flair")
                    visible: root.post ? root.post.isOP : false
                    onClicked: actions.btnSetFlair_Click()
                }
                ToolButton {
                    objectName: "btnEditPost"
                    text: qsTr("Edit")
                    visible: root.post ? root.post.canEditSelfPostText : false
                    onClicked: actions.btnEditPost_Click()
                }
                ToolButton {
                    objectName: "btnGoToUser"
                    text: qsTr("Author")
                    onClicked: root.goToUser()
                }
                ToolButton {
                    objectName: "btnGoToSub"
                    text: qsTr("Subreddit")
                    onClicked: root.goToSub()
                }
            }
        }
    }
}
