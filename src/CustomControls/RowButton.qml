import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Brindlecap.CustomControls
import Brindlecap.Platform

// A small command of a list row: its glyph beside its words.
ToolButton {
    id: control
    property string glyph
    // The menu the button opens, if any (see IconButton).
    property QtObject menu: null
    // Where the row is short of room, the glyph alone: the words stay the tooltip and the name.
    property bool showLabel: true
    // The width with the words, shown or not (the glyph's and the words' own widths).
    readonly property real fullWidth: contentItem ? leftPadding + rightPadding + wordsGap
        + contentItem.children[0].implicitWidth + contentItem.children[1].implicitWidth : implicitWidth
    readonly property real wordsGap: 4
    font.capitalization: Font.MixedCase
    font.pixelSize: Math.round(12 * TextSize.scale)
    leftPadding: 6
    rightPadding: 8
    topPadding: 4
    bottomPadding: 4
    implicitHeight: 32
    // As wide as what it shows: a glyph alone needs no touch-sized face in a row of them.
    implicitWidth: leftPadding + rightPadding + implicitContentWidth
    contentItem: Row {
        spacing: control.wordsGap
        Icon {
            name: control.glyph
            size: 16
            color: ThemeRoles.role("secondary", control.Material.theme)
            anchors.verticalCenter: parent.verticalCenter
        }
        Label {
            visible: control.showLabel
            textFormat: Text.PlainText
            text: control.text
            font: control.font
            color: ThemeRoles.role("secondary", control.Material.theme)
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    Accessible.name: control.text
    ToolTip.visible: !control.showLabel && control.hovered
    ToolTip.text: control.text // own text: the command's words
    ToolTip.delay: 500
}
