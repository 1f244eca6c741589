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
    font.capitalization: Font.MixedCase
    font.pixelSize: Math.round(12 * TextSize.scale)
    leftPadding: 6
    rightPadding: 8
    topPadding: 4
    bottomPadding: 4
    implicitHeight: 32
    contentItem: Row {
        spacing: 4
        Icon {
            name: control.glyph
            size: 16
            color: ThemeRoles.role("secondary", control.Material.theme)
            anchors.verticalCenter: parent.verticalCenter
        }
        Label {
            textFormat: Text.PlainText
            text: control.text
            font: control.font
            color: ThemeRoles.role("secondary", control.Material.theme)
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    Accessible.name: control.text
}
