import QtQuick
import QtQuick.Controls
import Brindlecap.CustomControls
import Brindlecap.Core.Models
import Brindlecap.AttachedProperties
import Brindlecap.WebContent
import Brindlecap.Views.FlipViewContentPanels

// A link post's page inside a flip item; pages of the app store are not shown here.
Item {
    id: root
    property SubRedditPost dataContext: null

    WebView {
        id: webView
        objectName: "webView"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: buttonBar.top
        WebViewUrlAttachedProperty.webViewUrl: root.dataContext ? root.dataContext.postUrl : ""
        onNavigationStarting: function(url) {
            if (StoreGuard.IsStorePage(url)) {
                webView.CancelNavigation()
                StoreGuard.Ask(webView, url)
            }
        }
    }

    WebButtonStrip {
        id: buttonBar
        webView: webView
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
    }
}
