import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brindlecap.CustomControls
import Brindlecap.Markdown
import Brindlecap.Views.AccountPanels
import Brindlecap.Platform

// What changed in this version, in the service's markdown.
UpdateNotesPanelBase {
    id: panel
    objectName: "UpdateNotesPanel"

    Pane {
        anchors.fill: parent
        // The theme's own background, so its text colours stay readable.
        padding: 0

        ReadableColumn {
            objectName: "gridUpdateNotes"
            margin: 24
            spacing: 12

            Label {
                objectName: "header"
                textFormat: Text.PlainText
                text: "What's new"
                font.pixelSize: Math.round(28 * TextSize.scale)
            }
            MarkdownTextBlock {
                objectName: "tbMarkdown"
                Layout.fillWidth: true
                Layout.preferredHeight: implicitHeight
                Component.onCompleted: markdown = panel.Notes
            }
            Item {
                Layout.fillHeight: true
            }
        }
    }
}
