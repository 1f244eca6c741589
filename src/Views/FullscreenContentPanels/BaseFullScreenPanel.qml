pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Brindlecap.CustomControls
import Brindlecap.Core.Models
import Brindlecap.Platform
import Brindlecap.Views.FullscreenContentPanels

// The overlay's frame. The backdrop relays every tap that no panel element takes; the panel is
// built anew whenever the tapped link's kind changes.
BaseFullScreenPanelBase {
    id: root
    Component.onCompleted: root.UserControl_Loaded()

    // The overlay keeps the keys while it is open; each panel built takes them at once.
    FocusLayer {
        id: overlayFocus
        active: root.TappedLink !== null && root.TappedLink.IsPanelOpen
    }

    onBuildPanel: function(source, context) {
        contentControl.source = ""
        contentControl.pendingContext = context
        contentControl.source = source
    }

    Item {
        id: fullScreenPanelGrid
        objectName: "fullScreenPanelGrid"
        anchors.fill: parent

        // Opaque: the page's own header would otherwise show, dimmed, in the band above the panel.
        // The theme's own background, so the band and the back arrow read as the app's in light too.
        Rectangle {
            objectName: "scrim"
            anchors.fill: parent
            color: Qt.rgba(root.Material.background.r, root.Material.background.g, root.Material.background.b, 1)
        }

        MouseArea {
            anchors.fill: parent
            onClicked: function(mouse) { root.Grid_Tapped(root.ElementAt(mouse.x, mouse.y)) }
        }

        Loader {
            id: contentControl
            objectName: "ContentControl"
            property QtObject pendingContext: null
            anchors.fill: parent
            anchors.topMargin: 48
            onLoaded: {
                if ("DataContext" in item)
                    item.DataContext = pendingContext
                else if ("dataContext" in item)
                    item.dataContext = pendingContext
                overlayFocus.TakeFocus()
            }
        }

        BusyIndicator {
            objectName: "progressRing"
            anchors.centerIn: parent
            running: root.TappedLink !== null && root.TappedLink.IsLoading
            visible: running
        }

        IconButton {
            id: btnBack
            objectName: "btnBack"
            anchors.left: parent.left
            anchors.top: parent.top
            anchors.margins: 4
            visible: root.BackButtonVisible
            glyph: "arrow-left"
            text: qsTr("Back")
            showLabel: false
            onClicked: root.btnBack_Tapped()
        }

        ActionButton {
            id: btnOpenInBrowser
            objectName: "btnOpenInBrowser"
            glyph: "open-in-new"
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: 4
            visible: root.TappedLink !== null && root.TappedLink.ShowOpenInBrowserButton
            text: qsTr("Open in browser")
            flat: true
            onClicked: root.btnOpenInBrowser_Click()
        }
    }
}
