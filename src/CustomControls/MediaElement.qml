import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtMultimedia
import Brindlecap.CustomControls

// A video with our own transport bar; the bar shows while the element's transport controls are on.
MediaElementBase {
    id: root
    implicitWidth: 480
    implicitHeight: 270
    videoOutput: output

    VideoOutput {
        id: output
        objectName: "videoOutput"
        anchors.fill: parent
        fillMode: VideoOutput.PreserveAspectFit
    }

    MouseArea {
        anchors.fill: parent
        visible: root.AreTransportControlsEnabled
        acceptedButtons: Qt.LeftButton
        onClicked: root.IsPlaying ? root.Pause() : root.Play()
    }

    Rectangle {
        id: bar
        objectName: "transportBar"
        visible: root.AreTransportControlsEnabled
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 40
        color: "#99000000"

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 6
            anchors.rightMargin: 6
            spacing: 6

            IconButton {
                objectName: "btnPlayPause"
                glyph: root.IsPlaying ? "pause" : "play"
                text: root.IsPlaying ? qsTr("Pause") : qsTr("Play")
                showLabel: false
                glyphColor: "white"
                onClicked: root.IsPlaying ? root.Pause() : root.Play()
            }
            Slider {
                objectName: "sliderPosition"
                Accessible.name: qsTr("Position")
                Accessible.description: qsTr("%1 of %2 seconds").arg(Math.round(value / 1000)).arg(Math.round(to / 1000))
                Layout.fillWidth: true
                from: 0
                to: Math.max(1, root.Duration)
                value: root.Position
                onMoved: root.Seek(value)
            }
            Icon {
                name: root.Volume > 0 ? "volume-high" : "volume-off"
                color: "white"
            }
            Slider {
                objectName: "sliderVolume"
                Accessible.name: qsTr("Volume")
                Accessible.description: qsTr("%1 %").arg(Math.round(value * 100))
                Layout.preferredWidth: 80
                from: 0
                to: 1
                value: root.Volume
                onMoved: root.Volume = value
            }
        }
    }
}
