import QtQuick
import Brindlecap.Platform
import BrindlecapTest.AppPages

// A main page for start-up tests: records what it was asked to do.
TestMainPage {
    objectName: "MainPage"
    FrameBase {
        objectName: "innerFrame"
        anchors.fill: parent
    }
}
