import QtQuick
import Brindlecap.CustomControls
import QtQuick.Controls

// A text box with a search button at its end.
SearchTextBoxBase {
    id: box
    property alias text: field.text
    property alias placeholderText: field.placeholderText
    implicitWidth: 240
    implicitHeight: field.implicitHeight
    searchButtonPart: searchButton

    TextField {
        id: field
        anchors.fill: parent
        rightPadding: searchButton.width + 4
        selectByMouse: true
    }
    ToolButton {
        id: searchButton
        objectName: "SearchButton"
        anchors.right: parent.right
        height: parent.height
        width: height
        icon.source: "qrc:/Brindlecap/CustomControls/assets/search.png"
    }
}
