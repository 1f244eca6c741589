import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Brindlecap.Platform
import Brindlecap.Core

// The app's one window. Its content is the root ThemeAwareFrame, in which App shows the main page.
ApplicationWindow {
    id: window
    objectName: "appWindow"
    width: 1100
    height: 760
    minimumWidth: 360
    minimumHeight: 480
    visible: false

    // The frame's requested theme wins once a switch happened; before that the process theme.
    readonly property int effectiveTheme: frame.RequestedTheme !== ElementTheme.Default
                                          ? frame.RequestedTheme : AppResources.RequestedTheme

    Material.theme: effectiveTheme === ElementTheme.Dark ? Material.Dark : Material.Light
    Material.accent: AppResources.SystemAccentColor
    color: Material.backgroundColor
    // The controls' text at the desktop's size; the views scale their own sizes alike.
    font.pixelSize: Math.round(14 * TextSize.scale)

    ThemeAwareFrame {
        id: frame
        objectName: "rootFrame"
        anchors.fill: parent
    }

    // Above the content and its popups.
    FocusRing {
        parent: window.contentItem.parent
        z: 2000000
    }

    // The tile's tray icon, only while the tile holds something and the desktop has a tray.
    Loader {
        active: LiveTile.count > 0 && TrayHost.available
        source: "qrc:/Brindlecap/Platform/TrayIcon.qml"
        onLoaded: item.window = window
    }

    // The dialog and file-picker layers load when first needed, by address: naming their types
    // here would load the types of their controls before the first frame. They load after the
    // insertion that asks for them: a list made during that signal is handed the same row again,
    // and its extra dialog stays on screen after the answer.
    Loader {
        id: dialogLayer
        function load() {
            if (status === Loader.Null)
                setSource("qrc:/Brindlecap/Platform/DialogLayer.qml", { overlay: window.Overlay.overlay })
        }
        Component.onCompleted: if (DialogHost.openDialogs.rowCount() > 0) load()
        Connections {
            target: DialogHost.openDialogs
            function onRowsInserted() { dialogLayerLater.start() }
        }
        Timer {
            id: dialogLayerLater
            interval: 0
            onTriggered: dialogLayer.load()
        }
    }
    Loader {
        id: shareLayer
        function load() {
            if (status === Loader.Null)
                setSource("qrc:/Brindlecap/Platform/ShareLayer.qml", { overlay: window.Overlay.overlay })
        }
        Connections {
            target: DataTransferManager.openSheets
            function onRowsInserted() { shareLayerLater.start() }
        }
        Timer {
            id: shareLayerLater
            interval: 0
            onTriggered: shareLayer.load()
        }
    }
    Loader {
        id: filePickerLayer
        function load() {
            if (status === Loader.Null)
                setSource("qrc:/Brindlecap/Platform/FilePickerLayer.qml", { window: window })
        }
        Component.onCompleted: if (FilePicker.openPickers.rowCount() > 0) load()
        Connections {
            target: FilePicker.openPickers
            function onRowsInserted() { filePickerLayerLater.start() }
        }
        Timer {
            id: filePickerLayerLater
            interval: 0
            onTriggered: filePickerLayer.load()
        }
    }
}
