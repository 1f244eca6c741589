pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Brindlecap.Core.Models
import Brindlecap.ViewModel
import Brindlecap.CustomControls
import Brindlecap.AttachedProperties
import Brindlecap.Views.Functions

// A video, full screen, with its options: the browser, and for the video site another app on
// this desktop or one of the user's devices; saving.
Item {
    id: root
    property TappedLink dataContext: null
    property bool siteMenuAdded: false

    // The site's options and a fresh device list, each time the panel gets its link.
    function prepareOptions() {
        handOff.link = root.dataContext ? root.dataContext.Url : ""
        if (!handOff.linkIsVideoSite)
            return
        if (!siteMenuAdded) {
            flyoutMenu1.addMenu(btnSendToOtherDevice)
            siteMenuAdded = true
        }
        handOff.buildDeviceList()
    }
    Component.onCompleted: prepareOptions()
    onDataContextChanged: prepareOptions()

    VideoHandOff {
        id: handOff
        objectName: "handOff"
    }

    MediaElement {
        id: mediaElement
        objectName: "mediaElement"
        anchors.fill: parent
        VideoUrlAttachedProperty.videoUrl: root.dataContext ? root.dataContext.Url : ""
        poster: root.dataContext ? root.dataContext.Poster : ""
        VideoUrlAttachedProperty.onSettled: if (root.dataContext) root.dataContext.IsLoading = false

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
            onClicked: MediaPanelActions.OpenInBrowser(root.dataContext ? root.dataContext.Url : "")
        }
    }

    ActionButton {
        id: btnOptions
        objectName: "btnOptions"
        glyph: "dots-horizontal"
        showLabel: false
        // Above the picture, clear of the transport bar along the bottom.
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 8
        text: qsTr("More")
        menu: flyoutMenu1
        onClicked: flyoutMenu1.popup(btnOptions, 0, 0)
    }

    FittedMenu {
        id: flyoutMenu1
        objectName: "flyoutMenu1"
        // The entry made for the device list added below.
        delegate: IconMenuItem { glyph: "cellphone-link" }
        IconMenuItem {
            objectName: "btnOpenInBrowser"
            glyph: "open-in-new"
            text: qsTr("Open in browser")
            onTriggered: MediaPanelActions.OpenInBrowser(root.dataContext ? root.dataContext.Url : "")
        }
        IconMenuItem {
            id: btnOpenInMyTube
            objectName: "btnOpenInMyTube"
            glyph: "play"
            text: qsTr("Open with")
            visible: handOff.linkIsVideoSite
            height: visible ? implicitHeight : 0
            onTriggered: handOff.btnOpenInMyTube_Click()
        }
    }

    // Added to the options for video-site links; usable once a device is listed.
    FittedMenu {
        id: btnSendToOtherDevice
        objectName: "btnSendToOtherDevice"
        title: qsTr("Send to device")
        enabled: handOff.devices.length > 0
        Repeater {
            model: handOff.devices
            IconMenuItem {
                required property var modelData
                glyph: "monitor"
                text: modelData.name
                onTriggered: handOff.Itm_Click(modelData.id)
            }
        }
    }

    FittedMenu {
        id: flyoutMenu
        objectName: "flyoutMenu"
        IconMenuItem {
            objectName: "btnSaveMp4"
            glyph: "content-save"
            text: qsTr("Save")
            onTriggered: MediaPanelActions.SaveVideo(mediaElement.SourceText, false)
        }
    }
}
