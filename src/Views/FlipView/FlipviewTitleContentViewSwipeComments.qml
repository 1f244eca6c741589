pragma ComponentBehavior: Bound
import QtQuick
import Brindlecap.Core.Models
import Brindlecap.Views.FlipView

// One post in the flip view, swipe mode: the post, one view tall, scrolls away into its comments.
Item {
    id: root
    objectName: "FlipviewTitleContentViewSwipeComments"
    required property SubRedditPost modelData
    readonly property alias body: body

    // Under everything else: a wheel the comments did not take never reaches the flip view.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.NoButton
        onWheel: wheel => { wheel.accepted = true; }
    }

    OffsetPostBody {
        id: body
        anchors.fill: parent
        post: root.modelData
        fancy: false
        flipItem: true
        view: root
        Component.onCompleted: body.fv_Loaded()
    }
}
