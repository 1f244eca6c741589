import QtQuick
import QtQuick.Controls
import Brindlecap.Platform

// Stand-in main page until the shell lands: shows the app's name.
PageBase {
    id: page
    objectName: "MainPage"

    Label {
        anchors.centerIn: parent
        text: "Brindlecap"
        font.pixelSize: 44
        font.weight: Font.Light
    }
}
