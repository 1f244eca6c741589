#include "platform/Launcher.h"

#include <QDesktopServices>
#include <QHostAddress>

namespace platform {

namespace {
std::function<bool(const QUrl &)> &Hook()
{
    static std::function<bool(const QUrl &)> hook;
    return hook;
}
} // namespace

QUrl Launcher::Allowed(const QUrl &uri)
{
    if (!uri.isValid())
        return {};
    const QString scheme = uri.scheme().toLower();
    if (scheme == QLatin1String("mailto"))
        return uri;
    if ((scheme != QLatin1String("http") && scheme != QLatin1String("https")) || uri.host().isEmpty())
        return {};
    QUrl out = uri;
    const QHostAddress address(uri.host());
    const bool local = uri.host() == QLatin1String("localhost") || (!address.isNull() && address.isLoopback());
    if (scheme == QLatin1String("http") && !local) {
        out.setScheme(QStringLiteral("https"));
        if (out.port() == 80)
            out.setPort(-1);
    }
    return out;
}

QCoro::Task<bool> Launcher::LaunchUriAsync(QUrl uri)
{
    const QUrl allowed = Allowed(uri);
    if (allowed.isEmpty())
        co_return false;
    if (Hook())
        co_return Hook()(allowed);
    co_return QDesktopServices::openUrl(allowed);
}

void Launcher::SetHookForTests(std::function<bool(const QUrl &)> hook)
{
    Hook() = std::move(hook);
}

} // namespace platform
