import QtQuick

// What lies under a modal dialog: the page darkened, in either theme. The style's dim for its dark
// theme is a light grey, which washed the dark page out behind every question.
Rectangle {
    color: Qt.rgba(0, 0, 0, 0.4)
    Behavior on opacity { NumberAnimation { duration: 150 } }
}
