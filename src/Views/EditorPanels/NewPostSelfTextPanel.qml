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
    txtSubReddit: txtSubReddit
    cbSendReplies: cbSendReplies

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
            RowLayout {
                Layout.fillWidth: true
                Label { textFormat: Text.PlainText; text: "r/" }
                TextField {
                    id: txtSubReddit
                    objectName: "txtSubReddit"
                    Layout.fillWidth: true
                    placeholderText: qsTr("Subreddit")
                }
                Switch {
                    id: cbSendReplies
                    objectName: "cbSendReplies"
                    text: qsTr("Send replies to my inbox")
                    checked: true
                }
            }
            PanelButtons {
                Layout.fillWidth: true
                panel: root
                onSubmitClicked: root.btnSubmit_Click()
            }
        }
    }
}
