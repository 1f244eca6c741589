#pragma once
#include <QUrl>
#include <functional>

namespace platform::Launcher {

// Hands a link to the desktop's program for its scheme ("mailto:": the user's mail program).
// False when nothing took it.
bool LaunchUri(const QUrl &uri);
// Every launch goes to `handler` instead of the desktop (tests); empty restores the desktop.
void SetLaunchHandler(std::function<bool(const QUrl &)> handler);

} // namespace platform::Launcher
