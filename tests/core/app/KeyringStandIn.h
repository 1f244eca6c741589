#pragma once
// A Secret Service stand-in on the test's session bus. It owns org.freedesktop.secrets and holds
// every call it gets while held, as a keyring showing its unlock prompt does; released, it
// passes each call (the held ones first) to the real keyring on the bus named by
// BRINDLECAP_TEST_KEYRING_BUS and hands the answers back.
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVirtualObject>
#include <QList>
#include <QString>

class KeyringStandIn : public QDBusVirtualObject
{
public:
    static inline const QString kName = QStringLiteral("org.freedesktop.secrets");

    KeyringStandIn()
        : m_front(QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("keyring-stand-in"))),
          m_keyring(QDBusConnection::connectToBus(qEnvironmentVariable("BRINDLECAP_TEST_KEYRING_BUS"),
                                                  QStringLiteral("keyring-behind")))
    {
        m_front.registerVirtualObject(QStringLiteral("/"), this, QDBusConnection::SubPath);
        m_front.registerService(kName);
    }
    ~KeyringStandIn() override
    {
        m_front.unregisterService(kName);
        m_front.unregisterObject(QStringLiteral("/"), QDBusConnection::UnregisterTree);
        QDBusConnection::disconnectFromBus(QStringLiteral("keyring-stand-in"));
        QDBusConnection::disconnectFromBus(QStringLiteral("keyring-behind"));
    }

    bool Ready() const { return m_front.isConnected() && m_keyring.isConnected() && m_keyring.interface()->isServiceRegistered(kName); }
    void Hold() { m_held = true; }
    void Release()
    {
        m_held = false;
        const auto waiting = std::exchange(m_waiting, {});
        for (const QDBusMessage &call : waiting)
            Forward(call);
    }
    // Calls that reached the stand-in, held or passed on.
    int Calls() const { return m_calls; }
    int Waiting() const { return int(m_waiting.size()); }

    QString introspect(const QString &) const override { return {}; }
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &) override
    {
        if (message.type() != QDBusMessage::MethodCallMessage)
            return false;
        ++m_calls;
        message.setDelayedReply(true);
        if (m_held)
            m_waiting << message;
        else
            Forward(message);
        return true;
    }

private:
    void Forward(const QDBusMessage &call)
    {
        QDBusMessage out = QDBusMessage::createMethodCall(kName, call.path(), call.interface(), call.member());
        out.setArguments(call.arguments());
        auto *watcher = new QDBusPendingCallWatcher(m_keyring.asyncCall(out), nullptr);
        QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [this, call, watcher] {
            const QDBusMessage answer = watcher->reply();
            m_front.send(answer.type() == QDBusMessage::ErrorMessage
                             ? call.createErrorReply(answer.errorName(), answer.errorMessage())
                             : call.createReply(answer.arguments()));
            watcher->deleteLater();
        });
    }

    QDBusConnection m_front;
    QDBusConnection m_keyring;
    bool m_held = false;
    QList<QDBusMessage> m_waiting;
    int m_calls = 0;
};
