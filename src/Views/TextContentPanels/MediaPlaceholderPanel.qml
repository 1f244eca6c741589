import QtQuick
import QtQuick.Controls
import Brindlecap.Converters
import Brindlecap.Views.TextContentPanels

// Stands in for a media panel that is not there yet: the post's preview and its kind.
TextContentPanelBase {
    id: root
    objectName: "MediaPlaceholderPanel"
    readonly property string kind: !root.SubRedditPost ? ""
        : root.SubRedditPost.isImage ? "image" : root.SubRedditPost.isGif ? "gif"
        : root.SubRedditPost.isVideo ? "video" : root.SubRedditPost.isAlbum ? "album" : "link"

    Image {
        anchors.fill: parent
        fillMode: Image.PreserveAspectFit
        source: root.SubRedditPost ? Converters.PictureSourceConverter(root.SubRedditPost.previewUrl || root.SubRedditPost.imgUrl) : ""
        asynchronous: true
    }
    Label {
        textFormat: Text.PlainText
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottomMargin: 12
        text: root.kind
        padding: 6
        background: Rectangle { color: "#80000000"; radius: 4 }
    }
}
