import QtQuick
import Brindlecap.ViewModel
import Brindlecap.Views.SinglePostViewer

// The single-viewing post in swipe mode.
OffsetPostViewer {
    objectName: "SinglePostViewSwipeComments"
    fancy: false
    host: PostActions.SinglePostViewSwipeComments
}
