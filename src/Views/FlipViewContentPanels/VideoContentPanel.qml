import QtQuick
import QtQuick.Controls
import Brindlecap.Core.Models
import Brindlecap.CustomControls
import Brindlecap.AttachedProperties
import Brindlecap.Views.Functions
import Brindlecap.ViewModel

// A video post inside a flip item: its picture until it plays, full screen by a click or Enter.
Item {
    id: root
    property SubRedditPost dataContext: null

    MediaElement {
        id: mediaElement
        objectName: "mediaElement"
        anchors.fill: parent
        poster: root.dataContext ? root.dataContext.imgUrl : ""
        clickOpens: true
        Accessible.role: Accessible.Button
        Accessible.name: qsTr("Open the video full screen")
        onOpenRequested: if (MainViewModel.current && root.dataContext) MainViewModel.current.OpenPostFullScreen(root.dataContext)
        VideoUrlAttachedProperty.videoUrl: root.dataContext ? root.dataContext.youTubeUrl : ""
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.RightButton
            onClicked: flyoutMenu.popup()
        }
    }

    // No player for the video site here: the panel says why and opens the page in the browser.
    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - 32, 420)
        spacing: 12
        visible: mediaElement.VideoUrlAttachedProperty.resolverProblem !== ""
        Label {
            objectName: "tbResolverProblem"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: mediaElement.VideoUrlAttachedProperty.resolverProblem
        }
        ActionButton {
            objectName: "btnOpenInBrowserInstead"
            glyph: "open-in-new"
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Open in browser")
            onClicked: MediaPanelActions.OpenInBrowser(root.dataContext ? root.dataContext.youTubeUrl : "")
        }
    }

    FittedMenu {
        id: flyoutMenu
        objectName: "flyoutMenu"
        IconMenuItem {
            objectName: "btnSaveMp4"
            glyph: "content-save"
            text: qsTr("Save")
            onTriggered: MediaPanelActions.SaveVideo(mediaElement.SourceText, true)
        }
    }
}
