import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brindlecap.CustomControls
import Brindlecap.Views.EditorPanels
import Brindlecap.Platform

// The body of the user's own text post, loaded into the editor.
EditPanelBase {
    id: root
    isComment: false
    editor: editor
    Component.onCompleted: root.UserControl_Loaded()

    Pane {
        objectName: "gridSubmitPost"
        anchors.fill: parent

        ReadableColumn {
            spacing: 8

            Label {
                objectName: "header"
                textFormat: Text.PlainText
                text: qsTr("Edit post")
                font.pixelSize: Math.round(22 * TextSize.scale)
            }
            MarkdownEditor {
                id: editor
                Layout.fillWidth: true
                Layout.fillHeight: true
            }
            PanelButtons {
                Layout.fillWidth: true
                panel: root
                onSubmitClicked: root.btnSubmit_Click()
            }
        }
    }
}
