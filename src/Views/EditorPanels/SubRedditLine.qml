import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brindlecap.Platform

// Where a new post goes and whether its replies come to the inbox: on one line while the box keeps
// room for a name, the switch under the box in a narrow window or at large text.
GridLayout {
    id: line
    readonly property alias field: txtSubReddit
    readonly property alias sendReplies: cbSendReplies
    // Room for a name of about ten letters.
    readonly property real fieldRoom: Math.round(140 * TextSize.scale)
    columns: width >= prefix.implicitWidth + fieldRoom + cbSendReplies.implicitWidth + 2 * columnSpacing ? 3 : 2

    Label {
        id: prefix
        textFormat: Text.PlainText
        text: "r/"
    }
    TextField {
        id: txtSubReddit
        objectName: "txtSubReddit"
        Layout.fillWidth: true
        Layout.minimumWidth: Math.min(line.fieldRoom, line.width - prefix.implicitWidth - line.columnSpacing)
        placeholderText: qsTr("Subreddit")
    }
    Switch {
        id: cbSendReplies
        objectName: "cbSendReplies"
        Layout.columnSpan: line.columns === 3 ? 1 : 2
        text: qsTr("Send replies to my inbox")
        checked: true
    }
}
