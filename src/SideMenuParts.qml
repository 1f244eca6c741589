pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Brindlecap.Shell
import Brindlecap.Platform
import Brindlecap.Core.Models
import Brindlecap.CustomControls

// What the side menu shows: its header, the "Go to a subreddit" box with its suggestions, the
// subscribed list with its options and the menu's buttons. Made when the menu first shows.
Item {
    id: parts
    required property MainPageBase page
    readonly property alias subRedditList: lstSubReddits
    readonly property alias searchBox: txtAutoSuggestBox

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Rectangle {
            id: headerSideMenu
            objectName: "headerSideMenu"
            Layout.fillWidth: true
            Layout.preferredHeight: 56
            color: Material.accent
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 12
                anchors.rightMargin: 4
                spacing: 10
                Image {
                    id: imgLogo
                    objectName: "imgLogo"
                    source: "qrc:/Brindlecap/Platform/brindlecap.svg"
                    sourceSize.width: 32
                    sourceSize.height: 32
                    Layout.preferredWidth: 32
                    Layout.preferredHeight: 32
                }
                Label {
                    textFormat: Text.PlainText
                    text: "Brindlecap"
                    color: "white"
                    font.pixelSize: Math.round(18 * TextSize.scale)
                    font.bold: true
                    Layout.fillWidth: true
                }
                IconButton {
                    id: btnMulti
                    objectName: "btnMulti"
                    glyph: "view-list"
                    text: qsTr("Multis")
                    Material.foreground: "white"
                    onClicked: parts.page.btnMulti_Tapped()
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
                onTextEdited: parts.page.DataContext.SearchedSubName = text
                onAccepted: text = parts.page.txtAutoSuggestBox_QuerySubmitted(text, null)
                // Another account brings another list: what the box held was typed against the old one.
                readonly property bool signedIn: parts.page.DataContext.SignedIn
                onSignedInChanged: {
                    txtAutoSuggestBox.clear();
                    parts.page.DataContext.SearchedSubName = "";
                }
            }
        }

        ListView {
            id: lstSubReddits
            objectName: "lstSubReddits"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: parts.page.DataContext.SubRedditList
            ScrollBar.vertical: ScrollBar {}
            activeFocusOnTab: true
            Accessible.role: Accessible.List
            Accessible.name: qsTr("Subreddits")
            ListKeyNavigation {}
            delegate: ItemDelegate {
                id: entry
                required property SubRedditInfo modelData
                required property int index
                objectName: "sub_" + (modelData?.Name ?? "")
                focus: ListView.isCurrentItem
                Accessible.name: modelData?.Name ?? ""
                Keys.onReturnPressed: entry.clicked()
                Keys.onEnterPressed: entry.clicked()
                width: ListView.view.width
                height: Math.max(40, implicitContentHeight)
                padding: 0
                // By name: a refilled list holds new entries for the same subreddits, and the
                // selection keeps pointing at the entry it was made from.
                highlighted: {
                    const selected = parts?.page?.DataContext.SelectedSubReddit
                    return !!selected && !!modelData && (selected === modelData || (selected.Name !== "" && selected.Name === modelData.Name))
                }
                contentItem: SubRedditEntryView {
                    typeName: "SubRedditTitleView"
                    entry: entry.modelData
                    onTapped: source => parts.page.lstSubReddits_Tapped(entry, source)
                }
                onClicked: {
                    lstSubReddits.currentIndex = index
                    parts.page.DataContext.SelectedSubReddit = modelData
                }
                // Takes the right button from the row, which would select the entry too.
                MouseArea {
                    anchors.fill: parent
                    acceptedButtons: Qt.RightButton
                    onClicked: if (parts.page.lstSubReddits_RightTapped(entry.modelData)) subOptions.popup()
                }
            }
            Connections {
                target: parts.page
                function onFocusSubRedditList() { lstSubReddits.forceActiveFocus() }
            }
        }

        MenuButton {
            page: parts.page
            id: btnAccount
            objectName: "btnAccount"
            glyph: "account-circle"
            text: parts.page.DataContext.UserAccountName
            // The account's name is the service's: drawn here, plain, after the entry's glyph.
            contentItem: Row {
                spacing: 16
                Icon {
                    name: btnAccount.glyph
                    size: 22
                    anchors.verticalCenter: parent.verticalCenter
                }
                Label {
                    width: btnAccount.availableWidth - 22 - parent.spacing
                    text: btnAccount.text
                    font: btnAccount.font
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
            onClicked: parts.page.btnAccount_Tapped()
        }
        MenuButton {
            page: parts.page
            id: btnMessaging
            objectName: "btnMessaging"
            glyph: "inbox"
            text: qsTr("Inbox")
            // Without an account there is no inbox to show.
            visible: parts.page.DataContext.SignedIn
            onClicked: parts.page.btnMessaging_Tapped()
            Rectangle {
                objectName: "unreadBadge"
                visible: parts.page.DataContext.HasUnreadMessages
                anchors.right: parent.right
                anchors.rightMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                width: Math.max(22, unreadCount.implicitWidth + 10)
                height: 22
                radius: 11
                color: Material.accent
                Label {
                    id: unreadCount
                    objectName: "unreadMessageCount"
                    textFormat: Text.PlainText
                    anchors.centerIn: parent
                    text: parts.page.DataContext.UnreadMessageCount
                    color: ThemeRoles.onColor(Material.accent)
                    font.pixelSize: Math.round(12 * TextSize.scale)
                }
            }
        }
        MenuButton {
            page: parts.page
            id: btnGoToSettings
            objectName: "btnGoToSettings"
            glyph: "settings"
            text: qsTr("Settings")
            onClicked: parts.page.btnGoToSettings_Tapped()
        }
    }

    // The suggestions of the search box, under it.
    Popup {
        id: suggestions
        objectName: "suggestions"
        x: 8
        y: gridSearch.y + gridSearch.height - 4
        width: parts.width - 16
        height: Math.min(240, suggestionList.contentHeight + 8)
        padding: 4
        visible: txtAutoSuggestBox.activeFocus && suggestionList.count > 0
        closePolicy: Popup.CloseOnEscape
        ListView {
            id: suggestionList
            anchors.fill: parent
            clip: true
            model: parts.page.DataContext.SearchSuggestions
            delegate: ItemDelegate {
                id: suggestion
                required property SubRedditInfo modelData
                objectName: "suggestion_" + (modelData?.Name ?? "")
                width: ListView.view.width
                height: Math.max(40, implicitContentHeight)
                padding: 0
                contentItem: SubRedditEntryView {
                    typeName: "SubRedditTitleViewSearchResult"
                    entry: suggestion.modelData
                }
                onClicked: {
                    txtAutoSuggestBox.text = modelData.Name
                    txtAutoSuggestBox.text = parts.page.txtAutoSuggestBox_QuerySubmitted(txtAutoSuggestBox.text, modelData)
                }
            }
        }
    }

    FittedMenu {
        id: subOptions
        objectName: "subOptions"
        IconMenuItem {
            objectName: "btnPinToTitleBar"
            glyph: "pin"
            text: qsTr("Pin to title bar")
            visible: parts.page.PinsVisible
            height: visible ? implicitHeight : 0
            onTriggered: parts.page.btnPinToTitleBar_Click()
        }
        IconMenuItem {
            objectName: "btnAddFavorite"
            glyph: "star"
            text: qsTr("Favourite on or off")
            onTriggered: parts.page.btnAddFavorite_Click()
        }
        IconMenuItem {
            objectName: "btnUnsubscribe"
            glyph: "minus-circle"
            text: qsTr("Unsubscribe")
            onTriggered: parts.page.btnUnsubscribe_Click()
        }
    }

    // Drag-to-close on a menu button; X is the drag's translation.
    component MenuButton: ItemDelegate {
        id: menuButton
        required property MainPageBase page
        property string glyph
        Layout.fillWidth: true
        // Unlike list rows, the menu's buttons are Tab stops.
        focusPolicy: Qt.StrongFocus
        Accessible.name: menuButton.text
        contentItem: Row {
            spacing: 16
            Icon {
                name: menuButton.glyph
                size: 22
                anchors.verticalCenter: parent.verticalCenter
            }
            // A long account name ends in an ellipsis rather than under the badge or the edge.
            Label {
                width: menuButton.availableWidth - 22 - parent.spacing
                text: menuButton.text
                textFormat: Text.PlainText
                font: menuButton.font
                elide: Text.ElideRight
                anchors.verticalCenter: parent.verticalCenter
            }
        }
        DragHandler {
            target: null
            yAxis.enabled: false
            onActiveChanged: {
                if (active)
                    menuButton.page.rectToCloseMenu_ManipulationStarted()
                else
                    menuButton.page.rectToCloseMenu_ManipulationCompleted(translation.x)
            }
            onTranslationChanged: if (active) menuButton.page.rectToCloseMenu_ManipulationDelta(translation.x)
        }
    }
}
