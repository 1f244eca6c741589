import QtQuick
import QtQuick.Controls
import Brindlecap.Core.Models
import Brindlecap.CustomControls
import Brindlecap.AttachedProperties
import Brindlecap.Views.Functions

// A video, full screen, with its options: the browser, saving.
Item {
    id: root
    property TappedLink dataContext: null

    MediaElement {
        id: mediaElement
        objectName: "mediaElement"
        anchors.fill: parent
        VideoUrlAttachedProperty.videoUrl: root.dataContext ? root.dataContext.Url : ""
        VideoUrlAttachedProperty.onSettled: if (root.dataContext) root.dataContext.IsLoading = false

        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.RightButton
            onClicked: flyoutMenu.popup()
        }
    }

    // No player for the video site here: the page opens in the browser instead.
    Button {
        objectName: "btnOpenInBrowserInstead"
        anchors.centerIn: parent
        visible: mediaElement.VideoUrlAttachedProperty.resolverMissing
        text: qsTr("Open in browser")
        onClicked: MediaPanelActions.OpenInBrowser(root.dataContext ? root.dataContext.Url : "")
    }

    Button {
        id: btnOptions
        objectName: "btnOptions"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 8
        text: "\u22EF"
        onClicked: flyoutMenu1.popup(btnOptions, 0, 0)
    }

    Menu {
        id: flyoutMenu1
        objectName: "flyoutMenu1"
        MenuItem {
            objectName: "btnOpenInBrowser"
            text: qsTr("Open in browser")
            onTriggered: MediaPanelActions.OpenInBrowser(root.dataContext ? root.dataContext.Url : "")
        }
    }

    Menu {
        id: flyoutMenu
        objectName: "flyoutMenu"
        MenuItem {
            objectName: "btnSaveMp4"
            text: qsTr("Save")
            onTriggered: MediaPanelActions.SaveVideo(mediaElement.SourceText, false)
        }
    }
}
