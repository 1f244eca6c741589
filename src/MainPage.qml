pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Brindlecap.Platform
import Brindlecap.ViewModel
import Brindlecap.Core.Models
import Brindlecap.CustomControls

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
    sideBarText: sideBar.text

    readonly property MainPageViewModel vm: page.DataContext
    // The visual state group: wide from a 1000 px wide page; its setters can be taken away.
    readonly property string visualState: width >= 1000 ? "WideState" : "NarrowState"
    readonly property bool wideLayout: visualState === "WideState" && page.WideStateHasSetters
                                       && page.RelativePanelColumnSpan !== 2
    readonly property real listColumnWidth: Math.max(380, Math.round(width * 0.38))
    property bool loaded: false

    function tryLoad() {
        if (!loaded && width > 0 && height > 0 && Window.window) {
            loaded = true
            page.Page_Loaded(visualState)
        }
    }
    onWidthChanged: tryLoad()
    onHeightChanged: tryLoad()
    Component.onCompleted: tryLoad()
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

        Item {
            id: relativePanel
            objectName: "relativePanel"
            width: page.wideLayout ? page.listColumnWidth : parent.width
            height: parent.height

            FrameBase {
                id: navFrame
                objectName: "navFrame"
                anchors.fill: parent
                clip: true
            }

            AppHeaderControlCompact {
                id: header
                objectName: "header"
                DataContext: page.vm
                HeaderMode: page.vm.HeaderMode
                width: parent.width
                height: 48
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

        Rectangle {
            id: profileGridSinglePost
            objectName: "profileGridSinglePost"
            x: rightGrid.x
            width: rightGrid.width
            height: parent.height
            visible: page.SinglePostPanelVisible
            color: palette.window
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
            id: sideBar
            page: page
            anchors.fill: parent
        }
    }

    SearchBarHeader {
        id: searchBarHeader
        objectName: "searchBarHeader"
        anchors.fill: parent
        DataContext: page.vm
        IsShowing: page.vm.ShowSearchPrompt
    }

    // The full-screen overlay of a tapped link.
    Item {
        id: contentPopup
        objectName: "contentPopup"
        readonly property TappedLink content: page.contentPopupContent
        anchors.fill: parent
        visible: content !== null && content.IsPanelOpen
        Rectangle {
            anchors.fill: parent
            color: "#e0101010"
        }
        Label {
            anchors.centerIn: parent
            width: parent.width - 48
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            color: "white"
            text: contentPopup.content ? contentPopup.content.Url : ""
        }
    }

    Shortcut {
        sequence: "Ctrl+Q"
        onActivated: Qt.quit()
    }
}
