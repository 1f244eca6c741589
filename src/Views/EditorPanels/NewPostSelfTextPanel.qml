import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brindlecap.CustomControls
import Brindlecap.Views.EditorPanels
import Brindlecap.Platform

// A new text post, written in markdown.
NewPostPanelBase {
    id: root
    isLinkPost: false
    editor: editor
    txtTitle: txtTitle
    txtSubReddit: subRedditLine.field
    cbSendReplies: subRedditLine.sendReplies

    Pane {
        objectName: "gridSubmitPost"
        anchors.fill: parent

        ReadableColumn {
            spacing: 8

            Label {
                objectName: "header"
                textFormat: Text.PlainText
                text: qsTr("New text post")
                font.pixelSize: Math.round(22 * TextSize.scale)
            }
            TextField {
                id: txtTitle
                objectName: "txtTitle"
                Layout.fillWidth: true
                placeholderText: qsTr("Title")
            }
            MarkdownEditor {
                id: editor
                Layout.fillWidth: true
                Layout.fillHeight: true
            }
            SubRedditLine {
                id: subRedditLine
                Layout.fillWidth: true
            }
            PanelButtons {
                Layout.fillWidth: true
                panel: root
                onSubmitClicked: root.btnSubmit_Click()
            }
        }
    }
}
