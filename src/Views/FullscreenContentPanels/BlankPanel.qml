import QtQuick
import Brindlecap.Core.Models

// The overlay with nothing to show.
Item {
    property TappedLink dataContext: null
}
