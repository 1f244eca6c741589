import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brindlecap.Markdown

// What changed in this version, in the service's markdown.
Item {
    id: panel
    objectName: "UpdateNotesPanel"

    // One list item, as the notes of every version are.
    readonly property string notes: "- Links handed over by the browser extension open again.\r\n"

    Rectangle {
        anchors.fill: parent
        color: palette.window

        ColumnLayout {
            objectName: "gridUpdateNotes"
            anchors.fill: parent
            anchors.margins: 24
            spacing: 12

            Label {
                objectName: "header"
                text: "What's new"
                font.pixelSize: 28
            }
            MarkdownTextBlock {
                objectName: "tbMarkdown"
                Layout.fillWidth: true
                Layout.preferredHeight: implicitHeight
                Component.onCompleted: markdown = panel.notes
            }
            Item {
                Layout.fillHeight: true
            }
        }
    }
}
