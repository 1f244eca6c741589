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

    // The buttons have a strip of their own under the page: none lies over its text, and nothing of
    // the dimmed page behind the overlay shows around them.
    Rectangle {
        id: buttonBar
        objectName: "buttonBar"
        color: root.Material.background
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: buttonRow.height + buttonRow.anchors.bottomMargin + 4

        Row {
            id: buttonRow
            objectName: "buttonRow"
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.rightMargin: root.phone ? 20 : 8
            anchors.bottomMargin: root.phone ? 20 : 8
            spacing: 4
            ActionButton {
                objectName: "btnLeaveReadingView"
                glyph: "web"
                visible: webView.ReadingView
                text: qsTr("Page")
                onClicked: webView.LeaveReadingView()
            }
            ActionButton {
                id: btnBack
                objectName: "btnBack"
                glyph: "arrow-left"
                showLabel: false
                visible: webView.CanGoBack && !webView.ReadingView
                text: qsTr("Back")
                onClicked: webView.GoBack()
            }
            ActionButton {
                id: btnForward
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
        IconMenuItem {
            objectName: "btnOpenInBrowser"
            glyph: "open-in-new"
            text: qsTr("Open in browser")
            // The address the overlay was opened with, not the page followed to since.
            onTriggered: MediaPanelActions.OpenInBrowser(root.dataContext ? root.dataContext.Url : "")
        }
    }
}
