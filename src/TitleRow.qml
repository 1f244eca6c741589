pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Brindlecap.Core.Models

// The 32 px title row: the back button, the home button and the pins; its empty part moves the window.
Item {
    id: row
    required property MainPageBase page
    readonly property alias pinList: lstPins
    readonly property real backWidth: 44

    Item {
        id: mainTitleBar
        objectName: "MainTitleBar"
        x: row.page.TitleBarColumn === 0 ? 0 : row.backWidth
        width: row.page.TitleBarColumnSpan === 2 || row.page.TitleBarColumn === 0 ? row.width : row.width - row.backWidth
        height: row.height

        // Dragging the empty part of the row moves the window.
        DragHandler {
            target: null
            onActiveChanged: if (active) row.Window.window.startSystemMove()
        }

        Row {
            id: gridTitleBar
            objectName: "GridTitleBar"
            x: row.page.TitleBarColumn === 0 ? row.backWidth : 0
            height: parent.height
            spacing: 4
            visible: row.page.GridTitleBarVisible

            ToolButton {
                id: btnLoadHomeSub
                objectName: "btnLoadHomeSub"
                height: parent.height
                visible: row.page.PinsVisible
                icon.source: "qrc:/Brindlecap/Shell/assets/home.svg"
                icon.width: 16
                icon.height: 16
                ToolTip.text: qsTr("Home")
                ToolTip.visible: hovered
                ToolTip.delay: 600
                onClicked: row.page.btnLoadHomeSub_Tapped()
            }

            ListView {
                id: lstPins
                objectName: "lstPins"
                width: Math.min(contentWidth, mainTitleBar.width - btnLoadHomeSub.width - 120)
                height: parent.height
                orientation: ListView.Horizontal
                visible: row.page.PinsVisible
                interactive: contentWidth > width
                clip: true
                currentIndex: -1
                spacing: 2
                model: row.page.DataContext.PinnedSubRedditList
                delegate: ToolButton {
                    id: pin
                    required property SubRedditInfo modelData
                    required property int index
                    objectName: "pin_" + modelData.Name
                    height: ListView.view.height
                    text: modelData.Name
                    font.pixelSize: 12
                    highlighted: ListView.isCurrentItem
                    onClicked: row.page.lstPins_Tapped(pin.modelData)
                    TapHandler {
                        acceptedButtons: Qt.RightButton
                        onTapped: if (row.page.lstPins_RightTapped(pin.modelData)) pinOptions.popup()
                    }
                }
            }
        }
    }

    ToolButton {
        id: btnBack
        objectName: "btnBack"
        width: row.backWidth
        height: row.height
        icon.source: "qrc:/Brindlecap/Shell/assets/back.svg"
        icon.width: 16
        icon.height: 16
        enabled: row.page.navFrame !== null && (row.page.navFrame.canGoBack || row.page.DataContext.ShowSearchPrompt)
        ToolTip.text: qsTr("Back")
        ToolTip.visible: hovered
        ToolTip.delay: 600
        onClicked: row.page.btnBack_Tapped()
    }

    Menu {
        id: pinOptions
        objectName: "pinOptions"
        MenuItem {
            objectName: "btnRemovePin"
            text: qsTr("Remove pin")
            onTriggered: row.page.btnRemovePin_Click()
        }
    }
}
