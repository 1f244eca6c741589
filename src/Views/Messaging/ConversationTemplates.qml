import QtQuick
import Brindlecap.Views.Messaging

// The conversation's two bubbles (kept out of the page's file: its components are bound to their
// file, and the list's cells create bubbles in their own contexts).
ConversationDataTemplateSelector {
    currentUserTemplate: Component { SingleMessageViewSender {} }
    responderUserTemplate: Component { SingleMessageViewResponder {} }
}
