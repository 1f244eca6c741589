#pragma once
#include "background/BackgroundClient.h"

#include <QCoroTask>
#include <QDBusContext>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <optional>

namespace background {

// The resident end of our notifications: the desktop sends button presses, inline replies and
// closes only to the client that showed a notification, so this process shows them (for the
// short-lived inbox check too) and answers them. It exits once it holds none for a while.
class NotificationListener : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.brindlecap.Background.ToastResponseTask")
public:
    static inline const QString ReplyFailed = QStringLiteral("Your reply could not be sent.");
    static inline const QString ReplyEmpty = QStringLiteral("Your reply was empty, so nothing was sent.");
    static constexpr std::chrono::seconds IdleExit{30};
    // Our notifications leave the desktop after two days at the latest.
    static constexpr std::chrono::hours Expiry{48};

    explicit NotificationListener(QObject *parent = nullptr);
    ~NotificationListener() override;
    // Owns the bus name and subscribes; false when another listener runs.
    bool Start();
    static QString BusName();

    // The item a button argument names ("action=reply&id=BCt1_x" form-encoded), when the action is
    // ours and the fullname well-formed.
    struct Action {
        QString action;
        QString fullname;
    };
    static std::optional<Action> ParseArgument(const QString &argument);

    // Runs the reply (comment, then read mark once it succeeded); empty when sent, else what to
    // tell the user (ReplyFailed, with the service's reason when it refused the reply).
    QCoro::Task<QString> SendReplyAsync(QString fullname, QString text);
    QCoro::Task<> MarkAsReadAsync(QString fullname);

    // Called for a reply that could not be sent, or a "Reply" button without inline replies:
    // opens the reply window (text and message prefilled).
    std::function<void(const QString &argument, const QString &text, const QString &message)> openReplyWindow;
    // Starts the app on a notification's body.
    std::function<void(const QString &argument)> activateApp;

signals:
    // Nothing left to do: none held for a while, or the bus ended (what we showed is gone with it).
    void Idle();
    void Handled();

public slots:
    // The inbox check hands its notification over; the server's id, 0 on failure.
    Q_SCRIPTABLE uint Show(const QString &title, const QString &body, const QString &tag, const QString &group,
                           const QString &replyArgument, const QString &markAsReadArgument);
    Q_SCRIPTABLE void RemoveGroup(const QString &group);

private slots:
    void OnActionInvoked(uint id, const QString &key);
    void OnReplied(uint id, const QString &text);
    void OnClosed(uint id, uint reason);
    void OnBusEnded();

private:
    QString ArgumentOf(uint id) const;
    static bool IsActionOf(uint id, const QString &key);
    // A call over the bus from a program that is not ours is answered with an error (and logged).
    bool CallerIsOurs();
    void ExpireLater(quint32 id);
    static void CloseOnDesktop(quint32 id);
    void Changed();
    QCoro::Task<> HandleAction(QString argument, QString text, bool inlineReply);

    QTimer m_idle;
    bool m_started = false;
};

} // namespace background
