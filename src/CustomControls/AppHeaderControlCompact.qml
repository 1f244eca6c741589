import QtQuick
import Brindlecap.CustomControls
import QtQuick.Controls
import QtQuick.Controls.Material
import Brindlecap.ViewModel

// The compact header band: the menu button, the subreddit's icon, title and sort, and the side-bar
// and search buttons over a translucent backdrop.
AppHeaderControlCompactBase {
    id: control
    readonly property MainPageViewModel vm: control.dataContext
    parts: [backDropPanel, btnHamburgerTop, gridIcon, headerTextPanel, btnSideBar]

    Item {
        id: backDropPanel
        objectName: "backDropPanel"
        anchors.fill: parent
        transform: Translate {}
        Rectangle {
            id: headerBackdropBehind
            objectName: "headerBackdropBehind"
            anchors.fill: parent
            color: Material.background
            opacity: 0.92
        }
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: Material.dividerColor
            opacity: 0.5
        }
    }

    ToolButton {
        id: btnHamburgerTop
        objectName: "btnHamburgerTop"
        x: 4
        width: 44
        height: control.height
        transform: Translate {}
        icon.source: "qrc:/Brindlecap/CustomControls/assets/menu.png"
        icon.width: 20
        icon.height: 20
        ToolTip.text: qsTr("Menu")
        ToolTip.visible: hovered
        ToolTip.delay: 600
        onClicked: if (control.vm) control.vm.IsMenuOpen = !control.vm.IsMenuOpen
    }

    Item {
        id: gridIcon
        objectName: "gridIcon"
        x: btnHamburgerTop.x + btnHamburgerTop.width + 4
        y: (control.height - height) / 2
        width: 32
        height: 32
        transform: Translate {}
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: Material.dialogColor
            clip: true
            Image {
                id: img
                objectName: "img"
                anchors.fill: parent
                anchors.margins: 2
                fillMode: Image.PreserveAspectFit
                asynchronous: true
                sourceSize.width: 32
                sourceSize.height: 32
                property bool broken: false
                onStatusChanged: if (status === Image.Error) broken = true
                source: {
                    const sub = control.vm ? control.vm.SelectedSubReddit : null
                    const icon = sub ? sub.IconImage : ""
                    return !broken && (icon.startsWith("http://") || icon.startsWith("https://")) ? icon : "qrc:/Brindlecap/Platform/brindlecap.png"
                }
            }
        }
    }

    Column {
        id: headerTextPanel
        objectName: "headerTextPanel"
        x: gridIcon.x + gridIcon.width + 10
        width: btnSearch.x - x - 8
        anchors.verticalCenter: parent.verticalCenter
        transform: Translate {}
        Label {
            id: tbHeader
            objectName: "tbHeader"
            textFormat: Text.PlainText
            width: parent.width
            text: control.vm ? control.vm.HeaderText : ""
            font.pixelSize: 18
            font.bold: true
            elide: Text.ElideRight
        }
        Label {
            id: tbSort
            objectName: "tbSort"
            textFormat: Text.PlainText
            width: parent.width
            text: control.vm ? control.vm.CurrentSortMode : ""
            visible: text !== ""
            font.pixelSize: 11
            opacity: 0.65
        }
    }

    ToolButton {
        id: btnSearch
        objectName: "btnSearch"
        x: btnSideBar.x - width
        width: 44
        height: control.height
        icon.source: "qrc:/Brindlecap/CustomControls/assets/search.png"
        icon.width: 20
        icon.height: 20
        ToolTip.text: qsTr("Search")
        ToolTip.visible: hovered
        ToolTip.delay: 600
        onClicked: if (control.vm) control.vm.ShowSearchPrompt = !control.vm.ShowSearchPrompt
    }

    ToolButton {
        id: btnSideBar
        objectName: "btnSideBar"
        x: control.width - width - 4
        width: 44
        height: control.height
        transform: Translate {}
        icon.source: "qrc:/Brindlecap/CustomControls/assets/sidebar.png"
        icon.width: 20
        icon.height: 20
        ToolTip.text: qsTr("About this subreddit")
        ToolTip.visible: hovered
        ToolTip.delay: 600
        onClicked: if (control.vm) control.vm.IsSideBarOpen = !control.vm.IsSideBarOpen
    }
}
