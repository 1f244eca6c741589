import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Brindlecap.Platform
import Brindlecap.Core

// The app's one window. Its content is the root ThemeAwareFrame that App creates.
ApplicationWindow {
    id: window
    objectName: "appWindow"
    width: 1100
    height: 760
    minimumWidth: 360
    minimumHeight: 480
    visible: false

    property ThemeAwareFrame rootFrame: null
    // The frame's requested theme wins once a switch happened; before that the process theme.
    readonly property int effectiveTheme: rootFrame && rootFrame.RequestedTheme !== ElementTheme.Default
                                          ? rootFrame.RequestedTheme : AppResources.RequestedTheme

    Material.theme: effectiveTheme === ElementTheme.Dark ? Material.Dark : Material.Light
    Material.accent: AppResources.SystemAccentColor
    color: Material.backgroundColor

    DialogLayer {
        overlay: window.Overlay.overlay
    }
    FilePickerLayer {
        window: window
    }
}
