import QtQuick
import QtQuick.Controls
import Brindlecap.Core.Models
import Brindlecap.Views

// A subreddit entry of the search results: icon, name and description, the name as tool tip.
SubRedditTitleViewSearchResultBase {
    id: root
    objectName: "SubRedditTitleViewSearchResult"
    implicitHeight: 56

    readonly property SubRedditInfo info: root.SubRedditInfo

    SubRedditEntryLayout {
        id: mainPanel
        objectName: "mainPanel"
        anchors.fill: parent
        info: root.info

        HoverHandler { id: hover }
        ToolTip {
            objectName: "nameToolTip"
            visible: hover.hovered && mainPanel.toolTipText !== ""
            text: mainPanel.toolTipText
            contentItem: Label {
                text: mainPanel.toolTipText
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
            }
        }
        readonly property string toolTipText: root.info ? (root.info.Name ?? "") : ""
    }
}
