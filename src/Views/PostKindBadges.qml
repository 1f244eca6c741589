import QtQuick
import QtQuick.Controls
import Brindlecap.Core.Models
import Brindlecap.Platform

// The five kind marks of a card: video, GIF, image, album, web link. The builder flags a post
// without a hint as a link, self posts included; those are never web links. A link to the video
// site reads as a video, whether or not its address gave a playable stream.
Row {
    id: badges
    property SubRedditPost post
    spacing: 4

    component Badge: Label {
        textFormat: Text.PlainText
        font.pixelSize: Math.round(11 * TextSize.scale)
        font.bold: true
        opacity: 0.8
    }

    Badge { objectName: "videoBadge"; text: "VIDEO"; visible: badges.post ? badges.post.isVideo || badges.post.isYoutube : false }
    Badge { objectName: "gifBadge"; text: "GIF"; visible: badges.post ? badges.post.isGif : false }
    Badge { objectName: "imageBadge"; text: "IMAGE"; visible: badges.post ? badges.post.isImage : false }
    Badge { objectName: "albumBadge"; text: "ALBUM"; visible: badges.post ? badges.post.isAlbum : false }
    Badge { objectName: "linkBadge"; text: "LINK"; visible: badges.post ? badges.post.isLink && !badges.post.isSelfPost && !badges.post.isYoutube : false }
}
