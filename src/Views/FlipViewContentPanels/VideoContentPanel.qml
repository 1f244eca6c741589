import QtQuick
import QtQuick.Controls
import Brindlecap.Core.Models
import Brindlecap.CustomControls
import Brindlecap.AttachedProperties
import Brindlecap.Views.Functions

// A video post inside a flip item.
Item {
    id: root
    property SubRedditPost dataContext: null

    MediaElement {
        id: mediaElement
        objectName: "mediaElement"
        anchors.fill: parent
        VideoUrlAttachedProperty.videoUrl: root.dataContext ? root.dataContext.youTubeUrl : ""
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.RightButton
            onClicked: flyoutMenu.popup()
        }
    }

    Button {
        objectName: "btnOpenInBrowserInstead"
        anchors.centerIn: parent
        visible: mediaElement.VideoUrlAttachedProperty.resolverMissing
        text: qsTr("Open in browser")
        onClicked: MediaPanelActions.OpenInBrowser(root.dataContext ? root.dataContext.youTubeUrl : "")
    }

    Menu {
        id: flyoutMenu
        objectName: "flyoutMenu"
        MenuItem {
            objectName: "btnSaveMp4"
            text: qsTr("Save")
            onTriggered: MediaPanelActions.SaveVideo(mediaElement.SourceText, true)
        }
    }
}
