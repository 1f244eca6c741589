pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Brindlecap.ViewModel
import Brindlecap.Core.Models
// The view model's record types come from a module its type data does not name; the linter
// cannot follow them.
// qmllint disable type

// The post actions of a one-post view: the flip hosts and the single-post viewers.
ToolBar {
    id: root
    objectName: "commandBar"
    required property var viewModel
    required property int host
    required property var post
    // The flip hosts also go to the post's subreddit and author.
    property bool showGoTo: true
    readonly property alias handOff: handOff
    signal goToUser()
    signal goToSub()

    PostActions { id: actions; viewModel: root.viewModel; host: root.host }
    VideoHandOff { id: handOff; objectName: "handOff"; viewModel: root.viewModel; host: root.host }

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
                        text: modelData // own text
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
                        id: device
                        required property var modelData
                        text: modelData.name
                        contentItem: Label {
                            text: device.text
                            font: device.font
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            verticalAlignment: Text.AlignVCenter
                        }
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
        visible: root.showGoTo
            text: qsTr("Author")
            onClicked: root.goToUser()
        }
        ToolButton {
            objectName: "btnGoToSub"
        visible: root.showGoTo
            text: qsTr("Subreddit")
            onClicked: root.goToSub()
        }
    }
}
