#include "Views/Placeholders/PlaceholderPages.h"

#include "platform/Frame.h"

void RegisterPlaceholderPages()
{
    platform::Frame::RegisterPageModule(QStringLiteral("Brindlecap.Views.Placeholders"));
}
