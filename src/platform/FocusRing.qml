import QtQuick
import QtQuick.Controls.Material
import Brindlecap.Platform

// Two lines around the focused item: the text colour outside and the background inside, so the
// ring stands out from the item and from what lies around it in either theme.
FocusRingBase {
    id: ring
    objectName: "focusRing"

    Rectangle {
        objectName: "focusRingOuter"
        anchors.fill: parent
        anchors.margins: -3
        radius: 4
        color: "transparent"
        border.width: 2
        border.color: ring.Material.foreground

        Rectangle {
            objectName: "focusRingInner"
            anchors.fill: parent
            anchors.margins: 2
            radius: 2
            color: "transparent"
            border.width: 1
            border.color: ring.Material.background
        }
    }
}
