import QtQuick

Item {
    id: root
    objectName: "LoadingContentPanel"
    property var content
}
