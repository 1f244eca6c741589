/*
 * Links pass one check before anything opens them: a refused link becomes an empty URL, and
 * LaunchUri stops on that. Composed mail is built from encoded parts and does not go through the
 * check. Both ways try the replaceable handler first and fall back to the desktop's service when
 * none is set.
 */
#include "platform/Launcher.h"

#include <QDesktopServices>
#include <QHostAddress>

namespace platform::Launcher {
namespace {
Handler &CurrentHandler()
{
    static Handler handler;
    return handler;
}

bool IsLoopback(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}
} // namespace

QUrl Checked(const QUrl &uri)
{
    if (!uri.isValid())
        return {};
    const QString scheme = uri.scheme().toLower();
    if (scheme == QLatin1String("mailto"))
        return uri.path().isEmpty() ? QUrl() : uri;
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return {};
    if (uri.host().isEmpty())
        return {};
    QUrl checked = uri;
    if (scheme == QLatin1String("http") && !IsLoopback(uri.host()))
        checked.setScheme(QStringLiteral("https"));
    return checked;
}

bool LaunchUri(const QUrl &uri)
{
    const QUrl checked = Checked(uri);
    if (checked.isEmpty())
        return false;
    // A copy, so a handler that calls SetHandler while it runs does not destroy itself.
    if (const Handler handler = CurrentHandler())
        return handler(checked);
    return QDesktopServices::openUrl(checked);
}

QCoro::Task<bool> LaunchUriAsync(QUrl uri)
{
    co_return LaunchUri(uri);
}

QUrl ComposedMail(const QString &subject, const QString &body)
{
    // Each value encoded whole, so "&", "=" and "#" in a title cannot start another field.
    return QUrl::fromEncoded("mailto:?subject=" + QUrl::toPercentEncoding(subject) + "&body=" + QUrl::toPercentEncoding(body),
                             QUrl::StrictMode);
}

bool LaunchComposedMail(const QString &subject, const QString &body)
{
    const QUrl mail = ComposedMail(subject, body);
    if (const Handler handler = CurrentHandler())
        return handler(mail);
    return QDesktopServices::openUrl(mail);
}

void SetHandler(Handler handler)
{
    CurrentHandler() = std::move(handler);
}

} // namespace platform::Launcher
