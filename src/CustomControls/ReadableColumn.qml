import QtQuick
import QtQuick.Layouts

// A page's column: the whole width of a narrow window, a readable measure centred in a wide one.
ColumnLayout {
    id: column
    property real margin: 0
    readonly property real maximumWidth: 760
    objectName: "readableColumn"
    anchors.top: column.parent ? column.parent.top : undefined
    anchors.bottom: column.parent ? column.parent.bottom : undefined
    anchors.topMargin: column.margin
    anchors.bottomMargin: column.margin
    anchors.horizontalCenter: column.parent ? column.parent.horizontalCenter : undefined
    width: column.parent ? Math.min(column.parent.width - 2 * column.margin, column.maximumWidth) : column.maximumWidth
}
