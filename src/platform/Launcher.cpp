#include "platform/Launcher.h"

#include <QDesktopServices>
#include <QHostAddress>

namespace platform {

namespace {
std::function<bool(const QUrl &)> g_hook;

bool IsLoopback(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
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
    if (scheme == QLatin1String("http") && !IsLoopback(uri.host()))
        out.setScheme(QStringLiteral("https"));
    return out;
}

QCoro::Task<bool> Launcher::LaunchUriAsync(QUrl uri)
{
    const QUrl allowed = Allowed(uri);
    if (allowed.isEmpty())
        co_return false;
    if (g_hook)
        co_return g_hook(allowed);
    co_return QDesktopServices::openUrl(allowed);
}

void Launcher::SetHookForTests(std::function<bool(const QUrl &)> hook)
{
    g_hook = std::move(hook);
}

} // namespace platform
