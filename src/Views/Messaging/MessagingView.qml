pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brindlecap.CustomControls
import Brindlecap.Core.Models
import Brindlecap.Views.Messaging
import Brindlecap.Platform
import Brindlecap.CustomControls

// The inbox: the pivot's pages in the refresh button's order.
MessagingViewBase {
    id: page
    objectName: "MessagingView"
    pivot: pivot
    lstMessages: lstMessages
    lstPosts: lstPosts
    lstComments: lstComments

    readonly property var vm: page.MainPageViewModel

    ReadableColumn {
        id: column
        spacing: 0

        RowLayout {
            objectName: "profileHeader"
            Layout.fillWidth: true
            Layout.margins: 8
            Label {
                objectName: "tbHeader"
                textFormat: Text.PlainText
                text: qsTr("Inbox")
                font.pixelSize: Math.round(24 * TextSize.scale)
                Layout.fillWidth: true
            }
            IconButton {
                objectName: "btnRefresh"
                glyph: "refresh"
                text: qsTr("Refresh")
                showLabel: false
                onClicked: page.btnRefresh_Tapped()
            }
        }
        PageTabBar {
            id: pivot
            objectName: "pivot"
            Layout.fillWidth: true
            PageTabButton { text: qsTr("comment replies") }
            PageTabButton { text: qsTr("post replies") }
            PageTabButton { text: qsTr("messages") }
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
                activeFocusOnTab: true
                Accessible.role: Accessible.List
                Accessible.name: qsTr("Comment replies")
                ListKeyNavigation {}
                model: page.vm ? page.vm.InboxCommentReplies : null
                delegate: InboxCommentView {
                    required property Comment modelData
                    width: ListView.view.width
                    focus: ListView.isCurrentItem
                    comment: modelData
                }
            }
            ListView {
                id: lstPosts
                objectName: "lstPosts"
                clip: true
                reuseItems: true
                activeFocusOnTab: true
                Accessible.role: Accessible.List
                Accessible.name: qsTr("Post replies")
                ListKeyNavigation {}
                model: page.vm ? page.vm.InboxPostReplies : null
                delegate: InboxCommentView {
                    required property Comment modelData
                    width: ListView.view.width
                    focus: ListView.isCurrentItem
                    comment: modelData
                }
            }
            ListView {
                id: lstMessages
                objectName: "lstMessages"
                clip: true
                reuseItems: true
                activeFocusOnTab: true
                Accessible.role: Accessible.List
                Accessible.name: qsTr("Messages")
                ListKeyNavigation {
                    onActivated: index => lstMessages.itemAtIndex(index).btnViewConversation_Click()
                }
                model: page.vm ? page.vm.PrivateMessageList : null
                delegate: MessagePreviewView {
                    required property MessageThread modelData
                    width: ListView.view.width
                    focus: ListView.isCurrentItem
                    thread: modelData
                }
            }
        }
    }
}
