import QtQuick

// The user's own message.
MessageBubble {
    objectName: "SingleMessageViewSender"
    ownMessage: true
}
