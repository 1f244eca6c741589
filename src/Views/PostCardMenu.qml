pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Brindlecap.ViewModel
import Brindlecap.CustomControls
// The view model's record types come from a module its type data does not name; the linter
// cannot follow them.
// qmllint disable type

// What a right click on a card offers: the post's own actions, then hiding it. The actions work
// on the selected post, so the card's post is picked as the menu opens.
FittedMenu {
    id: menu
    objectName: "flyoutMenu"
    property var post: null
    signal hideRequested()

    onAboutToShow: if (MainViewModel.current && menu.post) MainViewModel.current.SelectedPost = menu.post

    PostActions { id: actions; viewModel: MainViewModel.current; host: PostActions.FlipviewMainUserControl }

    IconMenuItem { objectName: "cardComment"; glyph: "comment-plus-outline"; text: qsTr("Comment"); onTriggered: actions.btnComment_Click() }
    IconMenuItem { objectName: "cardShare"; glyph: "share-variant"; text: qsTr("Share"); onTriggered: actions.btnShare_Click() }
    IconMenuItem { objectName: "cardOpenInBrowser"; glyph: "open-in-new"; text: qsTr("Open in browser"); onTriggered: actions.btnOpenInBrowser_Click() }
    IconMenuItem { objectName: "cardCopyUrl"; glyph: "content-copy"; text: qsTr("Copy link"); onTriggered: actions.btnCopyUrl_Click() }
    IconMenuItem { objectName: "cardCopyPerm"; glyph: "link-variant"; text: qsTr("Copy permalink"); onTriggered: actions.btnCopyPerm_Click() }
    MenuSeparator {}
    IconMenuItem { objectName: "HidePostButton"; glyph: "eye-off"; text: qsTr("Hide post"); onTriggered: menu.hideRequested() }
}
