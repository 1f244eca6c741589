pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Brindlecap.Core.Models
import Brindlecap.CustomControls
import Brindlecap.AttachedProperties
import Brindlecap.Views
import Brindlecap.Views.TextContentPanels
import Brindlecap.Views.FlipView

// One post in the flip view, tap mode: the title, then the post's content or its comments.
Item {
    id: root
    objectName: "FlipviewTitleContentView"
    required property SubRedditPost modelData
    readonly property SubRedditPost post: modelData
    readonly property bool viewingComments: post ? post.ViewingComments : false
    readonly property alias lstComments: lstComments

    function btnGoToNextTopComment_Click() {
        NextTopComment.goTapMode(lstComments);
    }

    // Under everything else: a wheel the comments did not take never reaches the flip view.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.NoButton
        onWheel: wheel => { wheel.accepted = true; }
    }

    ColumnLayout {
        id: rootGrid
        objectName: "rootGrid"
        anchors.fill: parent
        spacing: 0

        Label {
            objectName: "title"
            Layout.fillWidth: true
            Layout.margins: 8
            text: root.post ? root.post.title : ""
            wrapMode: Text.Wrap
            maximumLineCount: 3
            elide: Text.ElideRight
            font.bold: true
        }

        StackLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            currentIndex: root.viewingComments ? 1 : 0

            ContentControl {
                id: flipViewContentControl
                objectName: "flipViewContentControl"
                clip: true
                content: root.post
                contentTemplateSelector: FlipViewContentDataTemplateSelector {}
                FlipViewLoadTriggerProperty.loadContent: root.post ? root.post.LoadContent : false
            }

            ListView {
                id: lstComments
                objectName: "lstComments"
                clip: true
                model: root.post ? root.post.commentList : null
                // Rows are built with their formatted bodies: made anew each, a flick or a thread
                // shown again costs frames of 30 ms and more on long lists.
                reuseItems: true
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar { objectName: "VerticalScrollBar" }
                delegate: CommentsView {
                    id: row
                    required property Comment modelData
                    width: lstComments.width
                    Binding { target: row; property: "Comment"; value: row.modelData }
                }
                BusyIndicator {
                    anchors.centerIn: parent
                    running: root.post ? root.post.loadingComments : false
                    visible: running
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 4
            Button {
                id: btnShowPost
                objectName: "btnShowPost"
                text: root.viewingComments ? qsTr("Show post") : qsTr("Show comments")
                onClicked: if (root.post) root.post.ViewingComments = !root.post.ViewingComments
            }
            Item { Layout.fillWidth: true }
            Button {
                id: btnGoToNextTopComment
                objectName: "btnGoToNextTopComment"
                visible: root.viewingComments
                text: qsTr("Next comment")
                onClicked: root.btnGoToNextTopComment_Click()
            }
        }
    }
}
