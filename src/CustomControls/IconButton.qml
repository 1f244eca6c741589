import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Brindlecap.CustomControls
import Brindlecap.Platform

// A command as an icon with its words: the label under the icon, or only in the tooltip; the
// words are its accessible name either way. In a CommandBar, `shown` says whether the command
// applies and the bar decides whether it sits in the bar or in the overflow menu.
ToolButton {
    id: control
    property string glyph
    property bool showLabel: true
    property bool shown: true
    // Kept for the overflow menu even when there is room in the bar.
    property bool secondary: false
    // Set by the bar: false while the command is listed in the overflow menu.
    property bool fits: true
    // The menu the button opens: read out as a menu button, expanded while the menu shows.
    property QtObject menu: null
    property color glyphColor: control.enabled ? control.Material.foreground : control.Material.hintTextColor

    visible: control.shown && control.fits && !control.secondary
    font.capitalization: Font.MixedCase
    font.pixelSize: Math.round(11 * TextSize.scale)
    padding: 4
    implicitWidth: Math.max(44, contentItem.implicitWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(40, contentItem.implicitHeight + topPadding + bottomPadding)

    contentItem: Column {
        spacing: 1
        Icon {
            name: control.glyph
            size: 20
            color: control.glyphColor
            anchors.horizontalCenter: parent.horizontalCenter
        }
        Label {
            textFormat: Text.PlainText
            visible: control.showLabel && control.text !== ""
            text: control.text
            font: control.font
            color: control.glyphColor
            anchors.horizontalCenter: parent.horizontalCenter
        }
    }

    ToolTip.text: control.text // own text: the command's words
    ToolTip.visible: control.hovered && control.text !== ""
    ToolTip.delay: 600
    Accessible.name: control.text
}
