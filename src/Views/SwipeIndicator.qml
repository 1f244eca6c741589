import QtQuick
import Brindlecap.CustomControls

// One side's vote indicator behind a swiped card or row; its background is coloured by the code.
Item {
    id: indicator
    property alias background: bg
    // The icon set's name of the glyph.
    property string glyph
    width: 50
    visible: false

    Rectangle {
        id: bg
        anchors.fill: parent
        color: "transparent"
    }
    // The glyph is made at the first swipe that shows it: most cards and rows are never swiped.
    Loader {
        anchors.centerIn: parent
        active: indicator.visible
        // The component is made in the loader's context (a bound one cannot go through a Loader
        // in Qt 6.4): the linter cannot follow the outer names it uses.
        // qmllint disable unqualified
        sourceComponent: Icon {
            name: indicator.glyph
            size: 24
        }
        // qmllint enable unqualified
    }
}
