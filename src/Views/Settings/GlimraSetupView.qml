pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brindlecap.CustomControls
import Brindlecap.Platform
import Brindlecap.Views.Settings

// The companion light link: switch it on, pick the lights to flash, send a test.
PageBase {
    id: page
    objectName: "GlimraSetupView"

    readonly property GlimraSetupViewModel viewModel: GlimraSetupViewModel {}
    // Set while the saved lights are re-selected, so that no selection change is written back.
    property bool reselecting: false
    property var selectedRows: []

    function selectionChanged() {
        if (!page.reselecting)
            page.viewModel.SelectRows(page.selectedRows)
    }
    // The saved lights the companion still reports, selected anew; nothing is written meanwhile.
    function reselect() {
        page.reselecting = true
        page.selectedRows = []
        page.selectedRows = page.viewModel.SavedRows()
        page.reselecting = false
    }
    function toggleRow(row: int) {
        const rows = page.selectedRows.slice()
        const at = rows.indexOf(row)
        if (at >= 0)
            rows.splice(at, 1)
        else
            rows.push(row)
        page.selectedRows = rows
        page.selectionChanged()
    }

    Component.onCompleted: {
        page.viewModel.LoadSavedLightsEvent.connect(page.reselect)
        if (page.viewModel.IsGlimraEnabled)
            page.viewModel.GetLights()
    }


    ReadableColumn {
        margin: 24
        spacing: 12

        Label {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            text: "Light notifications"
            font.pixelSize: Math.round(28 * TextSize.scale)
        }
        Label {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            text: "Flash your lights through the companion light app when new messages arrive."
            opacity: 0.8
        }
        Switch {
            id: isEnabledToggle
            objectName: "IsEnabledToggle"
            text: "Flash lights on new messages"
            checked: page.viewModel.IsGlimraEnabled
            onToggled: page.viewModel.IsGlimraEnabled = checked
        }
        RowLayout {
            spacing: 8
            ActionButton {
                objectName: "btnGetLights"
                glyph: "magnify"
                text: "Find lights"
                onClicked: page.viewModel.GetLights()
            }
            ActionButton {
                objectName: "btnSendTest"
                glyph: "lightbulb"
                text: "Send test"
                onClicked: page.viewModel.SendTest()
            }
            BusyIndicator {
                objectName: "loadingIndicator"
                running: page.viewModel.IsLoading
                visible: running
                Layout.preferredHeight: 32
                Layout.preferredWidth: 32
            }
        }
        ListView {
            id: lightsListView
            objectName: "LightsListView"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: page.viewModel.AllHueLights
            delegate: CheckDelegate {
                id: light
                required property var modelData
                required property int index
                width: ListView.view.width
                text: modelData.Name
                contentItem: Label {
                    text: light.text
                    font: light.font
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    verticalAlignment: Text.AlignVCenter
                }
                checked: page.selectedRows.indexOf(index) >= 0
                onClicked: page.toggleRow(index)
            }
        }
    }
}
