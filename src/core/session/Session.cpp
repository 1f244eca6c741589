#include "core/session/Session.h"

#include "platform/ApplicationData.h"

void Session::Forget()
{
    auto &roaming = platform::ApplicationData::RoamingSettings();
    roaming.Remove(QStringLiteral("AccessToken"));
    roaming.Remove(QStringLiteral("RefreshToken"));
    roaming.Remove(QStringLiteral("AccountName"));
    AccessToken.reset();
    RefreshToken.reset();
    AccountName.reset();
}
