import QtQuick
import QtQuick.Controls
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
        anchors.fill: parent
        WebViewUrlAttachedProperty.webViewUrl: root.dataContext ? root.dataContext.postUrl : ""
        onNavigationStarting: function(url) {
            if (StoreGuard.IsStorePage(url)) {
                webView.CancelNavigation()
                StoreGuard.Ask(webView, url)
            }
        }
    }

    Row {
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 8
        spacing: 4
        Button {
            objectName: "btnLeaveReadingView"
            visible: webView.ReadingView
            text: qsTr("Page")
            onClicked: webView.LeaveReadingView()
        }
        Button {
            objectName: "btnBack"
            visible: webView.CanGoBack && !webView.ReadingView
            text: "\u2190"
            onClicked: webView.GoBack()
        }
        Button {
            objectName: "btnForward"
            visible: webView.CanGoForward && !webView.ReadingView
            text: "\u2192"
            onClicked: webView.GoForward()
        }
        Button {
            id: btnOptions
            objectName: "btnOptions"
            text: "\u22EF"
            onClicked: flyoutMenu.popup(btnOptions, 0, 0)
        }
    }

    Menu {
        id: flyoutMenu
        objectName: "flyoutMenu"
        MenuItem {
            objectName: "btnJavaScript"
            text: webView.IsJavaScriptEnabled ? qsTr("Turn scripts off") : qsTr("Turn scripts on")
            onTriggered: {
                webView.IsJavaScriptEnabled = !webView.IsJavaScriptEnabled
                webView.Reload()
            }
        }
        MenuItem {
            objectName: "btnReadingView"
            text: webView.ReadingView ? qsTr("Back to the page") : webView.NoArticle ? qsTr("No article on this page") : qsTr("Reading view") // own text
            enabled: webView.ReadingView || (!webView.NoArticle && !webView.Extracting)
            onTriggered: webView.btnReadingView_Click()
        }
    }
}
