#include "platform/AppServiceConnection.h"

#include <QCoroDBusPendingReply>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingReply>

namespace platform {

AppServiceConnection::AppServiceConnection(QString busName)
    : m_busName(std::move(busName))
{
    qDBusRegisterMetaType<Message>();
}

QCoro::Task<AppServiceConnection::Message> AppServiceConnection::SendMessageAsync(Message message)
{
    QDBusMessage call = QDBusMessage::createMethodCall(m_busName, QStringLiteral("/"), m_busName, QStringLiteral("SendMessage"));
    call << QVariant::fromValue(message);
    QDBusPendingReply<Message> reply = QDBusConnection::sessionBus().asyncCall(call);
    co_await reply;
    co_return reply.isValid() ? reply.value() : Message();
}

} // namespace platform
