import QtQuick
import Brindlecap.Platform

// A page that takes its parameter as a required input and shows it.
PageBase {
    id: page
    required navigationParameter
    // What the page saw while it was built, before the frame called OnNavigatedTo.
    property var parameterAtCompletion
    Component.onCompleted: parameterAtCompletion = navigationParameter

    Text {
        objectName: "parameterText"
        text: String(page.navigationParameter)
    }
}
