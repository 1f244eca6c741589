import QtQuick
import Brindlecap.CustomControls

// A comment row's edit and delete, for the commenter's own comments.
Row {
    id: buttons
    signal editClicked()
    signal deleteClicked()
    RowButton {
        objectName: "btnEditComment"
        glyph: "pencil"
        text: qsTr("edit")
        onClicked: buttons.editClicked()
    }
    RowButton {
        objectName: "btnDeleteComment"
        glyph: "delete"
        text: qsTr("delete")
        onClicked: buttons.deleteClicked()
    }
}
