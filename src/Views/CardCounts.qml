import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Brindlecap.Core.Models
import Brindlecap.CustomControls

// A card's counts beside its votes: the comments, the new ones, the NSFW and pinned marks. Where
// the votes' line has no room for all of it, the comment count gives up its word (the glyph says
// what the number counts) rather than wrap onto a line of its own.
Row {
    id: counts
    property SubRedditPost post
    property color accentText
    // The width the counts may take on the votes' line.
    property real room: Infinity
    // From the parts' own widths, which stay the same whether the word shows or not.
    readonly property real fullWidth: commentGlyph.implicitWidth + spacing + tbComments.fullWidth
        + (newComments.item ? spacing + (newComments.item as CardText).fullWidth : 0)
        + (nsfw.item ? spacing + nsfw.implicitWidth : 0)
        + (sticky.item ? spacing + sticky.implicitWidth : 0)
    spacing: 6

    Icon {
        id: commentGlyph
        name: "comment-outline"
        size: 18
        color: ThemeRoles.role("secondary", counts.Material.theme)
        anchors.verticalCenter: parent.verticalCenter
    }
    CardText {
        id: tbComments
        objectName: "tbComments"
        anchors.verticalCenter: parent.verticalCenter
        run.objectName: "commentCountRun"
        run.text: counts.post ? String(counts.post.num_comments) : "0"
        suffix: " comments"
        wordShown: counts.fullWidth <= counts.room
    }
    // The new-comment count and the two marks are made only for the posts that show them.
    // The component is made in the loader's context (a bound one cannot go through a Loader
    // in Qt 6.4): the linter cannot follow the outer names it uses.
    // qmllint disable unqualified
    Loader {
        id: newComments
        anchors.verticalCenter: parent.verticalCenter
        active: counts.post ? counts.post.HasNewComments : false
        visible: active
        sourceComponent: CardText {
            objectName: "tbNewComments"
            run.objectName: "newCommentRun"
            run.text: counts.post ? (counts.post.NewCommentCount ?? "") : ""
            run.color: counts.accentText
            suffix: " new"
        }
    }
    Loader {
        id: nsfw
        anchors.verticalCenter: parent.verticalCenter
        active: counts.post ? counts.post.nsfw : false
        visible: active
        sourceComponent: Label {
            objectName: "gridNSFW"
            textFormat: Text.PlainText
            text: "NSFW"
            font.bold: true
            color: ThemeRoles.role("warning", counts.Material.theme)
        }
    }
    Loader {
        id: sticky
        anchors.verticalCenter: parent.verticalCenter
        active: counts.post ? counts.post.isSticky : false
        visible: active
        sourceComponent: Row {
            objectName: "gridSticky"
            spacing: 2
            Icon { name: "pin"; size: 16; color: ThemeRoles.role("pinned", counts.Material.theme) }
            Label { textFormat: Text.PlainText; text: "pinned"; color: ThemeRoles.role("pinned", counts.Material.theme) }
        }
    }
    // qmllint enable unqualified
}
