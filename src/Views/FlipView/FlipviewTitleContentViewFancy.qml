pragma ComponentBehavior: Bound
import QtQuick
import Brindlecap.Core.Models
import Brindlecap.Views.FlipView

// One post in the flip view, fancy mode: the post scrolls into its comments under a parallax, a shrink and a blur.
Item {
    id: root
    objectName: "FlipviewTitleContentViewFancy"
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
        fancy: true
        flipItem: true
        view: root
        Component.onCompleted: body.fv_Loaded()
    }
}
