import QtQuick
import QtQuick.Controls
import Brindlecap.CustomControls
import QtQuick.Layouts
import Brindlecap.Views.EditorPanels
import Brindlecap.Platform

// A new link post; an uploaded picture's link replaces the address.
NewPostPanelBase {
    id: root
    isLinkPost: true
    txtTitle: txtTitle
    txtUrl: txtUrl
    txtSubReddit: subRedditLine.field
    cbSendReplies: subRedditLine.sendReplies

    Pane {
        objectName: "gridSubmitPost"
        anchors.fill: parent

        ReadableColumn {
            spacing: 8

            Label {
                objectName: "header"
                textFormat: Text.PlainText
                text: qsTr("New link post")
                font.pixelSize: Math.round(22 * TextSize.scale)
            }
            TextField {
                id: txtTitle
                objectName: "txtTitle"
                Layout.fillWidth: true
                placeholderText: qsTr("Title")
            }
            RowLayout {
                Layout.fillWidth: true
                TextField {
                    id: txtUrl
                    objectName: "txtUrl"
                    Layout.fillWidth: true
                    placeholderText: qsTr("Address")
                    inputMethodHints: Qt.ImhUrlCharactersOnly
                }
                ActionButton {
                    objectName: "btnUpload"
                    glyph: "image"
                    text: qsTr("Picture")
                    onClicked: uploader.start()
                }
                BusyIndicator {
                    objectName: "imageUploadingProgressRing"
                    running: uploader.uploading
                    visible: running
                    implicitWidth: 32
                    implicitHeight: 32
                }
            }
            SubRedditLine {
                id: subRedditLine
                Layout.fillWidth: true
            }
            Item { Layout.fillHeight: true }
            PanelButtons {
                Layout.fillWidth: true
                panel: root
                onSubmitClicked: root.btnSubmit_Click()
            }
        }
    }

    PictureUploader {
        id: uploader
        onUploaded: link => txtUrl.text = link
    }
}
