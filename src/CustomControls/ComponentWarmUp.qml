import QtQuick

// Makes one object of `component` and drops it at once, `delay` ms after it is made, when `when`
// still holds: the first object of a type pays for its type data, its bindings' first runs and
// its fonts, so a view that makes many at once (a list filled by a reply) then pays only for each.
// The object has no parent and is gone before anything is drawn.
QtObject {
    id: warmUp
    property Component component: null
    // The initial properties, the required ones with them.
    property var properties: ({})
    property bool when: true
    property int delay: 50
    // Whether the object was made (once at most).
    property bool made: false

    property bool tried: false
    property Timer timer: Timer {
        interval: warmUp.delay
        running: warmUp.component !== null && !warmUp.tried
        onTriggered: {
            warmUp.tried = true;
            if (!warmUp.when)
                return;
            const object = warmUp.component.createObject(null, warmUp.properties);
            if (!object)
                return;
            warmUp.made = true;
            object.destroy();
        }
    }
}
