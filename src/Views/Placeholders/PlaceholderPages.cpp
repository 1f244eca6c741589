/*
 * Lists the app's QML page modules and registers them with the frame, one by one in list order.
 */
#include "Views/Placeholders/PlaceholderPages.h"

#include "platform/Frame.h"

// Registers the placeholders module alone; RegisterAppPageModules covers the same module as part
// of the full list.
void RegisterPlaceholderPages()
{
    platform::Frame::RegisterPageModule(QStringLiteral("Brindlecap.Views.Placeholders"));
}

QStringList AppPageModules()
{
    return {QStringLiteral("Brindlecap.Shell"),
            QStringLiteral("Brindlecap.Views.Placeholders"),
            // The media panels, and stand-ins for the overlay panels of the modules below.
            QStringLiteral("Brindlecap.Views.FullscreenContentPanels"),
            QStringLiteral("Brindlecap.Views.FlipViewContentPanels"),
            QStringLiteral("Brindlecap.Views.EditorPanels"),
            QStringLiteral("Brindlecap.Views.Messaging"),
            QStringLiteral("Brindlecap.Views"),
            QStringLiteral("Brindlecap.Views.Settings"),
            QStringLiteral("Brindlecap.Views.AccountPanels"),
            QStringLiteral("Brindlecap.Views.TextContentPanels"),
            QStringLiteral("Brindlecap.Views.FlipView"),
            QStringLiteral("Brindlecap.Views.SinglePostViewer"),
            QStringLiteral("Brindlecap.Views.ProfilePage")};
}

void RegisterAppPageModules()
{
    for (const QString &uri : AppPageModules())
        platform::Frame::RegisterPageModule(uri);
}
