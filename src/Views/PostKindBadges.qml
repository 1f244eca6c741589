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

    // Each mark is made only for a post of its kind: most cards show one or none of the five.
    component Badge: Loader {
        id: badge
        property string name
        property string text
        visible: active
        // The component is made in the loader's context (a bound one cannot go through a Loader
        // in Qt 6.4): the linter cannot follow the outer names it uses.
        // qmllint disable unqualified
        sourceComponent: Component {
            Label {
                objectName: badge.name
                textFormat: Text.PlainText
                text: badge.text
                font.pixelSize: Math.round(11 * TextSize.scale)
                font.bold: true
                opacity: 0.8
            }
        }
        // qmllint enable unqualified
    }

    Badge { name: "videoBadge"; text: "VIDEO"; active: badges.post ? badges.post.isVideo || badges.post.isYoutube : false }
    Badge { name: "gifBadge"; text: "GIF"; active: badges.post ? badges.post.isGif : false }
    Badge { name: "imageBadge"; text: "IMAGE"; active: badges.post ? badges.post.isImage : false }
    Badge { name: "albumBadge"; text: "ALBUM"; active: badges.post ? badges.post.isAlbum : false }
    Badge { name: "linkBadge"; text: "LINK"; active: badges.post ? badges.post.isLink && !badges.post.isSelfPost && !badges.post.isYoutube : false }
}
