import QtQuick
import QtQuick.Controls

// A bound value (the run) followed by a fixed word, as the cards' counters show them.
Row {
    id: counter
    property alias run: value
    property string suffix
    property bool wordShown: true
    // The width with the word, shown or not.
    readonly property real fullWidth: value.implicitWidth + (word.item ? word.implicitWidth : 0)
    Label { id: value; textFormat: Text.PlainText }
    // No word, no label: a card's score has none.
    Loader {
        id: word
        active: counter.suffix !== ""
        visible: active && counter.wordShown
        // The component is made in the loader's context (a bound one cannot go through a Loader
        // in Qt 6.4): the linter cannot follow the outer names it uses.
        // qmllint disable unqualified
        sourceComponent: Label { textFormat: Text.PlainText; opacity: 0.7; text: counter.suffix }
        // qmllint enable unqualified
    }
}
