pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Brindlecap.Shell
import Brindlecap.Platform
import Brindlecap.ViewModel
import Brindlecap.Core.Models
import Brindlecap.CustomControls
import Brindlecap.Behaviors
import Brindlecap.Markdown

// The app's root page: the title row, the side menu over the content, the side bar, the header,
// the search overlay and the full-screen overlay host, with the wide layout's right column.
MainPageBase {
    id: page
    objectName: "MainPage"
    navFrame: navFrame
    splitView: splitView
    splitViewSideBar: splitViewSideBar
    rightGrid: rightGrid
    profileGridSinglePost: profileGridSinglePost
    lstSubReddits: sideMenu.subRedditList
    lstPins: titleRow.pinList
    sideBarText: sideBarPane.text

    readonly property MainPageViewModel vm: page.DataContext
    // The visual state group: wide from a 1000 px wide page; its setters can be taken away.
    readonly property string visualState: width >= 1000 ? "WideState" : "NarrowState"
    readonly property bool wideLayout: visualState === "WideState" && page.WideStateHasSetters
                                       && page.RelativePanelColumnSpan !== 2
    // Wide enough for a card with a large picture to keep its votes and its count with the word
    // on one line (a card this wide lays its picture beside its text).
    readonly property real listColumnWidth: Math.max(460, Math.round(width * 0.38))
    readonly property bool pageHasPostPane: {
        const type = navFrame.currentPageType
        return type === "" || type === "PostListView" || type === "ProfileView" || type === "ProfileSinglePostView"
    }
    property bool loaded: false
    property bool completed: false
    // The frame's page, untyped: the post list's page says when nothing of it lies under the header.
    readonly property var framePage: navFrame.content

    // Loaded: once complete, sized and in a window.
    function tryLoad() {
        if (completed && !loaded && width > 0 && height > 0 && Window.window) {
            loaded = true
            page.Page_Loaded(visualState)
        }
    }
    onWidthChanged: tryLoad()
    onHeightChanged: tryLoad()
    Component.onCompleted: {
        completed = true
        tryLoad()
    }
    onVisualStateChanged: if (loaded) page.VisualStateGroup_CurrentStateChanged(visualState)

    TitleRow {
        id: titleRow
        page: page
        width: parent.width
        height: 32
    }

    // The menu split view; its content is the main content panel and the right column.
    PaneSplitView {
        id: splitView
        objectName: "splitView"
        anchors.fill: parent
        anchors.topMargin: page.SplitViewTopMargin
        pane: SideMenuPane {
            id: sideMenu
            page: page
            anchors.fill: parent
        }

        SideMenuBehavior {
            isMenuOpen: page.vm.IsMenuOpen
        }
        FocusLayer {
            area: sideMenu
            active: page.vm.IsMenuOpen
            initialFocus: sideMenu.searchBox
        }

        Item {
            id: relativePanel
            objectName: "relativePanel"
            // The list column beside the post pane; the pages that have no post beside them (the
            // settings, the inbox and its conversations) take the whole width.
            width: page.wideLayout && page.RightGridOpacity > 0 && page.pageHasPostPane ? page.listColumnWidth : parent.width
            height: parent.height

            // First in the Tab order (reading order), drawn over the page.
            AppHeaderControlCompact {
                id: header
                objectName: "header"
                z: 1
                dataContext: page.vm
                headerMode: page.vm.HeaderMode
                backdropSource: navFrame
                backdropSourceBehind: !(page.framePage && page.framePage.headerSpaceKept === true)
                width: parent.width
                height: 48
            }

            FrameBase {
                id: navFrame
                objectName: "navFrame"
                anchors.fill: parent
                clip: true
            }
        }

        Item {
            id: rightGrid
            objectName: "rightGrid"
            x: relativePanel.width
            width: parent.width - x
            height: parent.height
            visible: page.wideLayout
            opacity: page.RightGridOpacity
            clip: true
        }

        // The line between the list and the post pane, so their bars read as two.
        Rectangle {
            objectName: "paneDivider"
            x: rightGrid.x
            width: 1
            height: parent.height
            z: 1
            visible: rightGrid.visible && rightGrid.opacity > 0
            color: Material.dividerColor
        }

        Rectangle {
            id: profileGridSinglePost
            objectName: "profileGridSinglePost"
            x: rightGrid.x
            width: rightGrid.width
            height: parent.height
            visible: page.SinglePostPanelVisible
            color: Material.background
        }

        // The edge strip the menu is swiped in from.
        Item {
            id: swipeRectangle
            objectName: "swipeRectangle"
            width: 12
            height: parent.height
            z: 2
            DragHandler {
                target: null
                yAxis.enabled: false
                onActiveChanged: {
                    if (active)
                        page.swipeRectangle_ManipulationStarted()
                    else
                        page.swipeRectangle_ManipulationCompleted(translation.x)
                }
                onTranslationChanged: if (active) page.swipeRectangle_ManipulationDelta(translation.x)
            }
        }
    }

    // The side bar of the current subreddit, over the right edge.
    PaneSplitView {
        id: splitViewSideBar
        objectName: "splitViewSideBar"
        anchors.fill: splitView
        paneOnRight: true
        pane: SideBarPane {
            id: sideBarPane
            page: page
            anchors.fill: parent
        }

        SideBarBehavior {
            isSideBarOpen: page.vm.IsSideBarOpen
        }
        FocusLayer {
            area: sideBarPane
            active: page.vm.IsSideBarOpen
        }
    }

    // The search overlay, made the first time it is asked for and kept: most starts never search.
    // By its file, so its types load then too.
    Loader {
        id: searchBarLoader
        readonly property bool wanted: page.vm.ShowSearchPrompt
        anchors.fill: parent
        function make() {
            if (wanted && status === Loader.Null)
                // Made hidden, then shown as any later opening is.
                setSource("qrc:/Brindlecap/CustomControls/SearchBarHeader.qml",
                          { objectName: "searchBarHeader", dataContext: page.vm, isShowing: false })
        }
        onWantedChanged: make()
        Component.onCompleted: make()
        onLoaded: item.isShowing = Qt.binding(() => page.vm.ShowSearchPrompt)
    }

    // The full-screen overlay of a tapped link.
    Item {
        id: contentPopup
        objectName: "contentPopup"
        readonly property TappedLink content: page.contentPopupContent
        anchors.fill: parent
        visible: content !== null && content.IsPanelOpen
        // The frame and its panels come from the views, found by their registered name.
        Loader {
            id: fullScreenPanel
            objectName: "fullScreenPanel"
            anchors.fill: parent
            active: contentPopup.content !== null
            source: PageTypes.UrlOf("BaseFullScreenPanel")
            onLoaded: item.DataContext = Qt.binding(() => contentPopup.content)
        }
    }

    Shortcut {
        sequence: "Ctrl+Q"
        onActivated: Qt.quit()
    }

    // The main places by keyboard; off while the overlay has the keys (its editors keep Ctrl+I).
    // The linter does not know the standard keys.
    // qmllint disable unqualified
    readonly property bool placeShortcutsOn: !contentPopup.visible
    Shortcut {
        objectName: "shortcutSearch"
        sequences: [StandardKey.Find]
        enabled: page.placeShortcutsOn
        onActivated: page.vm.ShowSearchPrompt = true
    }
    Shortcut {
        objectName: "shortcutSettings"
        sequence: "Ctrl+,"
        enabled: page.placeShortcutsOn
        onActivated: page.btnGoToSettings_Tapped()
    }
    Shortcut {
        objectName: "shortcutInbox"
        sequence: "Ctrl+I"
        enabled: page.placeShortcutsOn
        onActivated: page.btnMessaging_Tapped()
    }
    Shortcut {
        objectName: "shortcutRefresh"
        sequences: [StandardKey.Refresh]
        enabled: page.placeShortcutsOn
        onActivated: page.RefreshShortcut()
    }
    Shortcut {
        objectName: "shortcutNewPost"
        sequences: [StandardKey.New]
        enabled: page.placeShortcutsOn
        onActivated: page.NewPostShortcut()
    }
    Shortcut {
        objectName: "shortcutHelp"
        sequences: [StandardKey.HelpContents, "?"]
        enabled: page.placeShortcutsOn
        onActivated: shortcutsHelp.make().open()
    }
    // qmllint enable unqualified

    // Made the first time it is asked for, kept after.
    LazyMenu {
        id: shortcutsHelp
        host: page
        Dialog {
            id: shortcutsDialog
            objectName: "shortcutsHelp"
            parent: Overlay.overlay
            anchors.centerIn: parent
            width: Math.min(implicitWidth, page.width - 32)
            modal: true
            Overlay.modal: ModalDim {}
            focus: true
            title: qsTr("Keyboard shortcuts")
            standardButtons: Dialog.Close
            ListView {
                objectName: "shortcutList"
                // The dialog's width, narrower than this in a narrow window: the rows wrap in it.
                width: shortcutsDialog.availableWidth
                implicitWidth: 460
                implicitHeight: contentHeight
                interactive: false
                activeFocusOnTab: false
                model: [
                    [qsTr("Search"), qsTr("Ctrl+F")],
                    [qsTr("Settings"), qsTr("Ctrl+,")],
                    [qsTr("Inbox"), qsTr("Ctrl+I")],
                    [qsTr("Refresh the posts"), qsTr("F5")],
                    [qsTr("New post"), qsTr("Ctrl+N")],
                    [qsTr("Back, or close what is open"), qsTr("Escape, Alt+Left")],
                    [qsTr("Next or previous control"), qsTr("Tab, Shift+Tab")],
                    [qsTr("Move through posts and comments"), qsTr("Up, Down, Page Up, Page Down, Home, End")],
                    [qsTr("Open the post"), qsTr("Enter")],
                    [qsTr("The post's menu"), qsTr("Menu, Shift+F10")],
                    [qsTr("Vote, save, tick a box"), qsTr("Space or Enter")],
                    [qsTr("Bold, italics, link in the editor"), qsTr("Ctrl+B, Ctrl+I, Ctrl+K")],
                    [qsTr("A tab in the editor"), qsTr("Ctrl+Tab")],
                    [qsTr("These shortcuts"), qsTr("F1 or ?")],
                    [qsTr("Quit"), qsTr("Ctrl+Q")]
                ]
                delegate: RowLayout {
                    id: shortcutRow
                    required property var modelData
                    width: ListView.view.width
                    spacing: 16
                    Accessible.role: Accessible.StaticText
                    Accessible.name: modelData[0] + ": " + modelData[1]
                    Label {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        text: shortcutRow.modelData[0]
                        wrapMode: Text.Wrap
                    }
                    Label {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        text: shortcutRow.modelData[1]
                        font.bold: true
                        wrapMode: Text.Wrap
                    }
                }
            }
        }
    }

    // The 32 px title row: the back button, the home button and the pins; its empty part moves the window.
    component TitleRow: Item {
        id: row
        // Clipped as everything under it is (its content stays inside): the scene graph makes
        // pipelines of their own for text and shapes drawn outside any clip.
        clip: true
        required property MainPageBase page
        readonly property alias pinList: lstPins
        readonly property real backWidth: 44

        Item {
            id: mainTitleBar
            objectName: "MainTitleBar"
            x: row.page.TitleBarColumn === 0 ? 0 : row.backWidth
            width: row.page.TitleBarColumnSpan === 2 || row.page.TitleBarColumn === 0 ? row.width : row.width - row.backWidth
            height: row.height

            // Dragging the empty part of the row moves the window.
            DragHandler {
                target: null
                onActiveChanged: if (active) row.Window.window.startSystemMove()
            }

            Row {
                id: gridTitleBar
                objectName: "GridTitleBar"
                x: row.page.TitleBarColumn === 0 ? row.backWidth : 0
                height: parent.height
                spacing: 4
                visible: row.page.GridTitleBarVisible

                IconButton {
                    id: btnLoadHomeSub
                    objectName: "btnLoadHomeSub"
                    text: qsTr("Home")
                    glyph: "home"
                    showLabel: false
                    height: parent.height
                    visible: row.page.PinsVisible
                    onClicked: row.page.btnLoadHomeSub_Tapped()
                }

                ListView {
                    id: lstPins
                    objectName: "lstPins"
                    width: Math.min(contentWidth, mainTitleBar.width - btnLoadHomeSub.width - 120)
                    height: parent.height
                    orientation: ListView.Horizontal
                    visible: row.page.PinsVisible
                    interactive: contentWidth > width
                    clip: true
                    currentIndex: -1
                    spacing: 2
                    model: row.page.DataContext.PinnedSubRedditList
                    delegate: ToolButton {
                        id: pin
                        required property SubRedditInfo modelData
                        required property int index
                        objectName: "pin_" + (modelData?.Name ?? "")
                        height: ListView.view.height
                        text: modelData?.Name ?? ""
                        font.pixelSize: Math.round(12 * TextSize.scale)
                        font.capitalization: Font.MixedCase
                        contentItem: Label {
                            text: pin.text
                            font: pin.font
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            verticalAlignment: Text.AlignVCenter
                            horizontalAlignment: Text.AlignHCenter
                            color: pin.highlighted ? pin.Material.accent : pin.Material.foreground
                        }
                        highlighted: ListView.isCurrentItem
                        onClicked: row.page.lstPins_Tapped(pin.modelData)
                        // Takes the right button from the button, which would load the pin too.
                        MouseArea {
                            anchors.fill: parent
                            acceptedButtons: Qt.RightButton
                            onClicked: if (row.page.lstPins_RightTapped(pin.modelData)) pinOptions.make().popup()
                        }
                    }
                }
            }
        }

        IconButton {
            id: btnBack
            objectName: "btnBack"
            text: qsTr("Back")
            glyph: "arrow-left"
            showLabel: false
            width: row.backWidth
            height: row.height
            enabled: row.page.navFrame !== null && (row.page.navFrame.canGoBack || row.page.DataContext.ShowSearchPrompt)
            // An open overlay panel has its own back button: one is enough.
            visible: !(row.page.contentPopupContent && row.page.contentPopupContent.IsPanelOpen)
            onClicked: row.page.btnBack_Tapped()
        }

        LazyMenu {
            id: pinOptions
            host: row
            FittedMenu {
                objectName: "pinOptions"
                IconMenuItem {
                    objectName: "btnRemovePin"
                    glyph: "pin-off"
                    text: qsTr("Remove pin")
                    onTriggered: row.page.btnRemovePin_Click()
                }
            }
        }
    }

    // The side menu: the logo, the subreddit search box with its suggestions, the subscribed list and
    // the account, inbox and settings buttons. A leftward drag on the buttons pulls the menu out.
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

    component SideMenuPane: Rectangle {
        id: panelMenuPaneRoot
        objectName: "panelMenuPaneRoot"
        required property MainPageBase page
        readonly property alias subRedditList: lstSubReddits
        readonly property alias searchBox: txtAutoSuggestBox
        color: Material.background

        // A tap on the panel's own background closes the menu; taps on its parts do not.
        TapHandler {
            onTapped: function (eventPoint) {
                panelMenuPaneRoot.page.panelMenuPaneRoot_TappedAt(panelMenuPaneRoot, eventPoint.position)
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
                    // Another account brings another list: what the box held was typed against the old one.
                    readonly property bool signedIn: panelMenuPaneRoot.page.DataContext.SignedIn
                    onSignedInChanged: {
                        txtAutoSuggestBox.clear();
                        panelMenuPaneRoot.page.DataContext.SearchedSubName = "";
                    }
                }
            }

            ListView {
                id: lstSubReddits
                objectName: "lstSubReddits"
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                model: panelMenuPaneRoot.page.DataContext.SubRedditList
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
                        const selected = panelMenuPaneRoot?.page?.DataContext.SelectedSubReddit
                        return !!selected && !!modelData && (selected === modelData || (selected.Name !== "" && selected.Name === modelData.Name))
                    }
                    contentItem: SubRedditEntryView {
                        typeName: "SubRedditTitleView"
                        entry: entry.modelData
                        onTapped: source => panelMenuPaneRoot.page.lstSubReddits_Tapped(entry, source)
                    }
                    onClicked: {
                        lstSubReddits.currentIndex = index
                        panelMenuPaneRoot.page.DataContext.SelectedSubReddit = modelData
                    }
                    // Takes the right button from the row, which would select the entry too.
                    MouseArea {
                        anchors.fill: parent
                        acceptedButtons: Qt.RightButton
                        onClicked: if (panelMenuPaneRoot.page.lstSubReddits_RightTapped(entry.modelData)) subOptions.make().popup()
                    }
                }
                Connections {
                    target: panelMenuPaneRoot.page
                    function onFocusSubRedditList() { lstSubReddits.forceActiveFocus() }
                }
            }

            MenuButton {
                page: panelMenuPaneRoot.page
                id: btnAccount
                objectName: "btnAccount"
                glyph: "account-circle"
                text: panelMenuPaneRoot.page.DataContext.UserAccountName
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
                onClicked: panelMenuPaneRoot.page.btnAccount_Tapped()
            }
            MenuButton {
                page: panelMenuPaneRoot.page
                id: btnMessaging
                objectName: "btnMessaging"
                glyph: "inbox"
                text: qsTr("Inbox")
                // Without an account there is no inbox to show.
                visible: panelMenuPaneRoot.page.DataContext.SignedIn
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
                    color: Material.accent
                    Label {
                        id: unreadCount
                        objectName: "unreadMessageCount"
                        textFormat: Text.PlainText
                        anchors.centerIn: parent
                        text: panelMenuPaneRoot.page.DataContext.UnreadMessageCount
                        color: ThemeRoles.onColor(Material.accent)
                        font.pixelSize: Math.round(12 * TextSize.scale)
                    }
                }
            }
            MenuButton {
                page: panelMenuPaneRoot.page
                id: btnGoToSettings
                objectName: "btnGoToSettings"
                glyph: "settings"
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
                        txtAutoSuggestBox.text = panelMenuPaneRoot.page.txtAutoSuggestBox_QuerySubmitted(txtAutoSuggestBox.text, modelData)
                    }
                }
            }
        }

        LazyMenu {
            id: subOptions
            host: panelMenuPaneRoot
            FittedMenu {
                objectName: "subOptions"
                IconMenuItem {
                    objectName: "btnPinToTitleBar"
                    glyph: "pin"
                    text: qsTr("Pin to title bar")
                    visible: panelMenuPaneRoot.page.PinsVisible
                    height: visible ? implicitHeight : 0
                    onTriggered: panelMenuPaneRoot.page.btnPinToTitleBar_Click()
                }
                IconMenuItem {
                    objectName: "btnAddFavorite"
                    glyph: "star"
                    text: qsTr("Favourite on or off")
                    onTriggered: panelMenuPaneRoot.page.btnAddFavorite_Click()
                }
                IconMenuItem {
                    objectName: "btnUnsubscribe"
                    glyph: "minus-circle"
                    text: qsTr("Unsubscribe")
                    onTriggered: panelMenuPaneRoot.page.btnUnsubscribe_Click()
                }
            }
        }
    }

    // The side bar of the current subreddit: its picture and icon, name, subscriber count, the
    // subscribe box and its description; links in the text go to the link hub.
    component SideBarPane: Rectangle {
        id: sideBar
        required property MainPageBase page
        readonly property alias text: sideBarText
        readonly property var about: page.sideBarAbout
        readonly property string iconSource: {
            const sub = page.DataContext.SelectedSubReddit
            const icon = sub ? sub.IconImage : ""
            return icon.startsWith("http://") || icon.startsWith("https://") ? icon : "qrc:/Brindlecap/Platform/brindlecap.svg"
        }
        color: Material.background

        Flickable {
            anchors.fill: parent
            contentHeight: column.implicitHeight + 24
            clip: true
            ScrollBar.vertical: ScrollBar {}

            ColumnLayout {
                id: column
                width: sideBar.width
                spacing: 8

                Item {
                    Layout.fillWidth: true
                    Layout.preferredHeight: 150
                    Image {
                        id: imgSideBar
                        objectName: "imgSideBar"
                        anchors.fill: parent
                        fillMode: Image.PreserveAspectCrop
                        asynchronous: true
                        source: sideBar.about && sideBar.about.banner_img.startsWith("http") ? sideBar.about.banner_img : ""
                        opacity: 0.85
                    }
                    Rectangle {
                        anchors.fill: parent
                        visible: imgSideBar.status !== Image.Ready
                        color: Material.accent
                        opacity: 0.8
                    }
                    Rectangle {
                        id: headerEllipse
                        objectName: "headerEllipse"
                        width: 72
                        height: 72
                        radius: 36
                        anchors.left: parent.left
                        anchors.leftMargin: 16
                        anchors.bottom: parent.bottom
                        anchors.bottomMargin: 12
                        color: Material.dialogColor
                        clip: true
                        Image {
                            id: imgSideBarHeaderIcon
                            objectName: "imgSideBarHeaderIcon"
                            anchors.fill: parent
                            anchors.margins: 4
                            fillMode: Image.PreserveAspectFit
                            asynchronous: true
                            sourceSize.width: 64
                            sourceSize.height: 64
                            property bool broken: false
                            onStatusChanged: if (status === Image.Error) broken = true
                            source: broken ? "qrc:/Brindlecap/Platform/brindlecap.svg" : sideBar.iconSource
                        }
                    }
                }

                Label {
                    id: tbSideBarHeader
                    objectName: "tbSideBarHeader"
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    text: sideBar.about ? sideBar.about.display_name : ""
                    font.pixelSize: Math.round(22 * TextSize.scale)
                    font.bold: true
                    elide: Text.ElideRight
                }
                RowLayout {
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    Label {
                        id: sideBarUserCount
                        objectName: "sideBarUserCount"
                        textFormat: Text.PlainText
                        text: sideBar.about ? Number(sideBar.about.subscribers).toLocaleString(Qt.locale(), "f", 0) + " " + qsTr("subscribers") : ""
                        opacity: 0.7
                        Layout.fillWidth: true
                        // Beside the box in a narrow bar or at large text: on two lines, never under it.
                        wrapMode: Text.Wrap
                    }
                    CheckBox {
                        id: btnSubscribe
                        objectName: "btnSubscribe"
                        text: qsTr("Subscribed")
                        checked: sideBar.about ? sideBar.about.user_is_subscriber === true : false
                        onClicked: sideBar.page.btnSubscribe_Click()
                    }
                }
                MarkdownTextBlock {
                    id: sideBarText
                    objectName: "sideBarText"
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    Layout.preferredHeight: implicitHeight
                    markdown: sideBar.about ? sideBar.about.description : ""
                }
            }
        }
    }
}
