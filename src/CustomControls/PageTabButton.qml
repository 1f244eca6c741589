import QtQuick
import QtQuick.Controls

// A tab of a page's tab bar that tells a screen reader which tab is the current one.
TabButton {
    Accessible.checkable: true
    Accessible.checked: checked
}
