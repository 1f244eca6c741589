import QtQuick

// The other party's message.
MessageBubble {
    objectName: "SingleMessageViewResponder"
    ownMessage: false
}
