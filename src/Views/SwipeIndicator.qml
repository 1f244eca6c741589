import QtQuick
import QtQuick.Controls

// One side's vote indicator behind a swiped card or row; its background is coloured by the code.
Item {
    id: indicator
    property alias background: bg
    property string glyph
    width: 50
    visible: false

    Rectangle {
        id: bg
        anchors.fill: parent
        color: "transparent"
    }
    Label {
        textFormat: Text.PlainText
        anchors.centerIn: parent
        text: indicator.glyph
        font.pixelSize: 20
    }
}
