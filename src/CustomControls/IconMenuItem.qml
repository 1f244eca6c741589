import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Brindlecap.CustomControls

// A menu entry with its glyph before its words.
MenuItem {
    id: item
    property string glyph
    Accessible.name: item.text
    contentItem: Row {
        spacing: 12
        leftPadding: item.checkable ? item.indicator.width + 4 : 0
        Icon {
            name: item.glyph
            visible: item.glyph !== ""
            size: 18
            color: item.enabled ? item.Material.foreground : item.Material.hintTextColor
            anchors.verticalCenter: parent.verticalCenter
        }
        Label {
            textFormat: Text.PlainText
            text: item.text
            font: item.font
            color: item.enabled ? item.Material.foreground : item.Material.hintTextColor
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
