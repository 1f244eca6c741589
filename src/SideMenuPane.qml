pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brindlecap.Core.Models

// The side menu: the logo, the subreddit search box with its suggestions, the subscribed list and
// the account, inbox and settings buttons. A leftward drag on the buttons pulls the menu out.
Rectangle {
    id: panelMenuPaneRoot
    objectName: "panelMenuPaneRoot"
    required property MainPageBase page
    readonly property alias subRedditList: lstSubReddits
    color: palette.window

    // A tap on the panel's own background closes the menu; taps on its parts do not.
    TapHandler {
        onTapped: function (eventPoint) {
            panelMenuPaneRoot.page.panelMenuPaneRoot_TappedAt(panelMenuPaneRoot, eventPoint.position)
        }
    }

    // Drag-to-close on a menu button; X is the drag's translation.
    component MenuButton: ItemDelegate {
        id: menuButton
        Layout.fillWidth: true
        icon.width: 20
        icon.height: 20
        DragHandler {
            target: null
            yAxis.enabled: false
            onActiveChanged: {
                if (active)
                    panelMenuPaneRoot.page.rectToCloseMenu_ManipulationStarted()
                else
                    panelMenuPaneRoot.page.rectToCloseMenu_ManipulationCompleted(translation.x)
            }
            onTranslationChanged: if (active) panelMenuPaneRoot.page.rectToCloseMenu_ManipulationDelta(translation.x)
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Rectangle {
            id: headerSideMenu
            objectName: "headerSideMenu"
            Layout.fillWidth: true
            Layout.preferredHeight: 56
            color: palette.highlight
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 12
                anchors.rightMargin: 4
                spacing: 10
                Image {
                    id: imgLogo
                    objectName: "imgLogo"
                    source: "qrc:/Brindlecap/Platform/brindlecap.png"
                    sourceSize.width: 32
                    sourceSize.height: 32
                    Layout.preferredWidth: 32
                    Layout.preferredHeight: 32
                }
                Label {
                    text: "Brindlecap"
                    color: palette.highlightedText
                    font.pixelSize: 18
                    font.bold: true
                    Layout.fillWidth: true
                }
                ToolButton {
                    id: btnMulti
                    objectName: "btnMulti"
                    text: qsTr("Multis")
                    font.pixelSize: 12
                    palette.buttonText: palette.highlightedText
                    onClicked: panelMenuPaneRoot.page.btnMulti_Tapped()
                }
            }
        }

        Item {
            id: gridSearch
            objectName: "gridSearch"
            Layout.fillWidth: true
            Layout.preferredHeight: 52
            TextField {
                id: txtAutoSuggestBox
                objectName: "txtAutoSuggestBox"
                anchors.fill: parent
                anchors.margins: 8
                placeholderText: qsTr("Go to a subreddit")
                selectByMouse: true
                onTextEdited: panelMenuPaneRoot.page.DataContext.SearchedSubName = text
                onAccepted: text = panelMenuPaneRoot.page.txtAutoSuggestBox_QuerySubmitted(text, null)
            }
        }

        ListView {
            id: lstSubReddits
            objectName: "lstSubReddits"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            reuseItems: true
            model: panelMenuPaneRoot.page.DataContext.SubRedditList
            ScrollBar.vertical: ScrollBar {}
            delegate: ItemDelegate {
                id: entry
                required property SubRedditInfo modelData
                required property int index
                objectName: "sub_" + modelData.Name
                width: ListView.view.width
                height: 40
                highlighted: panelMenuPaneRoot.page.DataContext.SelectedSubReddit === modelData
                contentItem: RowLayout {
                    spacing: 10
                    Image {
                        source: entry.modelData.IconImage.startsWith("http") ? entry.modelData.IconImage
                                                                              : "qrc:/Brindlecap/Platform/brindlecap.png"
                        sourceSize.width: 24
                        sourceSize.height: 24
                        asynchronous: true
                        Layout.preferredWidth: 24
                        Layout.preferredHeight: 24
                    }
                    Label {
                        text: entry.modelData.Name
                        elide: Text.ElideRight
                        Layout.fillWidth: true
                    }
                    Label {
                        text: "★"
                        visible: entry.modelData.Favorite && !entry.modelData.alwaysTopOfList
                        opacity: 0.6
                    }
                }
                onClicked: {
                    lstSubReddits.currentIndex = index
                    panelMenuPaneRoot.page.DataContext.SelectedSubReddit = modelData
                }
                TapHandler {
                    acceptedButtons: Qt.RightButton
                    onTapped: if (panelMenuPaneRoot.page.lstSubReddits_RightTapped(entry.modelData)) subOptions.popup()
                }
            }
            Connections {
                target: panelMenuPaneRoot.page
                function onFocusSubRedditList() { lstSubReddits.forceActiveFocus() }
            }
        }

        MenuButton {
            id: btnAccount
            objectName: "btnAccount"
            text: panelMenuPaneRoot.page.DataContext.UserAccountName
            onClicked: panelMenuPaneRoot.page.btnAccount_Tapped()
        }
        MenuButton {
            id: btnMessaging
            objectName: "btnMessaging"
            text: qsTr("Inbox")
            onClicked: panelMenuPaneRoot.page.btnMessaging_Tapped()
            Rectangle {
                objectName: "unreadBadge"
                visible: panelMenuPaneRoot.page.DataContext.HasUnreadMessages
                anchors.right: parent.right
                anchors.rightMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                width: Math.max(22, unreadCount.implicitWidth + 10)
                height: 22
                radius: 11
                color: palette.highlight
                Label {
                    id: unreadCount
                    objectName: "unreadMessageCount"
                    anchors.centerIn: parent
                    text: panelMenuPaneRoot.page.DataContext.UnreadMessageCount
                    color: palette.highlightedText
                    font.pixelSize: 12
                }
            }
        }
        MenuButton {
            id: btnGoToSettings
            objectName: "btnGoToSettings"
            text: qsTr("Settings")
            onClicked: panelMenuPaneRoot.page.btnGoToSettings_Tapped()
        }
    }

    // The suggestions of the search box, under it.
    Popup {
        id: suggestions
        objectName: "suggestions"
        x: 8
        y: gridSearch.y + gridSearch.height - 4
        width: panelMenuPaneRoot.width - 16
        height: Math.min(240, suggestionList.contentHeight + 8)
        padding: 4
        visible: txtAutoSuggestBox.activeFocus && suggestionList.count > 0
        closePolicy: Popup.CloseOnEscape
        ListView {
            id: suggestionList
            anchors.fill: parent
            clip: true
            model: panelMenuPaneRoot.page.DataContext.SearchSuggestions
            delegate: ItemDelegate {
                id: suggestion
                required property SubRedditInfo modelData
                width: ListView.view.width
                text: modelData.Name
                onClicked: {
                    txtAutoSuggestBox.text = modelData.Name
                    txtAutoSuggestBox.text = panelMenuPaneRoot.page.txtAutoSuggestBox_QuerySubmitted(txtAutoSuggestBox.text, modelData)
                }
            }
        }
    }

    Menu {
        id: subOptions
        objectName: "subOptions"
        MenuItem {
            objectName: "btnPinToTitleBar"
            text: qsTr("Pin to title bar")
            visible: panelMenuPaneRoot.page.PinsVisible
            height: visible ? implicitHeight : 0
            onTriggered: panelMenuPaneRoot.page.btnPinToTitleBar_Click()
        }
        MenuItem {
            objectName: "btnAddFavorite"
            text: qsTr("Favourite on or off")
            onTriggered: panelMenuPaneRoot.page.btnAddFavorite_Click()
        }
        MenuItem {
            objectName: "btnUnsubscribe"
            text: qsTr("Unsubscribe")
            onTriggered: panelMenuPaneRoot.page.btnUnsubscribe_Click()
        }
    }
}
