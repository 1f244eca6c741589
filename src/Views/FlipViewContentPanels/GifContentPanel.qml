import QtQuick
import QtQuick.Controls
import Brindlecap.Core.Models
import Brindlecap.CustomControls
import Brindlecap.AttachedProperties
import Brindlecap.Views.Functions
import Brindlecap.ViewModel

// An animated picture post inside a flip item; full screen by a click or Enter.
Item {
    id: root
    property SubRedditPost dataContext: null

    MediaElement {
        id: mpElement
        objectName: "mpElement"
        anchors.fill: parent
        clickOpens: true
        Accessible.role: Accessible.Button
        Accessible.name: qsTr("Open the animation full screen")
        onOpenRequested: if (MainViewModel.current && root.dataContext) MainViewModel.current.OpenPostFullScreen(root.dataContext)
        GifUrlAttachedProperty.gifUrl: root.dataContext ? root.dataContext.gifUrl : ""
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
