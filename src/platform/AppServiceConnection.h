#pragma once
#include <QCoroTask>
#include <QMap>
#include <QString>
#include <optional>

namespace platform {

// A message link to a companion program over the session bus: the companion owns `busName` and
// answers SendMessage(a{ss}) -> a{ss} at "/" on the interface of the same name.
class AppServiceConnection
{
public:
    using Message = QMap<QString, QString>;
    enum class Status { Success, AppNotInstalled };

    explicit AppServiceConnection(QString busName);

    // Whether a program owns the name or the bus can start one for it.
    static QCoro::Task<bool> IsAvailableAsync(QString busName);
    // Success when the companion is there to be asked.
    QCoro::Task<Status> OpenAsync();
    // The answer; none when the companion is not there or refused the call.
    QCoro::Task<std::optional<Message>> RequestAsync(Message message);

private:
    QString m_busName;
};

} // namespace platform
