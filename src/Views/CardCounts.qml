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
        + (tbNewComments.visible ? spacing + tbNewComments.fullWidth : 0)
        + (gridNSFW.visible ? spacing + gridNSFW.implicitWidth : 0)
        + (gridSticky.visible ? spacing + gridSticky.implicitWidth : 0)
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
    CardText {
        id: tbNewComments
        objectName: "tbNewComments"
        anchors.verticalCenter: parent.verticalCenter
        visible: counts.post ? counts.post.HasNewComments : false
        run.objectName: "newCommentRun"
        run.text: counts.post ? (counts.post.NewCommentCount ?? "") : ""
        run.color: counts.accentText
        suffix: " new"
    }
    Label {
        id: gridNSFW
        objectName: "gridNSFW"
        textFormat: Text.PlainText
        anchors.verticalCenter: parent.verticalCenter
        text: "NSFW"
        font.bold: true
        color: ThemeRoles.role("warning", counts.Material.theme)
        visible: counts.post ? counts.post.nsfw : false
    }
    Row {
        id: gridSticky
        objectName: "gridSticky"
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        visible: counts.post ? counts.post.isSticky : false
        Icon { name: "pin"; size: 16; color: ThemeRoles.role("pinned", counts.Material.theme) }
        Label { textFormat: Text.PlainText; text: "pinned"; color: ThemeRoles.role("pinned", counts.Material.theme) }
    }
}
