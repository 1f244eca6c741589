pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brindlecap.Core.Models
import Brindlecap.Views.Messaging

// The inbox: the pivot's pages in the refresh button's order.
MessagingViewBase {
    id: page
    objectName: "MessagingView"
    pivot: pivot
    lstMessages: lstMessages
    lstPosts: lstPosts
    lstComments: lstComments

    readonly property var vm: page.MainPageViewModel

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            objectName: "profileHeader"
            Layout.fillWidth: true
            Layout.margins: 8
            Label {
                objectName: "tbHeader"
                textFormat: Text.PlainText
                text: qsTr("Inbox")
                font.pixelSize: 24
                Layout.fillWidth: true
            }
            ToolButton {
                objectName: "btnRefresh"
                text: "⟳"
                ToolTip.text: qsTr("Refresh")
                ToolTip.visible: hovered
                onClicked: page.btnRefresh_Tapped()
            }
        }
        TabBar {
            id: pivot
            objectName: "pivot"
            Layout.fillWidth: true
            TabButton { text: qsTr("comment replies") }
            TabButton { text: qsTr("post replies") }
            TabButton { text: qsTr("messages") }
        }
        StackLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            currentIndex: pivot.currentIndex

            ListView {
                id: lstComments
                objectName: "lstComments"
                clip: true
                reuseItems: true
                model: page.vm ? page.vm.InboxCommentReplies : null
                delegate: InboxCommentView {
                    required property Comment modelData
                    width: ListView.view.width
                    comment: modelData
                }
            }
            ListView {
                id: lstPosts
                objectName: "lstPosts"
                clip: true
                reuseItems: true
                model: page.vm ? page.vm.InboxPostReplies : null
                delegate: InboxCommentView {
                    required property Comment modelData
                    width: ListView.view.width
                    comment: modelData
                }
            }
            ListView {
                id: lstMessages
                objectName: "lstMessages"
                clip: true
                reuseItems: true
                model: page.vm ? page.vm.PrivateMessageList : null
                delegate: MessagePreviewView {
                    required property MessageThread modelData
                    width: ListView.view.width
                    thread: modelData
                }
            }
        }
    }
}
