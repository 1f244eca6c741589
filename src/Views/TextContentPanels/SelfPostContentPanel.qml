pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Brindlecap.Markdown
import Brindlecap.Views.TextContentPanels

TextContentPanelBase {
    id: root
    objectName: "SelfPostContentPanel"
    transform: Translate { id: shift }
    Component.onCompleted: entrance.start()
    EntranceAnimation { id: entrance; target: root; shift: shift }

    Flickable {
        id: rootGrid
        objectName: "rootGrid"
        anchors.fill: parent
        contentHeight: text.implicitHeight + 24
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        MarkdownTextBlock {
            id: text
            x: 12
            y: 12
            width: rootGrid.width - 24
            markdown: root.SubRedditPost ? root.SubRedditPost.selfPostText ?? "" : ""
        }
    }
}
