#pragma once
// The app's own icon: the hicolor theme's "brindlecap" once installed, else the same scalable
// picture built into the program.
#include <QIcon>
#include <QString>

namespace platform {

inline constexpr const char *kAppIconName = "brindlecap";
inline constexpr const char *kAppIconResource = ":/Brindlecap/Platform/brindlecap.svg";

QIcon AppIcon();
// What a notification names as its icon: the theme's name when the theme has it, else the file
// URI of a copy of the built-in picture in the cache folder.
QString NotificationIcon();

} // namespace platform
