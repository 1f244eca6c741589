import QtQuick
import QtQuick.Controls

// A bound value (the run) followed by a fixed word, as the cards' counters show them.
Row {
    property alias run: value
    property alias suffix: word.text
    Label { id: value; textFormat: Text.PlainText }
    Label { id: word; textFormat: Text.PlainText; opacity: 0.7 }
}
