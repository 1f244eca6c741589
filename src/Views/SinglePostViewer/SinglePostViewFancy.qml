import QtQuick
import Brindlecap.ViewModel
import Brindlecap.Views.SinglePostViewer

// The single-viewing post in fancy mode.
OffsetPostViewer {
    objectName: "SinglePostViewFancy"
    fancy: true
    host: PostActions.SinglePostViewFancy
}
