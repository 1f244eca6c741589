import QtQuick
import Brindlecap.Views

// The post list's two card templates (kept out of the list's file: its components are bound to
// their file, and the list's cells create cards in their own contexts).
PostDataTemplateSelector {
    postView: Component { PostView {} }
    postViewSmall: Component { PostViewSmall {} }
}
