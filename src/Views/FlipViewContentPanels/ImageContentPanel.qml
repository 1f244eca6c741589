import QtQuick
import QtQuick.Window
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
            Image {
                id: img
                objectName: "img"
                anchors.centerIn: parent
                // Fitted to the panel less its bars, never to a negative height.
                width: Math.min(implicitWidth, gridImage.width)
                height: Math.min(implicitHeight, Math.max(0, gridImage.height - 96))
                fillMode: Image.PreserveAspectFit
                asynchronous: true
                // Decoded at the size it is shown, larger when zoomed (never the full size of a
                // large picture), and only once the panel has a size.
                sourceSize.width: Math.ceil(gridImage.width * Screen.devicePixelRatio * sv.decodeScale)
                sourceSize.height: Math.ceil(Math.max(0, gridImage.height - 96) * Screen.devicePixelRatio * sv.decodeScale)
                // Slides its parent in once the picture opens.
                AutoSlideImage.url: root.dataContext && gridImage.width > 0 && gridImage.height > 96 ? root.dataContext.imgUrl : ""
                MouseArea {
                    anchors.fill: parent
                    acceptedButtons: Qt.RightButton
                    onClicked: flyoutMenu.popup()
                }
            }
        }
    }

    Menu {
        id: flyoutMenu
        objectName: "flyoutMenu"
        IconMenuItem {
            glyph: "content-save"
            text: qsTr("Save image")
            onTriggered: MediaPanelActions.SavePicture(root.dataContext ? root.dataContext.imgUrl : "")
        }
    }
}
