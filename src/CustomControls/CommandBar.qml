pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Brindlecap.CustomControls

// A command bar: its IconButtons in a row at the end, as many as the width holds; the rest, and
// those marked secondary, in the "More" menu behind the last button. Leading items (a menu
// button) stay at the start.
ToolBar {
    id: bar
    default property alias commands: row.data
    property alias leading: leadingRow.data
    // The commands that apply but are listed in the overflow menu, in bar order.
    property list<QtObject> overflowCommands
    readonly property alias overflowButton: more
    // A LazyMenu: the "More" menu and its entries are made when it first opens.
    readonly property alias overflowMenu: moreMenu
    // Which edge of the window the bar sits on: its menus open away from that edge.
    property bool atBottom: true

    // A surface of its own, apart from the content, with the theme's text colours on it: the
    // style's default bar is the primary colour, whose text colour did not follow the theme.
    Material.primary: Material.dialogColor
    Material.foreground: Material.theme === Material.Dark ? "#FFFFFF" : "#DE000000"
    background: Rectangle {
        color: bar.Material.dialogColor
        Rectangle {
            y: bar.atBottom ? 0 : parent.height - 1
            width: parent.width
            height: 1
            color: bar.Material.dividerColor
        }
    }

    // Buttons of the row that the bar places.
    function commandButtons() {
        const result = []
        for (let i = 0; i < row.children.length; ++i) {
            const child = row.children[i]
            if (child.shown !== undefined && child.fits !== undefined)
                result.push(child)
        }
        return result
    }

    function relayout() {
        const buttons = commandButtons()
        const room = bar.availableWidth - leadingRow.implicitWidth
        let needed = 0
        let anySecondary = false
        for (const b of buttons) {
            if (!b.shown)
                continue
            if (b.secondary)
                anySecondary = true
            else
                needed += b.implicitWidth
        }
        const withMenu = anySecondary || needed > room
        let used = withMenu ? more.implicitWidth : 0
        let full = false
        const overflow = []
        for (const b of buttons) {
            if (!b.shown || b.secondary) {
                b.fits = !b.secondary
                if (b.shown)
                    overflow.push(b)
                continue
            }
            full = full || used + b.implicitWidth > room
            b.fits = !full
            if (full)
                overflow.push(b)
            else
                used += b.implicitWidth
        }
        bar.overflowCommands = overflow
    }

    // `menu` is a Menu, or a LazyMenu made now.
    function openMenu(lazyOrMenu, button) {
        const menu = typeof lazyOrMenu.make === "function" ? lazyOrMenu.make() : lazyOrMenu
        if (button.visible)
            menu.popup(button, 0, bar.atBottom ? -menu.implicitHeight : button.height)
        else
            menu.popup()
    }

    onAvailableWidthChanged: later.restart()
    // A command that starts or stops applying, or changes its words, places the others again.
    Component.onCompleted: {
        for (const b of commandButtons()) {
            b.shownChanged.connect(later.restart)
            b.secondaryChanged.connect(later.restart)
            b.implicitWidthChanged.connect(later.restart)
        }
        relayout()
    }
    Timer {
        id: later
        interval: 0
        onTriggered: bar.relayout()
    }

    Item {
        anchors.fill: parent
        implicitHeight: Math.max(leadingRow.implicitHeight, row.implicitHeight, more.implicitHeight)

        Row {
            id: leadingRow
            height: parent.height
            // A leading button shown or hidden leaves the commands more or less room.
            onImplicitWidthChanged: later.restart()
        }
        Row {
            id: row
            anchors.right: more.visible ? more.left : parent.right
            height: parent.height
        }
        IconButton {
            id: more
            objectName: "btnMoreCommands"
            anchors.right: parent.right
            height: parent.height
            glyph: "dots-horizontal"
            text: qsTr("More")
            visible: bar.overflowCommands.length > 0
            menu: moreMenu
            onClicked: bar.openMenu(moreMenu, more)
            LazyMenu {
                id: moreMenu
                host: more
                FittedMenu {
                    objectName: "overflowMenu"
                    Repeater {
                        model: bar.overflowCommands
                        delegate: IconMenuItem {
                            required property IconButton modelData
                            // The command goes before its entry when the bar is torn down.
                            objectName: modelData ? modelData.objectName + "_overflow" : ""
                            glyph: modelData ? modelData.glyph : ""
                            text: modelData ? modelData.text : "" // own text: the command's words
                            enabled: modelData ? modelData.enabled : false
                            onTriggered: if (modelData) modelData.clicked()
                        }
                    }
                }
            }
        }
    }
}
