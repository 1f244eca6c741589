pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brindlecap.Core.Models
import Brindlecap.CustomControls
import Brindlecap.Views.Messaging

// The inbox: the pivot's pages in the refresh button's order.
MessagingViewBase {
    id: page
    objectName: "MessagingView"
    pivot: pivot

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
                AutoLoadListView.SuppressEndOfListEvent: page.vm ? page.vm.LoadingInboxCommentReplies : false
                AutoLoadListView.onEndDetectedEvent: page.lstComments_EndDetectedEvent()
                delegate: InboxCommentView {
                    required property Comment modelData
                    width: ListView.view.width
                    Comment: modelData
                }
            }
            ListView {
                id: lstPosts
                objectName: "lstPosts"
                clip: true
                reuseItems: true
                model: page.vm ? page.vm.InboxPostReplies : null
                AutoLoadListView.SuppressEndOfListEvent: page.vm ? page.vm.LoadingInboxPostReplies : false
                AutoLoadListView.onEndDetectedEvent: page.lstPosts_EndDetectedEvent()
                delegate: InboxCommentView {
                    required property Comment modelData
                    width: ListView.view.width
                    Comment: modelData
                }
            }
            ListView {
                id: lstMessages
                objectName: "lstMessages"
                clip: true
                reuseItems: true
                model: page.vm ? page.vm.PrivateMessageList : null
                AutoLoadListView.SuppressEndOfListEvent: page.vm ? page.vm.LoadingInboxMessages : false
                AutoLoadListView.onEndDetectedEvent: page.lstMessages_EndDetectedEvent()
                delegate: MessagePreviewView {
                    required property MessageThread modelData
                    width: ListView.view.width
                    MessageThread: modelData
                }
            }
        }
    }
}
