import QtQuick
import QtQuick.Controls
import Brindlecap.Core.Models
import Brindlecap.Views

// A subreddit entry of the side menu's lists: icon, name, description and the favourite box
// (not for multireddits).
SubRedditTitleViewBase {
    id: root
    objectName: "SubRedditTitleView"
    implicitHeight: 56

    readonly property SubRedditInfo info: root.SubRedditInfo

    SubRedditEntryLayout {
        id: mainPanel
        objectName: "mainPanel"
        anchors.fill: parent
        info: root.info
        rightInset: favorite.visible ? favorite.width : 0
    }
    CheckBox {
        id: favorite
        objectName: "favoriteBox"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        text: "★"
        checked: root.info ? root.info.Favorite : false
        visible: root.info ? !root.info.IsMulti : true
        onToggled: root.WriteFavorite(checked)
    }
}
