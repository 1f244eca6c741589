import QtQuick
import QtQuick.Controls
import Brindlecap.CustomControls
import QtQuick.Controls.Material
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
        implicitWidth: 40
        implicitHeight: 40
        padding: 0
        checked: root.info ? root.info.Favorite : false
        visible: root.info ? !root.info.IsMulti : true
        onToggled: {
            root.WriteFavorite(checked)
            root.favoriteTapped(favorite.contentItem)
        }
        indicator: null
        // Named for the side list's rule: it re-sorts and stores the favourites after a tap on an
        // element named "...Filled", the star in either state.
        contentItem: Icon {
            objectName: "FavoriteFilled"
            name: favorite.checked ? "star" : "star-outline"
            size: 22
            color: favorite.checked ? ThemeRoles.readableIcon(favorite.Material.accent, favorite.Material.background)
                                    : ThemeRoles.role("secondary", favorite.Material.theme)
        }
        ToolTip.text: favorite.checked ? qsTr("Remove from favourites") : qsTr("Add to favourites") // own text
        Accessible.name: qsTr("Favourite: %1").arg(root.info ? root.info.Name : "")
        ToolTip.visible: favorite.hovered
        ToolTip.delay: 600
    }
}
