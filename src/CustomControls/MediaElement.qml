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

    // A still picture shown until the video first plays.
    property url poster: ""
    // In a post: a click on the picture (or Enter) asks for full screen instead of playing.
    property bool clickOpens: false
    signal openRequested()
    property bool started: false
    readonly property bool playing: root.IsPlaying
    onPlayingChanged: if (playing) started = true
    readonly property url playingSource: root.Source
    onPlayingSourceChanged: started = false

    activeFocusOnTab: clickOpens
    Keys.onReturnPressed: event => { event.accepted = clickOpens; if (clickOpens) root.openRequested() }
    Keys.onEnterPressed: event => { event.accepted = clickOpens; if (clickOpens) root.openRequested() }

    // "m:ss", or "h:mm:ss" from an hour on.
    function clock(ms) {
        const total = Math.max(0, Math.floor(ms / 1000))
        const h = Math.floor(total / 3600), m = Math.floor(total / 60) % 60, s = total % 60
        const ss = (s < 10 ? "0" : "") + s
        return h > 0 ? h + ":" + (m < 10 ? "0" : "") + m + ":" + ss : m + ":" + ss
    }

    VideoOutput {
        id: output
        objectName: "videoOutput"
        anchors.fill: parent
        fillMode: VideoOutput.PreserveAspectFit
    }

    Image {
        objectName: "posterImage"
        anchors.fill: parent
        fillMode: Image.PreserveAspectFit
        asynchronous: true
        sourceSize.width: Math.ceil(width)
        sourceSize.height: Math.ceil(height)
        visible: !root.started && String(root.poster) !== ""
        source: visible ? root.PictureSource(root.poster) : ""
    }

    MouseArea {
        anchors.fill: parent
        visible: root.AreTransportControlsEnabled || root.clickOpens
        acceptedButtons: Qt.LeftButton
        cursorShape: root.clickOpens ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: {
            if (root.clickOpens)
                root.openRequested()
            else
                root.IsPlaying ? root.Pause() : root.Play()
        }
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
            Label {
                objectName: "timeReadout"
                textFormat: Text.PlainText
                color: "white"
                text: root.clock(root.Position) + " / " + root.clock(root.Duration)
            }
            IconButton {
                objectName: "btnMute"
                checkable: true
                checked: root.IsMuted
                glyph: root.IsMuted || root.Volume <= 0 ? "volume-off" : "volume-high"
                text: root.IsMuted ? qsTr("Unmute") : qsTr("Mute")
                showLabel: false
                glyphColor: "white"
                onToggled: root.IsMuted = checked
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
