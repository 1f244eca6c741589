#pragma once
#include <QStringList>

// Registers the stand-in pages under the page types the core navigates to.
void RegisterPlaceholderPages();

// The app's page modules in the order it registers them: the stand-ins first, so the real pages
// and panels of the later modules take their names.
QStringList AppPageModules();
void RegisterAppPageModules();
