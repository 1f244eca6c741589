import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Brindlecap.CustomControls

// A tab of a page's tab bar that tells a screen reader which tab is the current one. A PageTabBar
// sets its width, padding, wrapping and text scale from the widths of its words measured here.
TabButton {
    id: control
    // Set by a PageTabBar: words on two lines at their spaces, text smaller by this factor.
    property bool wrap: false
    property real textScale: 1

    readonly property string shownText: control.font.capitalization === Font.AllUppercase ? control.text.toUpperCase() : control.text
    // The words on one line, and the widest word, in the tab's own font: neither depends on the
    // tab's width, so the bar can size the tabs from them.
    readonly property real wholeWidth: Math.ceil(whole.advanceWidth)
    readonly property real wordWidth: {
        const font = metrics.font // read so the width follows a change of font
        let widest = 0
        for (const word of control.shownText.split(/\s+/))
            widest = Math.max(widest, metrics.advanceWidth(word))
        return font ? Math.ceil(widest) : 0
    }

    function scaledFont() {
        const f = control.font
        const size = f.pixelSize > 0 ? { pixelSize: Math.max(1, Math.floor(f.pixelSize * control.textScale)) }
                                     : { pointSize: Math.max(1, f.pointSize * control.textScale) }
        return Qt.font(Object.assign({ family: f.family, weight: f.weight, capitalization: f.capitalization,
                                       letterSpacing: f.letterSpacing }, size))
    }

    Accessible.checkable: true
    Accessible.checked: checked

    TextMetrics {
        id: whole
        font: control.font
        text: control.shownText
    }
    FontMetrics {
        id: metrics
        font: control.font
    }

    // A Text, not a Label: a Label takes its own style's font for what the tab's font leaves as
    // the default, and lost the tabs' capitals.
    contentItem: Text {
        textFormat: Text.PlainText
        text: control.text
        font: control.textScale < 1 ? control.scaledFont() : control.font
        wrapMode: control.wrap ? Text.WordWrap : Text.NoWrap
        elide: Text.ElideRight
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        // The accent may be any colour the user picks: a shade of it that reads on the bar.
        color: !control.enabled ? control.Material.hintTextColor
            : control.down || control.checked ? ThemeRoles.readable(control.Material.accentColor, control.Material.backgroundColor)
            : control.Material.foreground
    }
}
