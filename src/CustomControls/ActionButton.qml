import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Brindlecap.CustomControls
import Brindlecap.Platform

// A command standing on its own, a form's action or a button over content: a raised button with
// its icon before its words, or the icon alone with the words in the tooltip. The words are its
// accessible name either way.
Button {
    id: control
    property string glyph
    property bool showLabel: true
    // The menu the button opens, if any (see IconButton).
    property QtObject menu: null
    // On the accent's face when highlighted: white or black, whichever reads on it.
    readonly property color glyphColor: !control.enabled ? control.Material.hintTextColor
        : control.highlighted && !control.flat ? ThemeRoles.onColor(control.Material.accentColor) : control.Material.foreground

    font.capitalization: Font.MixedCase
    font.pixelSize: Math.round(14 * TextSize.scale)
    leftPadding: control.showLabel ? 12 : 8
    rightPadding: control.showLabel ? 16 : 8
    implicitWidth: Math.max(control.showLabel ? 64 : 44, contentItem.implicitWidth + leftPadding + rightPadding)

    contentItem: Row {
        spacing: 8
        Icon {
            name: control.glyph
            size: 20
            color: control.glyphColor
            anchors.verticalCenter: parent.verticalCenter
        }
        Label {
            textFormat: Text.PlainText
            visible: control.showLabel && control.text !== ""
            text: control.text
            font: control.font
            color: control.glyphColor
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    ToolTip.text: control.text // own text: the command's words
    ToolTip.visible: control.hovered && control.text !== ""
    ToolTip.delay: 600
    Accessible.name: control.text
}
