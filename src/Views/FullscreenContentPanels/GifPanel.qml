import QtQuick
import QtQuick.Controls
import Brindlecap.Core.Models
import Brindlecap.CustomControls
import Brindlecap.AttachedProperties
import Brindlecap.Views.Functions

// An animated picture, full screen, played as a looping video.
Item {
    id: root
    property TappedLink dataContext: null

    MediaElement {
        id: mpElement
        objectName: "mpElement"
        anchors.fill: parent
        GifUrlAttachedProperty.gifUrl: root.dataContext ? root.dataContext.Url : ""
        // The ring ends once the picture plays or was not found.
        GifUrlAttachedProperty.onSettled: if (root.dataContext) root.dataContext.IsLoading = false

        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.RightButton
            onClicked: flyoutMenu.popup()
        }
    }

    FittedMenu {
        id: flyoutMenu
        objectName: "flyoutMenu"
        IconMenuItem {
            objectName: "btnSaveMp4"
            glyph: "content-save"
            text: qsTr("Save")
            onTriggered: MediaPanelActions.SaveGif(mpElement.SourceText)
        }
    }
}
