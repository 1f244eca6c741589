import QtQuick
import QtQuick.Window

// A Gaussian blur of `source` (a texture provider: an image or a ShaderEffectSource) over this
// item in two passes, with a shader built with the app; the glass's soft-lit `tint` and
// `saturation` in the second. The graphical effects' Gaussian blur and blend compile their
// shaders at run time (a shader compiler then stays in memory for good), and the glass drew
// through five textures of theirs, each step with pipelines of its own; here two. The kernel
// is theirs: `samples` taps (at most 65) `radius` apart at the ends, weighted by the Gaussian
// of `deviation`, the edges clamped.
// Both passes draw blended and clipped, the first inside its layer as the second is in the
// views: the scene graph makes a pipeline per shader and state (each a program the driver keeps),
// so the two share one. Blending onto the cleared layer leaves the pass's own colour.
Item {
    id: root
    property Item source: null
    property real radius: Math.floor(samples / 2)
    property int samples: 9
    property real deviation: (radius + 1) / 3.3333
    property color tint: "transparent"
    property real saturation: 0

    readonly property int kernelRadius: Math.max(0, Math.min(32, Math.floor(samples / 2)))
    readonly property real dpr: Screen.devicePixelRatio

    Item {
        id: horizontal
        anchors.fill: parent
        visible: false
        layer.enabled: true
        layer.smooth: true
        Item {
            anchors.fill: parent
            clip: true
            ShaderEffect {
                id: horizontalPass
                anchors.fill: parent
                property Item source: root.source
                property vector2d dirstep: Qt.vector2d(1 / Math.max(1, root.width * root.dpr), 0)
                property real kernelRadius: root.kernelRadius
                property real spread: root.kernelRadius > 0 ? root.radius / root.kernelRadius : 0
                property real deviation: root.deviation
                property color tint: "transparent"
                property real saturation: 0
                fragmentShader: Qt.resolvedUrl("shaders/glassblur.frag.qsb")
            }
        }
    }
    ShaderEffect {
        anchors.fill: parent
        property Item source: horizontal
        property vector2d dirstep: Qt.vector2d(0, 1 / Math.max(1, root.height * root.dpr))
        property real kernelRadius: horizontalPass.kernelRadius
        property real spread: horizontalPass.spread
        property real deviation: horizontalPass.deviation
        property color tint: root.tint
        property real saturation: root.saturation
        fragmentShader: horizontalPass.fragmentShader
    }
}
