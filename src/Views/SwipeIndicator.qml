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
    Icon {
        anchors.centerIn: parent
        name: indicator.glyph
        size: 24
    }
}
