import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Controls.Material
import Brindlecap.CustomControls

// A menu entry with its glyph before its words. The words are plain text (device names come from
// other programs) and elide when the menu is held narrower than they are.
MenuItem {
    id: item
    property string glyph
    Accessible.name: item.text
    // A layout asks for its items' own widths, so a menu grows to fit the words; held narrower, the
    // words give up the room.
    contentItem: RowLayout {
        readonly property real indent: item.checkable ? item.indicator.width + 4 : 0
        spacing: 12
        Icon {
            Layout.leftMargin: parent.indent
            name: item.glyph
            visible: item.glyph !== ""
            size: 18
            color: item.enabled ? item.Material.foreground : item.Material.hintTextColor
        }
        Label {
            Layout.fillWidth: true
            Layout.leftMargin: item.glyph !== "" ? 0 : parent.indent
            // Clear of a submenu's arrow.
            Layout.rightMargin: item.subMenu && item.arrow ? item.arrow.width + 4 : 0
            textFormat: Text.PlainText
            text: item.text
            font: item.font
            elide: Text.ElideRight
            color: item.enabled ? item.Material.foreground : item.Material.hintTextColor
        }
    }
}
