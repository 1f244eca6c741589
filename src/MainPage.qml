import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brindlecap.Platform
import Brindlecap.Shell

// Stand-in main page until the shell lands: the header text, the account and the unread count
// over the inner navigation frame.
MainPageBase {
    id: page
    objectName: "MainPage"
    navFrame: navFrame

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 12
            spacing: 16

            Label {
                objectName: "headerText"
                Layout.fillWidth: true
                text: page.DataContext.HeaderText
                font.pixelSize: 24
                elide: Text.ElideRight
            }
            Label {
                objectName: "userAccountName"
                text: page.DataContext.UserAccountName
            }
            Label {
                objectName: "unreadMessageCount"
                text: page.DataContext.UnreadMessageCount
                visible: page.DataContext.HasUnreadMessages
            }
        }

        FrameBase {
            id: navFrame
            objectName: "navFrame"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
        }
    }

    Shortcut {
        sequence: "Ctrl+Q"
        onActivated: Qt.quit()
    }
}
