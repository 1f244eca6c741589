import QtQuick
import Brindlecap.Platform

// An input the frame cannot give: navigating to it fails.
PageBase {
    required property string title
}
