pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Brindlecap.CustomControls
import Brindlecap.ViewModel
import Brindlecap.Core.Models
// The view model's record types come from a module its type data does not name; the linter
// cannot follow them.
// qmllint disable type

// The post actions of a one-post view: the flip hosts and the single-post viewers. The everyday
// ones sit in the bar; the rest, and those the width leaves no room for, behind "More".
CommandBar {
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

    IconButton { objectName: "btnComment"; glyph: "comment-plus-outline"; text: qsTr("Comment"); onClicked: actions.btnComment_Click() }
    IconButton {
        id: btnSortPosts
        objectName: "btnSortPosts"
        glyph: "sort"
        text: qsTr("Sort")
        menu: sortMenu
        onClicked: root.openMenu(sortMenu, btnSortPosts)
        LazyMenu {
            id: sortMenu
            host: btnSortPosts
            FittedMenu {
                Repeater {
                    model: ["best", "top", "new", "controversial", "old", "qa"]
                    IconMenuItem {
                        id: sortEntry
                        required property string modelData
                        glyph: ({ best: "thumb-up", top: "trophy", new: "new-box", controversial: "thumbs-up-down", old: "history", qa: "comment-question-outline" })[modelData] ?? ""
                        readonly property bool current: root.post ? root.post.commentSort === modelData : false
                        text: modelData // own text
                        // The comments' sort shows its mark; a click that would clear it keeps it.
                        checkable: true
                        checked: current
                        onTriggered: {
                            sortEntry.checked = Qt.binding(() => sortEntry.current);
                            root.viewModel?.LoadCommentsCommand.Execute(modelData);
                        }
                    }
                }
            }
        }
    }
    IconButton { objectName: "btnRefresh"; glyph: "refresh"; text: qsTr("Refresh"); onClicked: actions.btnRefresh_Click() }
    IconButton { objectName: "btnShare"; glyph: "share-variant"; text: qsTr("Share"); onClicked: actions.btnShare_Click() }
    IconButton { objectName: "btnOpenInBrowser"; glyph: "open-in-new"; text: qsTr("Browser"); onClicked: actions.btnOpenInBrowser_Click() }
    IconButton {
        objectName: "btnOpenInMyTube"
        glyph: "play"
        text: qsTr("Open with")
        shown: root.post ? root.post.isYoutube : false
        onClicked: handOff.btnOpenInMyTube_Click()
    }
    IconButton {
        id: btnSendToDevice
        objectName: "btnSendToDevice"
        glyph: "cellphone-link"
        text: qsTr("Send to device")
        secondary: true
        shown: (root.post ? root.post.isYoutube : false) && handOff.devices.length > 0
        menu: devicesFlyout
        onClicked: root.openMenu(devicesFlyout, btnSendToDevice)
        LazyMenu {
            id: devicesFlyout
            host: btnSendToDevice
            FittedMenu {
                objectName: "devicesFlyout"
                Repeater {
                    model: handOff.devices
                    IconMenuItem {
                        required property var modelData
                        glyph: "monitor"
                        text: modelData.name
                        onTriggered: handOff.Itm_Click(modelData.id)
                    }
                }
            }
        }
    }
    IconButton { objectName: "btnCopyUrl"; glyph: "content-copy"; text: qsTr("Copy link"); secondary: true; onClicked: actions.btnCopyUrl_Click() }
    IconButton { objectName: "btnCopyPerm"; glyph: "link-variant"; text: qsTr("Copy permalink"); secondary: true; onClicked: actions.btnCopyPerm_Click() }
    IconButton {
        objectName: "btnSetFlair"
        glyph: "tag"
        text: qsTr("Flair")
        secondary: true
        shown: root.post ? root.post.isOP : false
        onClicked: actions.btnSetFlair_Click()
    }
    IconButton {
        objectName: "btnEditPost"
        glyph: "pencil"
        text: qsTr("Edit")
        secondary: true
        shown: root.post ? root.post.canEditSelfPostText : false
        onClicked: actions.btnEditPost_Click()
    }
    IconButton {
        objectName: "btnGoToUser"
        glyph: "account"
        text: qsTr("Author")
        secondary: true
        shown: root.showGoTo
        onClicked: root.goToUser()
    }
    IconButton {
        objectName: "btnGoToSub"
        glyph: "view-list"
        text: qsTr("Subreddit")
        secondary: true
        shown: root.showGoTo
        onClicked: root.goToSub()
    }
}
