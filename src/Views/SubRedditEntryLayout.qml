import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Brindlecap.Core.Models
import Brindlecap.Converters
import Brindlecap.Views
import Brindlecap.CustomControls
import Brindlecap.Platform

// The part both subreddit entries share: the round icon over its backdrop, the name and the
// description. An entry without an icon shows the default logo.
Item {
    id: panel
    property SubRedditInfo info
    property real rightInset: 0
    // The built-in entries' glyphs; other entries without a picture show their initial.
    readonly property string builtInGlyph: {
        switch (panel.info && panel.info.alwaysTopOfList ? panel.info.Name : "") {
        case "frontpage": return "home"
        case "popular": return "fire"
        case "all": return "earth"
        case "saved": return "bookmark"
        default: return ""
        }
    }

    Rectangle {
        id: imgBackground
        objectName: "imgBackground"
        x: 8
        anchors.verticalCenter: parent.verticalCenter
        width: 40
        height: 40
        radius: 20
        color: panel.Material.frameColor
        Icon {
            anchors.centerIn: parent
            visible: panel.builtInGlyph !== ""
            name: panel.builtInGlyph
            size: 22
        }
        Label {
            anchors.centerIn: parent
            visible: img.status !== Image.Ready && panel.builtInGlyph === ""
            text: panel.info && panel.info.Name ? panel.info.Name.charAt(0).toUpperCase() : ""
            textFormat: Text.PlainText
            font.pixelSize: Math.round(18 * TextSize.scale)
            font.bold: true
        }
    }
    Image {
        id: img
        objectName: "img"
        anchors.centerIn: imgBackground
        width: 36
        height: 36
        sourceSize.width: 36
        sourceSize.height: 36
        asynchronous: true
        fillMode: Image.PreserveAspectCrop
        visible: panel.builtInGlyph === ""
        source: panel.info ? Converters.StringToUriConverter(panel.info.IconImage) : ""
        Rectangle {
            id: imageIcon
            objectName: "imageIcon"
            anchors.fill: parent
            radius: 18
            color: "transparent"
            border.color: panel.Material.dividerColor
        }
    }
    Column {
        anchors.left: imgBackground.right
        anchors.leftMargin: 10
        anchors.right: parent.right
        anchors.rightMargin: panel.rightInset + 4
        anchors.verticalCenter: parent.verticalCenter
        Label {
            id: tbName
            objectName: "tbName"
            textFormat: Text.PlainText
            width: parent.width
            elide: Text.ElideRight
            font.bold: true
            text: panel.info ? (panel.info.Name ?? "") : ""
        }
        Label {
            id: tbDesc
            objectName: "tbDesc"
            textFormat: Text.PlainText
            width: parent.width
            elide: Text.ElideRight
            opacity: 0.7
            text: panel.info ? (panel.info.Description ?? "") : ""
        }
    }
}
