import QtQuick
import QtQuick.Controls.Material
import Brindlecap.CustomControls

// One glyph of the app's icon set, by its name in the set; in the text colour unless told.
Text {
    id: icon
    property string name
    property real size: 20
    text: IconSet.glyph(icon.name)
    font.family: IconSet.family
    font.pixelSize: icon.size
    textFormat: Text.PlainText
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    color: Material.foreground
    Accessible.ignored: true
}
