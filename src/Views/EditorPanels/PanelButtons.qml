import QtQuick
import QtQuick.Controls
import Brindlecap.CustomControls
import QtQuick.Layouts
import Brindlecap.Views.EditorPanels

// Submit, Cancel and the ring of a composing panel, all following its busy state.
RowLayout {
    id: row
    property ComposePanelBase panel: null
    signal submitClicked()
    spacing: 8

    Item { Layout.fillWidth: true }
    BusyIndicator {
        objectName: "submitPostProgressRing"
        running: row.panel?.ringRunning ?? false
        visible: running
        implicitWidth: 36
        implicitHeight: 36
    }
    ActionButton {
        objectName: "btnCancel"
        glyph: "close"
        text: qsTr("Cancel")
        enabled: !(row.panel?.sending ?? false)
        onClicked: row.panel?.btnCancel_Click()
    }
    ActionButton {
        objectName: "btnSubmit"
        glyph: "send"
        text: qsTr("Submit")
        enabled: !(row.panel?.sending ?? false)
        onClicked: row.submitClicked()
    }
}
