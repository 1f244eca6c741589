pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brindlecap.Markdown

// The side bar of the current subreddit: its picture and icon, name, subscriber count, the
// subscribe box and its description; links in the text go to the link hub.
Rectangle {
    id: sideBar
    required property MainPageBase page
    readonly property alias text: sideBarText
    readonly property var about: page.sideBarAbout
    readonly property string iconSource: {
        const sub = page.DataContext.SelectedSubReddit
        const icon = sub ? sub.IconImage : ""
        return icon.startsWith("http://") || icon.startsWith("https://") ? icon : "qrc:/Brindlecap/Platform/brindlecap.png"
    }
    color: palette.window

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
                    color: palette.highlight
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
                    color: palette.base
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
                        source: sideBar.iconSource
                    }
                }
            }

            Label {
                id: tbSideBarHeader
                objectName: "tbSideBarHeader"
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                text: sideBar.about ? sideBar.about.display_name : ""
                font.pixelSize: 22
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
                    text: sideBar.about ? Number(sideBar.about.subscribers).toLocaleString(Qt.locale(), "f", 0) + " " + qsTr("subscribers") : ""
                    opacity: 0.7
                    Layout.fillWidth: true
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
