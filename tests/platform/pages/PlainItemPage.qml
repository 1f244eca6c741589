import QtQuick

// A page without the page base: it gets no parameter property.
Item {
    objectName: "plainItem"
}
