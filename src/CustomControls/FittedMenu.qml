import QtQuick
import QtQuick.Controls

// A menu as wide as its widest entry at the text size shown: the style's menu keeps one width
// whatever its entries say, and larger text cut their words short.
Menu {
    id: menu
    width: {
        let widest = implicitWidth
        for (let i = 0; i < count; ++i) {
            const entry = itemAt(i)
            if (entry && entry.visible)
                widest = Math.max(widest, Math.ceil(entry.implicitWidth) + leftPadding + rightPadding)
        }
        return widest
    }
}
