import QtQuick
import QtQuick.Controls
import Brindlecap.Core.Models
import Brindlecap.CustomControls
import Brindlecap.AttachedProperties
import Brindlecap.Views.FullscreenContentPanels

// One picture, full screen: double tap zooms, an upward flick closes.
ImagePanelBase {
    id: root
    readonly property TappedLink link: root.DataContext as TappedLink

    Item {
        id: gridImage
        objectName: "gridImage"
        anchors.fill: parent
        onWidthChanged: root.Grid_SizeChanged(width, height)
        onHeightChanged: root.Grid_SizeChanged(width, height)

        ZoomScrollViewer {
            id: sv
            objectName: "sv"
            anchors.fill: parent
            onDoubleTapped: function(x, y) { DoubleTapZoom.sv_DoubleTapped(sv, x, y) }

            Item {
                id: slide
                width: sv.width
                height: sv.height

                FittedImage {
                    id: img
                    objectName: "img"
                    anchors.centerIn: parent
                    maxWidth: root.ImageMaxWidth
                    maxHeight: root.ImageMaxHeight
                    // Once shown; a larger decode for a zoom keeps the picture where it is.
                    property bool opened: false
                    // Decoded at the size it is shown, larger when zoomed: a full-size decode of a
                    // large picture would take hundreds of megabytes.
                    decodeScale: sv.decodeScale
                    // Not before the panel has its size: no size would mean the full one. Slides
                    // `slide` in once the picture opens.
                    AutoSlideImage.url: root.link && root.ImageMaxWidth > 0 && root.ImageMaxHeight > 0 ? root.link.Url : ""
                    transform: Translate { id: drag; y: root.ImageOffsetY }
                    onSourceChanged: opened = false
                    onStatusChanged: if (status === Image.Ready && !opened) { opened = true; root.img_ImageOpened() }

                    MouseArea {
                        property real startY: 0
                        anchors.fill: img.picture
                        acceptedButtons: Qt.LeftButton | Qt.RightButton
                        enabled: sv.zoomFactor === 1.0
                        onPressed: function(mouse) { startY = mouse.y }
                        onPositionChanged: function(mouse) { root.Image_ManipulationDelta(sv.zoomFactor, mouse.y - startY) }
                        onReleased: root.Image_ManipulationCompleted()
                        onClicked: function(mouse) {
                            if (mouse.button === Qt.RightButton)
                                flyoutMenu.popup()
                        }
                        onDoubleClicked: function(mouse) {
                            const p = mapToItem(sv, mouse.x, mouse.y)
                            DoubleTapZoom.sv_DoubleTapped(sv, p.x, p.y)
                        }
                    }
                }
            }
        }
    }

    FittedMenu {
        id: flyoutMenu
        objectName: "flyoutMenu"
        IconMenuItem {
            glyph: "content-save"
            text: qsTr("Save image")
            onTriggered: root.MenuFlyoutItem_Click()
        }
    }
}
