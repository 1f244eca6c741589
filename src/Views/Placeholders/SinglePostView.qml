import QtQuick
import QtQuick.Controls

// Stand-in until the real control lands: shows its name.
Item {
    objectName: "SinglePostView"

    Label {
        textFormat: Text.PlainText
        anchors.centerIn: parent
        text: "SinglePostView"
        opacity: 0.6
    }
}
