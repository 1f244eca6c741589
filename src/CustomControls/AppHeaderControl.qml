import QtQuick
import Brindlecap.CustomControls
import QtQuick.Controls
import QtQuick.Controls.Material
import Brindlecap.ViewModel
import Brindlecap.Platform

// The full header band: the header picture behind the subreddit's icon, title and buttons.
AppHeaderControlBase {
    id: control
    readonly property MainPageViewModel vm: control.dataContext
    signal homeTapped()
    implicitHeight: 96
    parts: [header, panelHeaderButtons, gridtbHeader, gridIcon, imgHeader]
    clip: true

    Image {
        id: imgHeader
        objectName: "imgHeader"
        width: parent.width
        height: parent.height + 16
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        transform: Translate {}
    }

    Item {
        id: header
        objectName: "header"
        anchors.fill: parent
        transform: Translate {}

        Rectangle {
            id: headerBackdropBehind
            objectName: "headerBackdropBehind"
            anchors.fill: parent
            color: Material.background
            opacity: 0.6
        }
        BackDrop {
            id: headerBackdrop
            objectName: "headerBackdrop"
            anchors.fill: parent
            source: imgHeader
            blurAmount: 12
            tintColor: Qt.rgba(control.Material.background.r, control.Material.background.g, control.Material.background.b, 0.5)
        }

        Row {
            id: panelHeaderButtons
            objectName: "panelHeaderButtons"
            anchors.right: parent.right
            transform: Translate {}
            IconButton {
                id: btnHamburgerTop
                objectName: "btnHamburgerTop"
                glyph: "menu"
                showLabel: false
                text: qsTr("Menu")
                onClicked: if (control.vm) control.vm.IsMenuOpen = !control.vm.IsMenuOpen
            }
            IconButton {
                id: btnHome
                objectName: "btnHome"
                glyph: "home"
                showLabel: false
                text: qsTr("Home")
                onClicked: control.homeTapped()
            }
        }

        Item {
            id: gridIcon
            objectName: "gridIcon"
            x: 16
            width: 48
            height: 48
            transform: Translate { y: 40 }
            Image {
                id: img
                objectName: "img"
                anchors.fill: parent
                fillMode: Image.PreserveAspectFit
                source: "qrc:/Brindlecap/Platform/brindlecap.svg"
            }
        }

        Item {
            id: gridtbHeader
            objectName: "gridtbHeader"
            x: 76
            y: 52
            width: parent.width - x - 16
            height: 32
            transform: Translate {}
            Label {
                id: tbHeader
                objectName: "tbHeader"
                textFormat: Text.PlainText
                anchors.fill: parent
                text: control.vm ? control.vm.HeaderText : ""
                font.pixelSize: Math.round(22 * TextSize.scale)
                elide: Text.ElideRight
            }
        }
    }
}
