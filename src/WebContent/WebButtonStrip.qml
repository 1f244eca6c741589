pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Brindlecap.CustomControls
import Brindlecap.WebContent

// The buttons under a page, on a strip of their own so none lies over its text: the way back
// from the reading view, back and forward in the page's history, and More with the script switch
// and the reading view.
Rectangle {
    id: strip
    objectName: "buttonBar"
    required property WebView webView
    // The buttons' distance from the strip's right and bottom edges.
    property real edge: 8
    // Further entries of More, after the script switch.
    property list<Item> moreItems
    color: "transparent"
    height: buttonRow.height + strip.edge + 4

    Component.onCompleted: {
        for (let i = 0; i < strip.moreItems.length; ++i)
            flyoutMenu.insertItem(1 + i, strip.moreItems[i])
    }

    Row {
        id: buttonRow
        objectName: "buttonRow"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.rightMargin: strip.edge
        anchors.bottomMargin: strip.edge
        spacing: 4
        ActionButton {
            objectName: "btnLeaveReadingView"
            glyph: "web"
            visible: strip.webView.ReadingView
            text: qsTr("Page")
            onClicked: strip.webView.LeaveReadingView()
        }
        ActionButton {
            objectName: "btnBack"
            glyph: "arrow-left"
            showLabel: false
            visible: strip.webView.CanGoBack && !strip.webView.ReadingView
            text: qsTr("Back")
            onClicked: strip.webView.GoBack()
        }
        ActionButton {
            objectName: "btnForward"
            glyph: "arrow-right"
            showLabel: false
            visible: strip.webView.CanGoForward && !strip.webView.ReadingView
            text: qsTr("Forward")
            onClicked: strip.webView.GoForward()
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

    FittedMenu {
        id: flyoutMenu
        objectName: "flyoutMenu"
        IconMenuItem {
            objectName: "btnJavaScript"
            glyph: "language-javascript"
            text: strip.webView.IsJavaScriptEnabled ? qsTr("Turn scripts off") : qsTr("Turn scripts on")
            onTriggered: {
                strip.webView.IsJavaScriptEnabled = !strip.webView.IsJavaScriptEnabled
                strip.webView.Reload()
            }
        }
        IconMenuItem {
            objectName: "btnReadingView"
            glyph: "file-document"
            text: strip.webView.ReadingView ? qsTr("Back to the page") : strip.webView.NoArticle ? qsTr("No article on this page") : qsTr("Reading view") // own text
            enabled: strip.webView.ReadingView || (!strip.webView.NoArticle && !strip.webView.Extracting)
            onTriggered: strip.webView.btnReadingView_Click()
        }
    }
}
