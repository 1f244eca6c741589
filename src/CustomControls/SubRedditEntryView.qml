import QtQuick
import Brindlecap.Platform
import Brindlecap.Core.Models

// One subreddit entry, shown by the entry view registered under `typeName` (the views' module
// brings the real ones); nothing while no module registered it.
Loader {
    id: view
    property string typeName
    property SubRedditInfo entry
    source: PageTypes.UrlOf(view.typeName)

    // A control of the entry view took a tap itself (the side list's star); `source` is what it hit.
    signal tapped(Item source)

    Connections {
        target: view.item
        ignoreUnknownSignals: true
        function onFavoriteTapped(star: Item) { view.tapped(star) }
    }
    Binding {
        target: view.item
        property: "SubRedditInfo"
        value: view.entry
        when: view.item !== null
    }
}
