import QtQuick
import QtQuick.Controls

// Stand-in until the real control lands: shows its name.
Item {
    objectName: "SinglePostViewSwipeComments"

    Label {
        textFormat: Text.PlainText
        anchors.centerIn: parent
        text: "SinglePostViewSwipeComments"
        opacity: 0.6
    }
}
