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

        // One line of tools: the formatting tools that don't fit it, on a narrow window, are in
        // the "More" menu at its end; the picture button stays on the line.
        Item {
            id: tools
            objectName: "editorTools"
            Layout.fillWidth: true
            implicitHeight: strip.implicitHeight

            readonly property real toolWidth: 40
            readonly property int formatCount: 8
            // How many formatting tools the line holds beside the picture button (and the "More"
            // button when some are left over); fixed widths, so nothing here depends on itself.
            readonly property int formatsShown: {
                const room = tools.width - tools.toolWidth
                if (tools.formatCount * tools.toolWidth <= room)
                    return tools.formatCount
                return Math.max(0, Math.floor((room - tools.toolWidth) / tools.toolWidth))
            }
            // The formatting tools left off the line, in line order.
            readonly property var leftOver: {
                const result = []
                for (let i = 0; i < strip.children.length; ++i) {
                    const child = strip.children[i]
                    if (child.order !== undefined && child.order >= tools.formatsShown)
                        result.push(child)
                }
                return result
            }
            // The tool picked in the menu runs once the menu has closed, so the box gets its focus
            // back after the menu gave it away.
            property ToolButtonFor pending: null

            // Tab reaches them; a click leaves the focus and the selection in the box.
            component ToolButtonFor: Button {
                id: tool
                property string label
                property string glyph
                // A formatting tool's place on the line, -1 for the others.
                property int order: -1
                visible: order < tools.formatsShown
                flat: true
                focusPolicy: Qt.TabFocus
                implicitWidth: tools.toolWidth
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

            Row {
                id: strip
                ToolButtonFor { order: 0; objectName: "btnBold"; glyph: "format-bold"; label: qsTr("Bold (Ctrl+B)"); onClicked: root.btnBold_Click() }
                ToolButtonFor { order: 1; objectName: "btnItalics"; glyph: "format-italic"; label: qsTr("Italics (Ctrl+I)"); onClicked: root.btnItalics_Click() }
                ToolButtonFor { order: 2; objectName: "btnQuote"; glyph: "format-quote"; label: qsTr("Quote"); onClicked: root.btnQuote_Click() }
                ToolButtonFor { order: 3; objectName: "btnLink"; glyph: "link-variant"; label: qsTr("Link (Ctrl+K)"); onClicked: root.btnLink_Click() }
                ToolButtonFor { order: 4; objectName: "btnSuperscript"; glyph: "format-superscript"; label: qsTr("Superscript"); onClicked: root.btnSuperscript_Click() }
                ToolButtonFor { order: 5; objectName: "btnList"; glyph: "format-list-bulleted"; label: qsTr("Bulleted list"); onClicked: root.btnList_Click() }
                ToolButtonFor { order: 6; objectName: "btnNumberedList"; glyph: "format-list-numbers"; label: qsTr("Numbered list"); onClicked: root.btnNumberedList_Click() }
                ToolButtonFor { order: 7; objectName: "btnCodeBlock"; glyph: "code-tags"; label: qsTr("Code block"); onClicked: root.btnCodeBlock_Click() }
                ToolButtonFor {
                    id: upload
                    objectName: "btnUpload"
                    glyph: "image"
                    label: qsTr("Upload a picture")
                    onClicked: uploader.start()
                    BusyIndicator {
                        objectName: "imageUploadingProgressRing"
                        anchors.centerIn: parent
                        running: uploader.uploading
                        visible: running
                        implicitWidth: 36
                        implicitHeight: 36
                    }
                }
                ToolButtonFor {
                    id: more
                    objectName: "btnMoreTools"
                    glyph: "dots-horizontal"
                    label: qsTr("More")
                    visible: tools.formatsShown < tools.formatCount
                    // Read out as a menu button, expanded while the menu shows.
                    property QtObject menu: moreTools
                    onClicked: moreTools.popup(more, 0, more.height)
                    FittedMenu {
                        id: moreTools
                        objectName: "moreToolsMenu"
                        onClosed: {
                            const tool = tools.pending
                            tools.pending = null
                            if (tool)
                                tool.clicked()
                        }
                        Repeater {
                            model: tools.leftOver
                            delegate: IconMenuItem {
                                required property ToolButtonFor modelData
                                objectName: modelData.objectName + "_overflow"
                                glyph: modelData.glyph
                                text: modelData.label // own text: the tool's words
                                onTriggered: tools.pending = modelData
                            }
                        }
                    }
                }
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
                // The selection the tools format outlasts the tools' menu taking the focus.
                persistentSelection: true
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
