import QtQuick
import QtQuick.Controls

// A bound value (the run) followed by a fixed word, as the cards' counters show them.
Row {
    property alias run: value
    property alias suffix: word.text
    Label { id: value }
    Label { id: word; opacity: 0.7 }
}
