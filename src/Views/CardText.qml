import QtQuick
import QtQuick.Controls

// A bound value (the run) followed by a fixed word, as the cards' counters show them.
Row {
    property alias run: value
    property alias suffix: word.text
    property alias wordShown: word.visible
    // The width with the word, shown or not.
    readonly property real fullWidth: value.implicitWidth + word.implicitWidth
    Label { id: value; textFormat: Text.PlainText }
    Label { id: word; textFormat: Text.PlainText; opacity: 0.7 }
}
