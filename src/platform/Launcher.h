#pragma once
#include <QCoroTask>
#include <QUrl>
#include <functional>

namespace platform {

// Hands a link to the desktop: http, https and "mailto:" only; plain http is raised to https
// except to this machine. The answer says whether the desktop took it.
class Launcher
{
public:
    static QCoro::Task<bool> LaunchUriAsync(QUrl uri);
    // The link as it would be handed over; empty when refused.
    static QUrl Allowed(const QUrl &uri);
    // Tests: every launch goes to `hook` (which answers for the desktop) instead; empty restores.
    static void SetHookForTests(std::function<bool(const QUrl &)> hook);
};

} // namespace platform
