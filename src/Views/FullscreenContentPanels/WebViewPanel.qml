import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Brindlecap.CustomControls
import Brindlecap.Core.Models
import Brindlecap.Platform
import Brindlecap.AttachedProperties
import Brindlecap.WebContent
import Brindlecap.Views.Functions

// A web page, full screen, with back and forward, a script switch and the browser.
Item {
    id: root
    property TappedLink dataContext: null
    // A phone gives the page the whole panel and keeps the buttons clear of the screen's edge.
    readonly property bool phone: VersionInfo.DeviceFamily() === "Windows.Mobile"

    // A controller has no pointer: the panel takes the keys.
    Component.onCompleted: if (VersionInfo.DeviceFamily() === "Windows.Xbox") root.forceActiveFocus()

    WebView {
        id: webView
        objectName: "webView"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: buttonBar.top
        anchors.margins: root.phone ? 0 : 4
        anchors.bottomMargin: 0
        FullScreenWebViewProperty.webViewUrl: root.dataContext ? root.dataContext.Url : ""
        onLoadCompleted: if (root.dataContext) root.dataContext.IsLoading = false
    }

    // The strip is opaque: nothing of the page behind the overlay shows around its buttons.
    WebButtonStrip {
        id: buttonBar
        webView: webView
        color: root.Material.background
        edge: root.phone ? 20 : 8
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        moreItems: [
            IconMenuItem {
                objectName: "btnOpenInBrowser"
                glyph: "open-in-new"
                text: qsTr("Open in browser")
                // The address the overlay was opened with, not the page followed to since.
                onTriggered: MediaPanelActions.OpenInBrowser(root.dataContext ? root.dataContext.Url : "")
            }
        ]
    }
}
