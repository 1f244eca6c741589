#pragma once
// Buttons that open a menu, as a screen reader needs them: a menu button, expanded while its menu
// shows. Qt Quick's own accessible item has no expanded state, so a button that declares the menu
// it opens (a `menu` property holding a Menu) is read through this interface instead.

namespace platform {
// Once, after the application object exists.
void InstallMenuButtonAccessibility();
} // namespace platform
