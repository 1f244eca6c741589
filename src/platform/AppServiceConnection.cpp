/*
 * Asks a companion program on the session bus for answers, in coroutines that suspend while a
 * reply is pending instead of blocking the thread. OpenAsync only checks that the name can be
 * reached and keeps nothing open, so RequestAsync doesn't depend on it and reports a companion
 * that has gone by itself.
 */
#include "platform/AppServiceConnection.h"

#include <QCoroDBusPendingReply>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingReply>

namespace platform {

AppServiceConnection::AppServiceConnection(QString busName)
    : m_busName(std::move(busName))
{
    // QtDBus can only marshal a Message inside a QVariant, or read one from a reply, once the type
    // is registered.
    qDBusRegisterMetaType<Message>();
}

QCoro::Task<bool> AppServiceConnection::IsAvailableAsync(QString busName)
{
    const auto busCall = [](const QString &member) {
        return QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                              QStringLiteral("org.freedesktop.DBus"), member);
    };
    QDBusMessage owned = busCall(QStringLiteral("NameHasOwner"));
    owned << busName;
    QDBusPendingReply<bool> hasOwner = QDBusConnection::sessionBus().asyncCall(owned);
    co_await hasOwner;
    if (hasOwner.isValid() && hasOwner.value())
        co_return true;
    // Also reached when the first call failed. A companion that isn't running has no owner, but
    // the bus may know how to start it.
    QDBusPendingReply<QStringList> activatable = QDBusConnection::sessionBus().asyncCall(busCall(QStringLiteral("ListActivatableNames")));
    co_await activatable;
    co_return activatable.isValid() && activatable.value().contains(busName);
}

QCoro::Task<AppServiceConnection::Status> AppServiceConnection::OpenAsync()
{
    auto available = IsAvailableAsync(m_busName);
    const bool found = co_await std::move(available);
    co_return found ? Status::Success : Status::AppNotInstalled;
}

QCoro::Task<std::optional<AppServiceConnection::Message>> AppServiceConnection::RequestAsync(Message message)
{
    QDBusMessage call = QDBusMessage::createMethodCall(m_busName, QStringLiteral("/"), m_busName, QStringLiteral("SendMessage"));
    call << QVariant::fromValue(message);
    QDBusPendingReply<Message> reply = QDBusConnection::sessionBus().asyncCall(call);
    co_await reply;
    // An error reply of whatever kind ends here.
    if (!reply.isValid())
        co_return std::nullopt;
    co_return reply.value();
}

} // namespace platform
