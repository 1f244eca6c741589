import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Brindlecap.CustomControls

// A page's tab bar of PageTabButtons that never scrolls and never cuts a word: equal tabs while
// every tab's words fit an equal share; narrower, each tab as wide as its words with the rest
// shared out, then with less padding, then with the words on two lines, and only then smaller.
// The widths come from the words' measured widths and the bar's room, never from the tabs' own
// sizes, so nothing here loops back on itself.
TabBar {
    id: bar

    readonly property var fit: bar.fitTabs(bar.availableWidth)

    // The style's own list of tabs, its line under the picked tab in a shade of the accent that
    // shows on the bar, as the picked tab's words are: the raw accent read faintly in the dark theme.
    contentItem: ListView {
        model: bar.contentModel
        currentIndex: bar.currentIndex
        spacing: bar.spacing
        orientation: ListView.Horizontal
        boundsBehavior: Flickable.StopAtBounds
        flickableDirection: Flickable.AutoFlickIfNeeded
        snapMode: ListView.SnapToItem
        highlightMoveDuration: 250
        highlightResizeDuration: 0
        highlightFollowsCurrentItem: true
        highlightRangeMode: ListView.ApplyRange
        preferredHighlightBegin: 48
        preferredHighlightEnd: width - 48
        // The linter does not follow `bar` into the highlight, a component the list makes.
        // qmllint disable unqualified
        highlight: Item {
            z: 2
            Rectangle {
                objectName: "tabLine"
                height: 2
                width: parent.width
                y: bar.position === TabBar.Footer ? 0 : parent.height - height
                color: ThemeRoles.readableIcon(bar.Material.accentColor, bar.Material.backgroundColor)
            }
        }
        // qmllint enable unqualified
    }

    function tabs() {
        const result = []
        for (let i = 0; i < bar.count; ++i) {
            const tab = bar.itemAt(i)
            if (tab && tab.wholeWidth !== undefined)
                result.push(tab)
        }
        return result
    }

    function fitTabs(width) {
        const all = tabs()
        const n = all.length
        if (n === 0 || width <= 0)
            return { widths: [], padding: 12, wrap: false, scale: 1 }
        const room = width - bar.spacing * (n - 1)
        const sum = values => values.reduce((a, b) => a + b, 0)
        // Each tab its needed width and an equal part of what is left; a pixel in hand for rounding.
        const share = (needed, padding, wrap, scale) => {
            const spare = Math.max(0, room - sum(needed)) / n
            return { widths: needed.map(w => Math.floor(w + spare)), padding: padding, wrap: wrap, scale: scale }
        }
        const whole = all.map(t => t.wholeWidth + 1)
        if (Math.max(...whole) + 24 <= Math.floor(room / n))
            return share(whole.map(() => Math.floor(room / n)), 12, false, 1)
        for (const padding of [12, 8, 4]) {
            const needed = whole.map(w => w + 2 * padding)
            if (sum(needed) <= room)
                return share(needed, padding, false, 1)
        }
        const words = all.map(t => t.wordWidth + 1)
        const needed = words.map(w => w + 8)
        if (sum(needed) <= room)
            return share(needed, 4, true, 1)
        const scale = Math.max(0.5, (room - 8 * n) / sum(words) * 0.97)
        return share(words.map(w => Math.ceil(w * scale) + 8), 4, true, scale)
    }

    function apply() {
        const all = tabs()
        if (all.length !== bar.fit.widths.length)
            return
        for (let i = 0; i < all.length; ++i) {
            const tab = all[i]
            tab.leftPadding = bar.fit.padding
            tab.rightPadding = bar.fit.padding
            tab.wrap = bar.fit.wrap
            tab.textScale = bar.fit.scale
            tab.width = bar.fit.widths[i]
        }
    }

    // Applied after the change that moved the fit: the tabs' new sizes change the bar's implicit
    // width, which must not be recomputed inside the binding that changed it.
    onFitChanged: later.restart()
    Component.onCompleted: bar.apply()
    Timer {
        id: later
        interval: 0
        onTriggered: bar.apply()
    }
}
