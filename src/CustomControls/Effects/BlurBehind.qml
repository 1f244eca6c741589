import QtQuick

// A plain blur of what `source` draws under this item, `amount` its deviation. The software
// renderer has no shader effects: there it is a translucent fill that thickens with the amount.
Item {
    id: root
    property Item source: null
    property real amount: 0

    readonly property bool shaderEffects: GraphicsInfo.api !== GraphicsInfo.Software

    ShaderEffectSource {
        id: behind
        anchors.fill: parent
        visible: false
        live: true
        sourceItem: root.shaderEffects ? root.source : null
        sourceRect: root.source ? root.mapToItem(root.source, 0, 0, root.width, root.height) : Qt.rect(0, 0, 0, 0)
    }
    GlassBlur {
        objectName: "Blur"
        anchors.fill: parent
        visible: root.shaderEffects && root.amount > 0
        source: behind
        deviation: root.amount
        radius: Math.ceil(root.amount * 2)
        samples: Math.min(65, 2 * Math.ceil(root.amount * 2) + 1)
    }
    Rectangle {
        anchors.fill: parent
        visible: !root.shaderEffects
        color: Qt.rgba(0.5, 0.5, 0.5, root.amount / 8 * 0.6)
    }
}
