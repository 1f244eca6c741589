pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Brindlecap.Platform
import Brindlecap.ViewModel
import Brindlecap.Core.Models

// Stand-in until the real page lands: the titles of the post list under the header band.
PageBase {
    objectName: "PostListView"

    ListView {
        objectName: "lstPosts"
        anchors.fill: parent
        anchors.topMargin: 56
        clip: true
        reuseItems: true
        model: MainViewModel.current ? MainViewModel.current.PostList : null
        delegate: ItemDelegate {
            id: row
            required property SubRedditPost modelData
            width: ListView.view.width
            contentItem: Column {
                spacing: 2
                Label {
                    textFormat: Text.PlainText
                    width: row.availableWidth
                    text: row.modelData ? row.modelData.title : ""
                    font.pixelSize: Math.round(15 * TextSize.scale)
                    elide: Text.ElideRight
                }
                Label {
                    textFormat: Text.PlainText
                    width: row.availableWidth
                    text: row.modelData ? "r/" + row.modelData.subReddit + " · " + row.modelData.author
                                          + " · " + row.modelData.score + " points · "
                                          + row.modelData.num_comments + " comments" : ""
                    font.pixelSize: Math.round(12 * TextSize.scale)
                    opacity: 0.65
                    elide: Text.ElideRight
                }
            }
        }
    }
}
