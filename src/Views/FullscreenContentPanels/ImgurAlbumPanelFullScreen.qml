pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Brindlecap.Core.Models
import Brindlecap.CustomControls
import Brindlecap.AttachedProperties
import Brindlecap.Views.Functions
import Brindlecap.Platform

// An image-host album, full screen: a grid of thumbnails that opens a flip view of the pictures.
Item {
    id: root
    property TappedLink dataContext: null
    readonly property bool flipShown: root.dataContext !== null && root.dataContext.ShowAlbumFlipView

    Item {
        id: rootPanelImgurAlbum
        objectName: "rootPanelImgurAlbum"
        anchors.fill: parent

        Column {
            id: header
            anchors.top: parent.top
            anchors.horizontalCenter: parent.horizontalCenter
            Label {
                objectName: "txtAlbumTitle"
                textFormat: Text.PlainText
                font.pixelSize: Math.round(20 * TextSize.scale)
                text: root.dataContext ? root.dataContext.AlbumTitle : qsTr("Album")
            }
            Label {
                objectName: "txtAlbumCount"
                textFormat: Text.PlainText
                text: root.dataContext ? root.dataContext.ImgurAlbumImageCount : ""
            }
        }

        // A failed album: again; the browser's button stays at the corner.
        ActionButton {
            objectName: "btnAlbumRetry"
            glyph: "refresh"
            anchors.top: header.bottom
            anchors.topMargin: 12
            anchors.horizontalCenter: parent.horizontalCenter
            // Over the empty grid, which would take the clicks.
            z: 1
            visible: gridView.LoadImgurAlbumFullscreenAttachedProperty.failed
            text: qsTr("Retry")
            onClicked: gridView.LoadImgurAlbumFullscreenAttachedProperty.retry()
        }

        GridView {
            id: gridView
            objectName: "gridView"
            anchors.top: header.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 8
            cellWidth: 170
            cellHeight: 130
            clip: true
            visible: !root.flipShown
            model: root.dataContext ? root.dataContext.albumImageList : null
            LoadImgurAlbumFullscreenAttachedProperty.loadImgurAlbum: root.dataContext ? root.dataContext.Url : ""
            // The ring ends once the album has come or failed.
            LoadImgurAlbumFullscreenAttachedProperty.onSettled: if (root.dataContext) root.dataContext.IsLoading = false
            delegate: Item {
                id: thumb
                required property ImgurAlbumImageModel modelData
                required property int index
                width: gridView.cellWidth
                height: gridView.cellHeight
                Image {
                    anchors.fill: parent
                    anchors.margins: 4
                    fillMode: Image.PreserveAspectCrop
                    asynchronous: true
                    // Decoded 140 high and faded in.
                    AutoFadeImageLowQuality.url: (thumb.modelData?.Thumbnail ?? "")
                }
                Rectangle {
                    objectName: "gifMarker"
                    visible: (thumb.modelData?.IsGif ?? false)
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    anchors.margins: 8
                    width: 36
                    height: 20
                    radius: 4
                    color: "#cc000000"
                    Label { textFormat: Text.PlainText; anchors.centerIn: parent; text: "GIF"; color: "white"; font.pixelSize: Math.round(11 * TextSize.scale) }
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: {
                        MediaPanelActions.AlbumSelect(root.dataContext, thumb.index)
                        MediaPanelActions.AlbumGridTapped(root.dataContext)
                    }
                }
            }
        }

        ListView {
            id: flipView
            objectName: "flipView"
            anchors.top: header.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            visible: root.flipShown
            orientation: ListView.Horizontal
            snapMode: ListView.SnapOneItem
            highlightRangeMode: ListView.StrictlyEnforceRange
            clip: true
            model: root.dataContext ? root.dataContext.albumImageList : null
            onCurrentIndexChanged: if (root.flipShown && root.dataContext) MediaPanelActions.AlbumSelect(root.dataContext, currentIndex)
            onVisibleChanged: if (visible && root.dataContext) currentIndex = MediaPanelActions.AlbumSelectedIndex(root.dataContext)
            delegate: Item {
                id: page
                objectName: "parentGrid"
                required property ImgurAlbumImageModel modelData
                width: flipView.width
                height: flipView.height

                ZoomScrollViewer {
                    id: sv
                    objectName: "sv"
                    anchors.fill: parent
                    visible: !(page.modelData?.IsGif ?? false)
                    onDoubleTapped: function(x, y) { DoubleTapZoom.sv_DoubleTapped(sv, x, y) }
                    FittedImage {
                        id: img
                        objectName: "img"
                        anchors.centerIn: parent
                        maxWidth: page.width
                        maxHeight: page.height
                        property bool opened: false
                        // Decoded at the size shown, larger when zoomed; the zoom is reset only when a picture
                        // first shows, not when a zoom decodes it larger.
                        decodeScale: sv.decodeScale
                        // Fetched only once the item has been selected.
                        AutoSlideImage.url: page.width > 0 && page.height > 0 ? (page.modelData?.UrlToLoad ?? "") : ""
                        onSourceChanged: opened = false
                        onStatusChanged: if (status === Image.Ready && !opened) { opened = true; sv.changeView(sv.contentX, sv.contentY, 1.0) }
                        MouseArea {
                            anchors.fill: img.picture
                            acceptedButtons: Qt.RightButton
                            onClicked: flyoutMenu.popup()
                        }
                    }
                }
                MediaElement {
                    objectName: "gifElement"
                    anchors.fill: parent
                    visible: (page.modelData?.IsGif ?? false)
                    GifUrlAttachedPropertyNoAutoPlay.gifUrl: (page.modelData?.IsGif ?? false) ? (page.modelData?.Url ?? "") : ""
                }
                Rectangle {
                    objectName: "captionArea"
                    visible: (page.modelData?.ImageHasText ?? false)
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    height: caption.implicitHeight + 16
                    color: "#aa000000"
                    Label {
                        id: caption
                        textFormat: Text.PlainText
                        anchors.fill: parent
                        anchors.margins: 8
                        color: "white"
                        wrapMode: Text.Wrap
                        text: (page.modelData?.Text ?? "")
                    }
                }
            }
        }

        ActionButton {
            objectName: "btnAlbumBack"
            // The grid it leads to, not a second back arrow beside the page's own.
            glyph: "view-grid"
            showLabel: false
            // At the top: the caption runs along the bottom.
            anchors.left: parent.left
            anchors.top: flipView.top
            anchors.margins: 8
            visible: root.flipShown
            text: qsTr("Back to the album")
            onClicked: MediaPanelActions.AlbumBackTapped(root.dataContext)
        }
        ActionButton {
            id: btnOpenInBrowser
            objectName: "btnOpenInBrowser"
            glyph: "open-in-new"
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 8
            text: qsTr("Open in browser")
            onClicked: MediaPanelActions.OpenInBrowser(root.dataContext ? root.dataContext.Url : "")
        }
    }

    FittedMenu {
        id: flyoutMenu
        objectName: "flyoutMenu"
        IconMenuItem {
            objectName: "btnSaveImage"
            glyph: "content-save"
            text: qsTr("Save image")
            onTriggered: MediaPanelActions.SavePicture(root.dataContext && root.dataContext.SelectedAlbumImage ? root.dataContext.SelectedAlbumImage.UrlToLoad : "")
        }
    }
}
