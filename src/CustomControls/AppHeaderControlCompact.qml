import QtQuick
import Brindlecap.CustomControls
import QtQuick.Controls
import QtQuick.Controls.Material
import Brindlecap.ViewModel
import Brindlecap.Platform

// The compact header band: the menu button, the subreddit's icon, title and sort, and the side-bar
// and search buttons over a translucent backdrop.
AppHeaderControlCompactBase {
    id: control
    readonly property MainPageViewModel vm: control.dataContext
    // What scrolls under the band: the backdrop frosts it.
    property Item backdropSource: null
    // False while nothing of it lies under the band at rest (the page keeps the band's space).
    property bool backdropSourceBehind: true
    parts: [backDropPanel, btnHamburgerTop, gridIcon, headerTextPanel, btnSearch, btnSideBar]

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
        BackDrop {
            id: headerBackdrop
            objectName: "headerBackdrop"
            anchors.fill: parent
            source: control.backdropSource
            sourceBehind: control.backdropSourceBehind
            blurAmount: 12
            tintColor: Qt.rgba(control.Material.background.r, control.Material.background.g, control.Material.background.b, 0.8)
        }
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: Material.dividerColor
            opacity: 0.5
        }
    }

    IconButton {
        id: btnHamburgerTop
        objectName: "btnHamburgerTop"
        text: qsTr("Menu")
        glyph: "menu"
        showLabel: false
        x: 4
        width: 44
        height: control.height
        transform: Translate {}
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
                    return !broken && (icon.startsWith("http://") || icon.startsWith("https://")) ? icon : "qrc:/Brindlecap/Platform/brindlecap.svg"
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
            font.pixelSize: Math.round(18 * TextSize.scale)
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
            font.pixelSize: Math.round(11 * TextSize.scale)
            opacity: 0.65
        }
    }

    IconButton {
        id: btnSearch
        objectName: "btnSearch"
        text: qsTr("Search")
        glyph: "magnify"
        showLabel: false
        x: btnSideBar.x - width
        width: 44
        height: control.height
        transform: Translate {}
        onClicked: if (control.vm) control.vm.ShowSearchPrompt = !control.vm.ShowSearchPrompt
    }

    IconButton {
        id: btnSideBar
        objectName: "btnSideBar"
        text: qsTr("About this subreddit")
        glyph: "information-outline"
        showLabel: false
        x: control.width - width - 4
        width: 44
        height: control.height
        transform: Translate {}
        onClicked: if (control.vm) control.vm.IsSideBarOpen = !control.vm.IsSideBarOpen
    }
}
