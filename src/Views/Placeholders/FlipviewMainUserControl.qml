import QtQuick
import QtQuick.Controls

// Stand-in until the real control lands: shows its name.
Item {
    objectName: "FlipviewMainUserControl"

    Label {
        textFormat: Text.PlainText
        anchors.centerIn: parent
        text: "FlipviewMainUserControl"
        opacity: 0.6
    }
}
