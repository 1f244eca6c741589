pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T

// A button's menu, made the first time it opens. The button names it from the start, so it reads
// as a menu button and as expanded while the menu shows; the entries, background and shadow that
// most starts never show wait until someone asks for them. Other popups shown only on demand (a
// context menu, a dialog) wait the same way.
QtObject {
    id: lazy
    // The button (or item) the menu belongs to: its parent, whose style it takes.
    property Item host: null
    default property Component content
    property T.Popup made: null
    readonly property bool visible: lazy.made ? lazy.made.visible : false
    readonly property bool opened: lazy.made ? lazy.made.opened : false

    // The menu, made now if it was not yet.
    function make() {
        if (!lazy.made)
            lazy.made = lazy.content.createObject(lazy.host)
        return lazy.made
    }
}
