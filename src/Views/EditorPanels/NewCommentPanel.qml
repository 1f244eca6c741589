import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brindlecap.CustomControls
import Brindlecap.Views.EditorPanels
import Brindlecap.Markdown
import Brindlecap.Platform

// A comment on a post or a reply to a comment, under the text it answers.
NewCommentPanelBase {
    id: root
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
                text: qsTr("New comment")
                font.pixelSize: Math.round(22 * TextSize.scale)
            }
            ScrollView {
                id: mdScrollViewerRes
                objectName: "mdScrollViewerRes"
                Layout.fillWidth: true
                Layout.preferredHeight: Math.min(txtTitle.implicitHeight + 8, 160)
                contentWidth: availableWidth
                clip: true

                MarkdownTextBlock {
                    id: txtTitle
                    objectName: "txtTitle"
                    width: mdScrollViewerRes.availableWidth
                    markdown: root.title
                    opacity: 0.8
                }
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
