pragma ComponentBehavior: Bound
import QtQuick
import Brindlecap.CustomControls
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Templates as T
import QtQuick.Layouts
import Brindlecap.ViewModel
import Brindlecap.Core.Models
import Brindlecap.Platform

// The search overlay: a panel that slides down over a dimmed page.
SearchBarHeaderBase {
    id: searchHeader
    objectName: "searchHeader"
    readonly property MainPageViewModel vm: searchHeader.dataContext
    header: header
    txtSearch: txtSearch
    cbSearchType: cbSearchType
    cbSort: cbSort
    cbTime: cbTime
    cbLimitSearch: cbLimitSearch
    // Nothing shows until the first opening.
    opacity: 0
    visible: false

    // A choice as wide as its longest entry at the font it shows. The control's own widest-text
    // measure is taken once, at its creation, before the window's font (or a later desktop size)
    // reaches it.
    component ChoiceBox: ComboBox {
        id: box
        FontMetrics {
            id: entryMetrics
            font: box.font
        }
        readonly property real widestEntry: {
            void entryMetrics.font // measured again when the font changes
            const entries = Array.isArray(box.model) ? box.model : []
            let widest = 0
            for (const entry of entries)
                widest = Math.max(widest, entryMetrics.advanceWidth(entry))
            return Math.ceil(widest)
        }
        readonly property T.TextField field: box.contentItem as T.TextField
        implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                                widestEntry + (field ? field.leftPadding + field.rightPadding : 0) + leftPadding + rightPadding)
    }

    FocusLayer {
        active: searchHeader.isShowing
        initialFocus: txtSearch
    }

    Item {
        id: rootGrid
        objectName: "rootGrid"
        anchors.fill: parent

        Rectangle {
            id: rectTransparentBackground
            objectName: "rectTransparentBackground"
            anchors.fill: parent
            color: "#66000000"
            TapHandler {
                onTapped: searchHeader.Rectangle_Tapped()
            }
        }

        Item {
            id: header
            objectName: "header"
            width: parent.width
            height: parent.height
            transform: Translate {}
            // The type's height, or more when larger text needs it; the results keep their place
            // under it.
            readonly property real panelHeight: Math.max(searchHeader.PanelHeight, panelTop.implicitHeight)
            readonly property real listTop: panelHeight + searchHeader.ListTopMargin - searchHeader.PanelHeight

            Rectangle {
                id: background
                objectName: "background"
                width: parent.width
                height: header.panelHeight
                color: Material.background
                // Taps on the panel stay on it.
                TapHandler {}
            }

            ColumnLayout {
                id: panelTop
                objectName: "panelTop"
                width: parent.width
                height: header.panelHeight
                spacing: 6

                RowLayout {
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 4
                    Layout.topMargin: 6
                    Label {
                        id: tbHeader
                        objectName: "tbHeader"
                        textFormat: Text.PlainText
                        text: qsTr("Search")
                        font.pixelSize: Math.round(20 * TextSize.scale)
                        font.bold: true
                        Layout.fillWidth: true
                    }
                    IconButton {
                        id: btnExitSearch
                        objectName: "btnExitSearch"
                        glyph: "close"
                        showLabel: false
                        text: qsTr("Close the search")
                        onClicked: searchHeader.btnExitSearch_Tapped()
                    }
                }

                RowLayout {
                    id: panelSearch
                    objectName: "panelSearch"
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    spacing: 8
                    TextField {
                        id: txtSearch
                        objectName: "txtSearch"
                        Layout.fillWidth: true
                        Accessible.name: qsTr("Search for")
                        placeholderText: qsTr("Search for…")
                        selectByMouse: true
                        Keys.onPressed: function (event) { searchHeader.txtSearch_KeyDown(event.key) }
                    }
                    ActionButton {
                        id: btnSearch
                        objectName: "btnSearch"
                        glyph: "magnify"
                        text: qsTr("Search")
                        highlighted: true
                        onClicked: searchHeader.btnSearch_Tapped()
                    }
                }

                Flickable {
                    id: panelType
                    objectName: "panelType"
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.preferredHeight: cbSearchType.implicitHeight
                    contentWidth: typeRow.implicitWidth
                    clip: true
                    RowLayout {
                        id: typeRow
                        spacing: 8
                        ChoiceBox {
                            id: cbSearchType
                            objectName: "cbSearchType"
                            Accessible.name: qsTr("Search type")
                            model: ["Post", "SubReddit", "User"]
                            onCurrentTextChanged: searchHeader.cbSearchType_SelectionChanged()
                        }
                        CheckBox {
                            id: cbLimitSearch
                            objectName: "cbLimitSearch"
                            visible: searchHeader.FiltersVisible
                            text: qsTr("Limit to this subreddit")
                            onCheckedChanged: if (checked) searchHeader.cbLimitSearch_Checked()
                        }
                    }
                }

                Flickable {
                    id: panelFilters
                    objectName: "panelFilters"
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.preferredHeight: cbSort.implicitHeight
                    contentWidth: spFilters.implicitWidth
                    clip: true
                    visible: searchHeader.FiltersVisible
                    RowLayout {
                        id: spFilters
                        objectName: "spFilters"
                        spacing: 8
                        ChoiceBox {
                            id: cbSort
                            objectName: "cbSort"
                            Accessible.name: qsTr("Sort")
                            model: ["Relevance", "Hot", "Top", "New", "Comments"]
                        }
                        ChoiceBox {
                            id: cbTime
                            objectName: "cbTime"
                            Accessible.name: qsTr("Time")
                            model: ["Past Hour", "Past Day", "Past Week", "Past Month", "Past Year", "All Time"]
                            currentIndex: 5
                        }
                    }
                }
                Item { Layout.fillHeight: true }
            }

            ListView {
                id: lstSubSearch
                objectName: "lstSubSearch"
                y: header.listTop
                width: parent.width
                height: Math.min(contentHeight, searchHeader.height - y)
                clip: true
                model: searchHeader.vm ? searchHeader.vm.SearchedSubs : null
                delegate: ItemDelegate {
                    id: result
                    required property SubRedditInfo modelData
                    objectName: "result_" + (modelData?.Name ?? "")
                    width: ListView.view.width
                    height: Math.max(40, implicitContentHeight)
                    padding: 0
                    contentItem: SubRedditEntryView {
                        typeName: "SubRedditTitleViewSearchResult"
                        entry: result.modelData
                    }
                    background: Rectangle { color: result.hovered ? Material.listHighlightColor : Material.background }
                    onClicked: searchHeader.lstSubSearch_SelectionChanged(modelData)
                }
            }

            BusyIndicator {
                anchors.horizontalCenter: parent.horizontalCenter
                y: header.panelHeight + 12
                running: searchHeader.vm ? searchHeader.vm.IsSearching : false
                visible: running
            }
        }
    }
}
