import QtQuick
import Brindlecap.CustomControls

// A scroll viewer that zooms its content: changeView moves to an offset at a zoom factor, the
// offsets clamped to what the content allows at that factor.
Flickable {
    id: root
    property real zoomFactor: 1.0
    // How much larger than shown a zoomed picture inside is decoded: in steps, so that a zoom
    // reloads it at most twice.
    readonly property int decodeScale: zoomFactor > 2.0 ? 4 : (zoomFactor > 1.0 ? 2 : 1)
    default property alias content: zoomed.data
    signal doubleTapped(real x, real y)
    // One tap that no second one followed within the double-tap time.
    signal tapped()

    clip: true
    contentWidth: width * zoomFactor
    contentHeight: height * zoomFactor
    boundsBehavior: Flickable.StopAtBounds
    interactive: zoomFactor > 1.0

    function changeView(x, y, zoom) {
        zoomFactor = zoom
        contentX = Math.max(0, Math.min(x, contentWidth - width))
        contentY = Math.max(0, Math.min(y, contentHeight - height))
    }

    Item {
        id: zoomed
        width: root.width
        height: root.height
        scale: root.zoomFactor
        transformOrigin: Item.TopLeft
    }

    Timer {
        id: singleTap
        interval: DoubleTapZoom.doubleTapInterval
        onTriggered: root.tapped()
    }

    TapHandler {
        acceptedButtons: Qt.LeftButton
        onSingleTapped: singleTap.restart()
        onDoubleTapped: function(eventPoint) {
            singleTap.stop()
            root.doubleTapped(eventPoint.position.x, eventPoint.position.y)
        }
    }
}
