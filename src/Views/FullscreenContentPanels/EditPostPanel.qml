import QtQuick
import QtQuick.Controls
import Brindlecap.Core.Models

// Stands in for the EditPostPanel until its module registers the real one under this name.
Item {
    objectName: "EditPostPanel"
    property TappedLink dataContext: null
    Label {
        textFormat: Text.PlainText
        anchors.centerIn: parent
        color: "white"
        text: "EditPostPanel"
    }
}
