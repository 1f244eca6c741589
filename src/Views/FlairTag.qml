import QtQuick
import QtQuick.Controls
import Brindlecap.Platform

// A post's flair as a coloured tag, made only while it shows: most posts have none.
Loader {
    id: tag
    property string text
    property color color
    property color textColor
    // The tag's and its words' names, for the views' tests.
    property string frameName: "flairBadge"
    property string textName: "flairText"
    visible: active

    // The component is made in the loader's context (a bound one cannot go through a Loader
    // in Qt 6.4): the linter cannot follow the outer names it uses.
    // qmllint disable unqualified
    sourceComponent: Rectangle {
        objectName: tag.frameName
        implicitWidth: words.implicitWidth + 8
        implicitHeight: words.implicitHeight + 2
        radius: 3
        color: tag.color
        Label {
            id: words
            objectName: tag.textName
            textFormat: Text.PlainText
            anchors.centerIn: parent
            color: tag.textColor
            font.pixelSize: Math.round(11 * TextSize.scale)
            text: tag.text
        }
    }
    // qmllint enable unqualified
}
