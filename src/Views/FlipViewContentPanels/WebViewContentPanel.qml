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

    // The buttons have a strip of their own under the page: none lies over its text.
    Item {
        id: buttonBar
        objectName: "buttonBar"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: buttonRow.height + 12

        Row {
            id: buttonRow
            objectName: "buttonRow"
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 8
            spacing: 4
            ActionButton {
                objectName: "btnLeaveReadingView"
                glyph: "web"
                visible: webView.ReadingView
                text: qsTr("Page")
                onClicked: webView.LeaveReadingView()
            }
            ActionButton {
                objectName: "btnBack"
                glyph: "arrow-left"
                showLabel: false
                visible: webView.CanGoBack && !webView.ReadingView
                text: qsTr("Back")
                onClicked: webView.GoBack()
            }
            ActionButton {
                objectName: "btnForward"
                glyph: "arrow-right"
                showLabel: false
                visible: webView.CanGoForward && !webView.ReadingView
                text: qsTr("Forward")
                onClicked: webView.GoForward()
            }
            ActionButton {
                id: btnOptions
                objectName: "btnOptions"
                glyph: "dots-horizontal"
                showLabel: false
                text: qsTr("More")
                menu: flyoutMenu
                onClicked: flyoutMenu.popup(btnOptions, 0, 0)
            }
        }
    }

    Menu {
        id: flyoutMenu
        objectName: "flyoutMenu"
        IconMenuItem {
            objectName: "btnJavaScript"
            glyph: "language-javascript"
            text: webView.IsJavaScriptEnabled ? qsTr("Turn scripts off") : qsTr("Turn scripts on")
            onTriggered: {
                webView.IsJavaScriptEnabled = !webView.IsJavaScriptEnabled
                webView.Reload()
            }
        }
        IconMenuItem {
            objectName: "btnReadingView"
            glyph: "file-document"
            text: webView.ReadingView ? qsTr("Back to the page") : webView.NoArticle ? qsTr("No article on this page") : qsTr("Reading view") // own text
            enabled: webView.ReadingView || (!webView.NoArticle && !webView.Extracting)
            onTriggered: webView.btnReadingView_Click()
        }
    }
}
