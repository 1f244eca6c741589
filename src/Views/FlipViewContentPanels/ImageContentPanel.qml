import QtQuick
import QtQuick.Controls
import Brindlecap.Core.Models
import Brindlecap.CustomControls
import Brindlecap.AttachedProperties
import Brindlecap.Views.Functions
import Brindlecap.ViewModel

// A picture post inside a flip item: full screen by a click or Enter, zoom by double tap, save
// from its menu.
Item {
    id: root
    objectName: "imagePanel"
    property SubRedditPost dataContext: null
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: qsTr("Open the picture full screen")
    Keys.onReturnPressed: root.openFullScreen()
    Keys.onEnterPressed: root.openFullScreen()
    function openFullScreen() {
        if (MainViewModel.current && root.dataContext)
            MainViewModel.current.OpenPostFullScreen(root.dataContext)
    }

    Item {
        id: gridImage
        objectName: "gridImage"
        anchors.fill: parent

        ZoomScrollViewer {
            id: sv
            objectName: "sv"
            anchors.fill: parent
            onDoubleTapped: function(x, y) { DoubleTapZoom.sv_DoubleTapped(sv, x, y) }
            // Not while zoomed: then a click belongs to moving the picture about.
            onTapped: if (sv.zoomFactor <= 1.0) root.openFullScreen()
            FittedImage {
                id: img
                objectName: "img"
                anchors.centerIn: parent
                // The panel less its bars, never a negative height.
                maxWidth: gridImage.width
                maxHeight: gridImage.height - 96
                // Decoded larger when zoomed.
                decodeScale: sv.decodeScale
                // Slides its parent in once the picture opens.
                AutoSlideImage.url: root.dataContext && gridImage.width > 0 && gridImage.height > 96 ? root.dataContext.imgUrl : ""
                MouseArea {
                    anchors.fill: img.picture
                    acceptedButtons: Qt.RightButton
                    onClicked: flyoutMenu.popup()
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
            onTriggered: MediaPanelActions.SavePicture(root.dataContext ? root.dataContext.imgUrl : "")
        }
    }
}
