import QtQuick

// The panels' entrance: from 200 px above, faded out, down into place over 400 ms.
ParallelAnimation {
    id: root
    required property Item target
    required property Translate shift
    NumberAnimation { target: root.target; property: "opacity"; from: 0; to: 1; duration: 400 }
    NumberAnimation { target: root.shift; property: "y"; from: -200; to: 0; duration: 400 }
}
