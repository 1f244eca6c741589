#pragma once
#include <QString>

namespace platform {

// $XDG_CONFIG_HOME/brindlecap (settings containers, secrets fallback); created on first use.
QString ConfigFolder();
// $XDG_DATA_HOME/brindlecap: the app's local folder (list files, toast history, downloads).
QString LocalFolder();
// The user's Pictures folder (saved images).
QString PicturesFolder();

} // namespace platform
