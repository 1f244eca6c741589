import QtQuick
import Brindlecap.Views.ProfilePage

// The profile's post in the viewer the comment setting picks.
ProfileSinglePostViewBase {
    id: page
    objectName: "ProfileSinglePostView"
    rootGrid: rootGrid

    Component.onCompleted: page.AutoAnimatedPage_Loaded()

    Item {
        id: rootGrid
        objectName: "rootGrid"
        anchors.fill: parent
    }
}
