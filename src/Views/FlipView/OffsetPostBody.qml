import QtQuick
import Brindlecap.Platform
import QtQuick.Controls
import QtQuick.Layouts
import Brindlecap.Core.Models
import Brindlecap.Views
import Brindlecap.CustomControls
import Brindlecap.Views.FlipView

// The swipe and fancy post views' body: the post part, one view tall, heads the comment list and
// scrolls away with it. The fancy views move, shrink and blur the post as it goes and zoom its
// content when the list is pulled down beyond its top.
OffsetPostViewBase {
    id: root
    objectName: "OffsetPostBody"
    postWidth: width
    postHeight: height

    lstComments: lstComments

    ListView {
        id: lstComments
        objectName: "lstComments"
        anchors.fill: parent
        clip: true
        model: root.post ? root.post.commentList : null
        boundsBehavior: root.fancy ? Flickable.DragAndOvershootBounds : Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { objectName: "VerticalScrollBar" }
        activeFocusOnTab: true
        currentIndex: -1
        Accessible.role: Accessible.List
        Accessible.name: qsTr("Comments")
        ListKeyNavigation {}

        // A taller view makes a taller post at the list's head, which moves the list's start up:
        // a list that showed the post from its top goes on doing so, rather than keeping an
        // offset that now lies inside the post (its title above the view).
        property bool atTop: true
        onContentYChanged: atTop = contentY <= originY + 0.5
        onOriginYChanged: if (atTop && !moving) contentY = originY

        // The list makes its header in a context of its own, which a bound component refuses.
        // qmllint disable unqualified
        header: OffsetPostHeader { body: root }
        // qmllint enable unqualified

        delegate: CommentsView {
            id: row
            required property Comment modelData
            focus: ListView.isCurrentItem
            width: ListView.view ? ListView.view.width : 0
            Binding { target: row; property: "Comment"; value: row.modelData }
        }
    }

    // Over the list's foot; at the list's end they step aside, so no comment's controls lie under them.
    RowLayout {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 8
        ActionButton {
            objectName: "btnShowPost"
            glyph: "file-document"
            visible: root.buttonsVisible && !lstComments.atYEnd
            text: qsTr("Show post")
            onClicked: root.btnShowPost_Click()
        }
        Item { Layout.fillWidth: true }
        ActionButton {
            objectName: "btnGoToNextTopComment"
            glyph: "chevron-double-down"
            visible: root.buttonsVisible && !lstComments.atYEnd
            text: qsTr("Next comment")
            onClicked: root.btnGoToNextTopComment_Click()
        }
    }
}
