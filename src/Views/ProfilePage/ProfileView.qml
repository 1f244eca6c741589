pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brindlecap.CustomControls
import Brindlecap.Core.Models
import Brindlecap.Converters
import Brindlecap.Views
import Brindlecap.Views.ProfilePage
import Brindlecap.Platform
import Brindlecap.CustomControls

// One user: name, age and karma over their posts and comments.
ProfileViewBase {
    id: page
    objectName: "ProfileView"
    lstPosts: lstPosts
    lstComments: lstComments
    tbHeader: tbHeader

    readonly property var vm: page.MainPageViewModel

    Component.onCompleted: page.AutoAnimatedPage_Loaded()
    onVisibleChanged: if (visible) page.AutoAnimatedPage_Loaded()

    ReadableColumn {
        spacing: 0

        GridLayout {
            objectName: "profileHeader"
            Layout.fillWidth: true
            Layout.margins: 8
            columns: 4
            columnSpacing: 12

            Label {
                id: tbHeader
                objectName: "tbHeader"
                textFormat: Text.PlainText
                text: page.profileName ?? "Loading..."
                font.pixelSize: Math.round(24 * TextSize.scale)
                Layout.columnSpan: 3
                Layout.fillWidth: true
                elide: Text.ElideRight
            }
            IconButton {
                objectName: "btnRefresh"
                glyph: "refresh"
                text: qsTr("Refresh")
                showLabel: false
                onClicked: page.btnRefresh_Tapped()
            }
            // Wraps on a narrow column rather than widening the page past it.
            Flow {
                Layout.columnSpan: 4
                Layout.fillWidth: true
                spacing: 12
                Label {
                    objectName: "ageText"
                    textFormat: Text.PlainText
                    text: page.profileCreated !== undefined ? Converters.UnixTimeConverterYears(page.profileCreated) : "..."
                }
                Label {
                    objectName: "linkKarmaText"
                    textFormat: Text.PlainText
                    text: (page.linkKarma ?? "...") + " " + qsTr("link karma")
                }
                Label {
                    objectName: "commentKarmaText"
                    textFormat: Text.PlainText
                    text: (page.commentKarma ?? "...") + " " + qsTr("comment karma")
                }
            }
            Item {
                Layout.columnSpan: 4
                Layout.fillWidth: true
                implicitHeight: Math.max(btnLogout.implicitHeight, btnSendMessage.implicitHeight)
                ActionButton {
                    id: btnLogout
                    objectName: "btnLogout"
                    glyph: "logout"
                    flat: true
                    text: qsTr("sign out")
                    visible: page.vm ? Converters.BooleanToVisibilityConverter(page.vm.ShowLogoutButton) : false
                    onClicked: page.btnLogout_Tapped()
                }
                ActionButton {
                    id: btnSendMessage
                    objectName: "btnSendMessage"
                    glyph: "email-outline"
                    flat: true
                    text: qsTr("send message")
                    visible: page.vm ? Converters.BooleanToVisibilityInverter(page.vm.ShowLogoutButton) : true
                    onClicked: page.btnSendMessage_Tapped()
                }
            }
        }
        PageTabBar {
            id: pivot
            objectName: "pivot"
            Layout.fillWidth: true
            PageTabButton { text: qsTr("posts") }
            PageTabButton { text: qsTr("comments") }
        }
        StackLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            currentIndex: pivot.currentIndex

            ListView {
                id: lstPosts
                objectName: "lstPosts"
                clip: true
                reuseItems: true
                model: page.vm ? page.vm.UserSubmittedPosts : null
                currentIndex: page.selectedIndex
                highlightFollowsCurrentItem: false
                delegate: PostViewSmall {
                    id: card
                    required property SubRedditPost modelData
                    required property int index
                    width: ListView.view.width
                    Component.onCompleted: card.SubRedditPost = Qt.binding(() => card.modelData)
                    TapHandler {
                        onTapped: eventPoint => {
                            const at = card.mapFromItem(null, eventPoint.scenePosition.x, eventPoint.scenePosition.y);
                            page.ItemTapped(card, card.index, at.x, at.y);
                        }
                    }
                }
            }
            ListView {
                id: lstComments
                objectName: "lstComments"
                clip: true
                reuseItems: true
                model: page.vm ? page.vm.UserSubmittedComments : null
                delegate: ProfileViewComments {
                    required property Comment modelData
                    width: ListView.view.width
                    comment: modelData
                }
            }
        }
    }
}
