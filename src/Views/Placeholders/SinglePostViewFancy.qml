import QtQuick
import QtQuick.Controls

// Stand-in until the real control lands: shows its name.
Item {
    objectName: "SinglePostViewFancy"

    Label {
        textFormat: Text.PlainText
        anchors.centerIn: parent
        text: "SinglePostViewFancy"
        opacity: 0.6
    }
}
