import QtQuick
import QtQuick.Controls
import Brindlecap.Core.Models

// Stands in for the UpdateNotesPanel until its module registers the real one under this name.
Item {
    objectName: "UpdateNotesPanel"
    property TappedLink dataContext: null
    Label {
        textFormat: Text.PlainText
        anchors.centerIn: parent
        color: "white"
        text: "UpdateNotesPanel"
    }
}
