#pragma once
#include <QCoroTask>
#include <QMap>
#include <QString>

namespace platform {

// A message link to a companion program over the session bus: the companion owns `busName` and
// answers SendMessage(a{ss}) -> a{ss} at "/" on the interface of the same name.
class AppServiceConnection
{
public:
    using Message = QMap<QString, QString>;

    explicit AppServiceConnection(QString busName);

    // The answer; empty when the companion is not there or refused the call.
    QCoro::Task<Message> SendMessageAsync(Message message);

private:
    QString m_busName;
};

} // namespace platform
