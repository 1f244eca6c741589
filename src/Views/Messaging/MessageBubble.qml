import QtQuick
import QtQuick.Controls
import Brindlecap.Markdown
import Brindlecap.Converters
import Brindlecap.Views.Messaging

// One message as a bubble; the user's own sit on the right in the accent colour.
MessageBubbleBase {
    id: root
    property bool ownMessage: false
    rootPanel: rootPanel
    tbContent: tbContent
    implicitHeight: rootPanel.implicitHeight

    TextMetrics {
        id: metrics
        font: tbAuthor.font
        text: root.message.MessageContent.split("\n").reduce((a, b) => a.length >= b.length ? a : b, "")
    }

    Item {
        id: rootPanel
        objectName: "rootPanel"
        width: root.width
        implicitHeight: panelContent.height + 8

        Rectangle {
            id: panelContent
            objectName: "panelContent"
            readonly property real maxWidth: root.contentMaxWidth
            // As wide as the longest of the text's lines and the header, up to the root's four fifths.
            width: Math.min(Math.max(metrics.advanceWidth, tbAuthor.implicitWidth + tbTime.implicitWidth + 8) + 16, maxWidth)
            height: column.implicitHeight + 12
            x: root.ownMessage ? rootPanel.width - width - 8 : 8
            y: 4
            radius: 8
            // A tint of the accent, not the accent itself: the theme's text stays readable on it
            // whatever accent the user picked.
            color: root.ownMessage ? Qt.rgba(Converters.MainColor.r, Converters.MainColor.g, Converters.MainColor.b, 0.3)
                                   : Qt.rgba(0.5, 0.5, 0.5, 0.3)

            Column {
                id: column
                x: 8
                y: 6
                width: panelContent.width - 16
                spacing: 2
                Row {
                    spacing: 8
                    Label {
                        id: tbAuthor
                        objectName: "tbAuthor"
                        textFormat: Text.PlainText
                        text: root.message.Author
                        font.bold: true
                    }
                    Label {
                        id: tbTime
                        objectName: "tbTime"
                        textFormat: Text.PlainText
                        text: Converters.UnixTimeConverter(root.message.Time)
                        opacity: 0.7
                    }
                }
                MarkdownTextBlock {
                    id: tbContent
                    objectName: "tbContent"
                    width: column.width
                    markdown: root.message.MessageContent
                }
            }
        }
    }
}
