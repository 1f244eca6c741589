import QtQuick
import Qt.labs.platform as Labs
import Brindlecap.Platform

// The tile in the tray: the first entry as the tooltip, one menu entry per notification.
Labs.SystemTrayIcon {
    id: tray
    property var window: null
    // Only where the desktop has a tray to show it in: without one there is nowhere to put it, and
    // Qt Widgets' stand-in would show it before its icon is set.
    visible: available && LiveTile.count > 0
    tooltip: LiveTile.tooltip
    icon.name: "brindlecap"
    // Where the icon theme has no icon of that name.
    icon.source: "qrc:/Brindlecap/Platform/brindlecap.svg"

    function raiseWindow() {
        window.show()
        window.raise()
        window.requestActivate()
    }

    onActivated: raiseWindow()
    menu: Labs.Menu {
        id: trayMenu
        Instantiator {
            model: LiveTile.entries
            delegate: Labs.MenuItem {
                required property string modelData
                text: modelData
            }
            onObjectAdded: (index, object) => {
                object.triggered.connect(tray.raiseWindow)
                trayMenu.insertItem(index, object)
            }
            onObjectRemoved: (index, object) => trayMenu.removeItem(object)
        }
    }
}
