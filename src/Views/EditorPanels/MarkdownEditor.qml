pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Controls.Material
import Brindlecap.CustomControls
import Brindlecap.Views.EditorPanels
import Brindlecap.Markdown

// The markdown box with its toolbar, picture upload and live preview, shared by the four panels
// that write markdown.
MarkdownEditorBase {
    id: root
    txtBody: txtBody
    implicitHeight: column.implicitHeight

    ColumnLayout {
        id: column
        anchors.fill: parent
        spacing: 6

        Flow {
            Layout.fillWidth: true
            spacing: 4

            // Tab reaches them; a click leaves the focus and the selection in the box.
            component ToolButtonFor: Button {
                id: tool
                property string label
                property string glyph
                flat: true
                focusPolicy: Qt.TabFocus
                implicitWidth: 40
                contentItem: Icon {
                    name: tool.glyph
                    size: 20
                    color: tool.enabled ? tool.Material.foreground : tool.Material.hintTextColor
                }
                Accessible.name: label
                ToolTip.text: label // own text
                ToolTip.visible: hovered || visualFocus
                ToolTip.delay: 600
            }
            ToolButtonFor { objectName: "btnBold"; glyph: "format-bold"; label: qsTr("Bold (Ctrl+B)"); onClicked: root.btnBold_Click() }
            ToolButtonFor { objectName: "btnItalics"; glyph: "format-italic"; label: qsTr("Italics (Ctrl+I)"); onClicked: root.btnItalics_Click() }
            ToolButtonFor { objectName: "btnQuote"; glyph: "format-quote"; label: qsTr("Quote"); onClicked: root.btnQuote_Click() }
            ToolButtonFor { objectName: "btnLink"; glyph: "link-variant"; label: qsTr("Link (Ctrl+K)"); onClicked: root.btnLink_Click() }
            ToolButtonFor { objectName: "btnSuperscript"; glyph: "format-superscript"; label: qsTr("Superscript"); onClicked: root.btnSuperscript_Click() }
            ToolButtonFor { objectName: "btnList"; glyph: "format-list-bulleted"; label: qsTr("Bulleted list"); onClicked: root.btnList_Click() }
            ToolButtonFor { objectName: "btnNumberedList"; glyph: "format-list-numbers"; label: qsTr("Numbered list"); onClicked: root.btnNumberedList_Click() }
            ToolButtonFor { objectName: "btnCodeBlock"; glyph: "code-tags"; label: qsTr("Code block"); onClicked: root.btnCodeBlock_Click() }
            ToolButtonFor { objectName: "btnUpload"; glyph: "image"; label: qsTr("Upload a picture"); onClicked: uploader.start() }
            BusyIndicator {
                objectName: "imageUploadingProgressRing"
                running: uploader.uploading
                visible: running
                implicitWidth: 32
                implicitHeight: 32
            }
        }

        ScrollView {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumHeight: 120

            TextArea {
                id: txtBody
                objectName: "txtBody"
                wrapMode: TextEdit.Wrap
                selectByMouse: true
                placeholderText: qsTr("Write in markdown")
                onTextChanged: root.txtBody_TextChanged()
            }
        }

        Label {
            textFormat: Text.PlainText
            text: qsTr("Preview")
            opacity: 0.6
        }

        ScrollView {
            id: mdScrollViewer
            objectName: "mdScrollViewer"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumHeight: 80
            contentWidth: availableWidth
            clip: true

            MarkdownTextBlock {
                objectName: "txtMarkdown"
                width: mdScrollViewer.availableWidth
                markdown: root.bodyText
            }
        }
    }

    PictureUploader {
        id: uploader
        onUploaded: link => root.appendLink(link)
    }
}
