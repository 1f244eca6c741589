pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Brindlecap.CustomControls
import QtQuick.Layouts
import Brindlecap.Views.AccountPanels
import Brindlecap.Platform

// The link flair of a post: a choice of the subreddit's, its text editable where it may be.
FlairPanelBase {
    id: panel
    objectName: "FlairPanel"

    Pane {
        anchors.fill: parent
        // The theme's own background, so its text colours stay readable.
        padding: 0

        ReadableColumn {
            id: gridSubmitPost
            objectName: "gridSubmitPost"
            margin: 24
            spacing: 12

            Label {
                objectName: "header"
                textFormat: Text.PlainText
                text: "Set flair"
                font.pixelSize: Math.round(28 * TextSize.scale)
            }
            BusyIndicator {
                objectName: "prLoadingFlair"
                running: panel.LoadingFlair
                visible: running
            }
            ListView {
                id: lstFlair
                objectName: "lstFlair"
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                model: panel.Choices
                currentIndex: panel.SelectedIndex
                delegate: ItemDelegate {
                    id: choice
                    required property var modelData
                    required property int index
                    width: ListView.view.width
                    text: modelData.flair_text
                    contentItem: Label {
                        text: choice.text
                        font: choice.font
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        verticalAlignment: Text.AlignVCenter
                    }
                    highlighted: index === panel.SelectedIndex
                    onClicked: panel.SelectedIndex = index
                }
            }
            TextField {
                objectName: "txtFlair"
                Layout.fillWidth: true
                placeholderText: "Flair text"
                text: panel.FlairText
                readOnly: panel.TextReadOnly
                onTextEdited: panel.FlairText = text
            }
            RowLayout {
                spacing: 8
                ActionButton {
                    objectName: "btnSave"
                    glyph: "check"
                    text: "Save"
                    highlighted: true
                    enabled: !panel.Saving
                    onClicked: panel.Save()
                }
                ActionButton {
                    objectName: "btnCancel"
                    glyph: "close"
                    text: "Cancel"
                    enabled: !panel.Saving
                    onClicked: panel.Cancel()
                }
                BusyIndicator {
                    objectName: "submitPostProgressRing"
                    running: panel.Saving
                    visible: running
                }
            }
        }
    }
}
