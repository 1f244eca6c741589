import QtQuick
import Brindlecap.CustomControls

// A comment row's edit and delete, for the commenter's own comments.
Row {
    id: buttons
    signal editClicked()
    signal deleteClicked()
    property bool showLabels: true
    readonly property real fullWidth: edit.fullWidth + remove.fullWidth
    RowButton {
        id: edit
        objectName: "btnEditComment"
        showLabel: buttons.showLabels
        glyph: "pencil"
        text: qsTr("edit")
        onClicked: buttons.editClicked()
    }
    RowButton {
        id: remove
        objectName: "btnDeleteComment"
        showLabel: buttons.showLabels
        glyph: "delete"
        text: qsTr("delete")
        onClicked: buttons.deleteClicked()
    }
}
