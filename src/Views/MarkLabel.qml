import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// A mark in words beside a post or comment (edited, new, NSFW and the like), made only while it
// shows: most rows and cards go without most marks. Set `active` to when it shows.
Loader {
    id: mark
    // The label's name, for the views' tests.
    property string name
    property string text
    property color color: mark.Material.foreground
    property bool bold: false
    property bool italic: false
    visible: active

    // The component is made in the loader's context (a bound one cannot go through a Loader
    // in Qt 6.4): the linter cannot follow the outer names it uses.
    // qmllint disable unqualified
    sourceComponent: Label {
        objectName: mark.name
        textFormat: Text.PlainText
        text: mark.text
        color: mark.color
        font.bold: mark.bold
        font.italic: mark.italic
    }
    // qmllint enable unqualified
}
