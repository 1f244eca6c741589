import QtQuick
import Brindlecap.Platform

// The split view in overlay mode: the content fills it, the pane lies over one edge and is moved
// out of sight by its offset (PaneRoot's Translate) while closed. A tap beside the open pane asks
// to close it.
SplitViewBase {
    id: root
    property bool paneOnRight: false
    property real openPaneLength: 320
    default property alias content: contentHost.data
    property alias pane: paneRoot.data
    clip: true

    Item {
        id: contentHost
        anchors.fill: parent
    }

    MouseArea {
        objectName: "lightDismiss"
        anchors.fill: parent
        enabled: root.IsPaneOpen && !root.IsPaneClosing
        visible: enabled
        onClicked: root.RequestClosePane()
    }

    Item {
        id: paneRoot
        objectName: "PaneRoot"
        width: root.openPaneLength
        height: root.height
        x: root.paneOnRight ? root.width - width : 0
        enabled: !root.IsPaneClosing
        visible: Math.abs(paneOffset.x) < root.openPaneLength - 0.5
        transform: Translate {
            id: paneOffset
            x: root.paneOnRight ? root.openPaneLength : -root.openPaneLength
        }
    }
}
