/*
 * Asks the desktop portal over D-Bus to open an address, and turns to Launcher only when the error
 * shows that no portal is there to ask. Both coroutines send through AskPortal, await the reply
 * without blocking the event loop and sort failures with NoPortal. A valid reply means the portal
 * accepted the request, not that an app has opened.
 */
#include "platform/OpenUri.h"

#include "platform/Launcher.h"

#include <QCoroDBusPendingReply>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingReply>
#include <QVariantMap>

namespace platform::OpenUri {

namespace {
bool NoPortal(const QDBusError &error)
{
    const QDBusError::ErrorType type = error.type();
    return type == QDBusError::ServiceUnknown || type == QDBusError::UnknownInterface || type == QDBusError::UnknownMethod
        || type == QDBusError::UnknownObject || type == QDBusError::Disconnected;
}

QDBusPendingReply<QDBusObjectPath> AskPortal(const QUrl &uri, bool ask)
{
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.portal.Desktop"),
                                                       QStringLiteral("/org/freedesktop/portal/desktop"),
                                                       QStringLiteral("org.freedesktop.portal.OpenURI"), QStringLiteral("OpenURI"));
    QVariantMap options;
    options.insert(QStringLiteral("ask"), ask);
    call << QString() << uri.toString(QUrl::FullyEncoded) << options;
    // The reply is waited for at most 10 seconds; after that the pending call finishes with an
    // error.
    return QDBusConnection::sessionBus().asyncCall(call, 10000);
}
} // namespace

QCoro::Task<bool> OpenWithChoiceAsync(QUrl uri)
{
    const QUrl checked = Launcher::Checked(uri);
    // An address that Checked returns empty goes nowhere, and mail has its own path in
    // ComposeMailAsync.
    if (checked.isEmpty() || checked.scheme() == QLatin1String("mailto"))
        co_return false;
    QDBusPendingReply<QDBusObjectPath> reply = AskPortal(checked, true);
    co_await reply;
    if (reply.isValid())
        co_return true;
    // No portal on this desktop: its own handler, without a choice.
    if (NoPortal(reply.error()))
        co_return Launcher::LaunchUri(checked);
    // Other errors, such as no reply in time, get no fallback: the portal may already be handling
    // the request, and launching too could open the address twice.
    co_return false;
}

QCoro::Task<bool> ComposeMailAsync(QString subject, QString body)
{
    QDBusPendingReply<QDBusObjectPath> reply = AskPortal(Launcher::ComposedMail(subject, body), false);
    co_await reply;
    if (reply.isValid())
        co_return true;
    if (NoPortal(reply.error()))
        co_return Launcher::LaunchComposedMail(subject, body);
    co_return false;
}

} // namespace platform::OpenUri
