import QtQuick
import Brindlecap.CustomControls

// The glass over the content behind it: blur, a soft-light colour, a saturation boost and a
// faint grain of noise. The software renderer has no shader effects: there it is a translucent fill.
BackDropBase {
    id: root

    readonly property bool shaderEffects: GraphicsInfo.api !== GraphicsInfo.Software
    // Whether the source may draw anything behind the glass; its owner says when it cannot. The
    // blur of nothing is clear, so then neither the source's layer nor the blur is drawn.
    property bool sourceBehind: true
    readonly property bool frosting: shaderEffects && sourceBehind

    ShaderEffectSource {
        id: behind
        anchors.fill: parent
        visible: false
        sourceItem: root.frosting ? root.source : null
        sourceRect: root.source ? root.mapToItem(root.source, 0, 0, root.width, root.height) : Qt.rect(0, 0, 0, 0)
    }
    // Blurred, soft-lit with the tint and saturated in one effect.
    GlassBlur {
        id: blur
        objectName: "Blur"
        anchors.fill: parent
        visible: root.frosting
        source: behind
        deviation: root.effectBlurAmount
        radius: Math.ceil(root.effectBlurAmount * 2)
        samples: Math.min(65, 2 * Math.ceil(root.effectBlurAmount * 2) + 1)
        tint: tintFill.color
        saturation: 0.75
    }
    // The tint the glass soft-lights with.
    Rectangle {
        id: tintFill
        objectName: "Color"
        anchors.fill: parent
        visible: false
        color: root.effectTintColor
    }
    // A faint grain over the glass; at full strength the noise reads as static.
    Image {
        id: noise
        anchors.fill: parent
        visible: root.shaderEffects
        opacity: 0.04
        source: root.noiseSource
        fillMode: Image.PreserveAspectCrop
    }
    Rectangle {
        anchors.fill: parent
        visible: !root.shaderEffects
        color: root.effectTintColor.a > 0 ? root.effectTintColor : Qt.rgba(0.15, 0.15, 0.15, 0.85)
    }
}
