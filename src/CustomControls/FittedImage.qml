import QtQuick
import QtQuick.Window

// A picture fitted inside maxWidth x maxHeight, decoded at the size it is shown (decodeScale times
// larger when zoomed). The item is the box itself: sized from its own implicit size, an image
// whose one side is set reads the other from it, and a fractional box (larger text gives them)
// made the size and the implicit size chase each other. The decode fills the box on one side, so
// the picture drawn is the same.
Image {
    id: root
    property real maxWidth: 0
    property real maxHeight: 0
    property int decodeScale: 1
    // Where the picture is drawn inside the box: what a press on the picture is given to.
    readonly property alias picture: picture
    width: Math.max(0, maxWidth)
    height: Math.max(0, maxHeight)
    fillMode: Image.PreserveAspectFit
    asynchronous: true
    sourceSize.width: Math.ceil(width * Screen.devicePixelRatio * decodeScale)
    sourceSize.height: Math.ceil(height * Screen.devicePixelRatio * decodeScale)

    Item {
        id: picture
        anchors.centerIn: parent
        width: root.paintedWidth
        height: root.paintedHeight
    }
}
