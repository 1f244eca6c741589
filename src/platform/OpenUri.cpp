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

QCoro::Task<bool> OpenWithChoiceAsync(QUrl uri)
{
    const QUrl checked = Launcher::Checked(uri);
    if (checked.isEmpty() || checked.scheme() == QLatin1String("mailto"))
        co_return false;
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.portal.Desktop"),
                                                       QStringLiteral("/org/freedesktop/portal/desktop"),
                                                       QStringLiteral("org.freedesktop.portal.OpenURI"), QStringLiteral("OpenURI"));
    QVariantMap options;
    options.insert(QStringLiteral("ask"), true);
    call << QString() << checked.toString(QUrl::FullyEncoded) << options;
    QDBusPendingReply<QDBusObjectPath> reply = QDBusConnection::sessionBus().asyncCall(call, 10000);
    co_await reply;
    if (reply.isValid())
        co_return true;
    const QDBusError::ErrorType error = reply.error().type();
    // No portal on this desktop: its own handler, without a choice.
    if (error == QDBusError::ServiceUnknown || error == QDBusError::UnknownInterface || error == QDBusError::UnknownMethod
        || error == QDBusError::UnknownObject || error == QDBusError::Disconnected)
        co_return Launcher::LaunchUri(checked);
    co_return false;
}

} // namespace platform::OpenUri
