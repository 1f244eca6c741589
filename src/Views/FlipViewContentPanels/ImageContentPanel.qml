import QtQuick
import QtQuick.Window
import QtQuick.Controls
import Brindlecap.Core.Models
import Brindlecap.CustomControls
import Brindlecap.AttachedProperties
import Brindlecap.Views.Functions

// A picture post inside a flip item: zoom by double tap, save from its menu.
Item {
    id: root
    property SubRedditPost dataContext: null

    Item {
        id: gridImage
        objectName: "gridImage"
        anchors.fill: parent

        ZoomScrollViewer {
            id: sv
            objectName: "sv"
            anchors.fill: parent
            onDoubleTapped: function(x, y) { DoubleTapZoom.sv_DoubleTapped(sv, x, y) }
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
        MenuItem {
            text: qsTr("Save image")
            onTriggered: MediaPanelActions.SavePicture(root.dataContext ? root.dataContext.imgUrl : "")
        }
    }
}
