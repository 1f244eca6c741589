pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Brindlecap.Converters

// The awards of a post or comment: icon and count per award.
Row {
    id: strip
    property var awards: []
    spacing: 4

    Repeater {
        model: strip.awards
        delegate: Row {
            id: award
            required property var modelData
            spacing: 2
            Image {
                anchors.verticalCenter: parent.verticalCenter
                source: Converters.PictureSourceConverter(award.modelData.url)
                width: 16
                height: 16
                sourceSize.width: 16
                sourceSize.height: 16
                asynchronous: true
            }
            Label { textFormat: Text.PlainText; text: award.modelData.count }
        }
    }
}
