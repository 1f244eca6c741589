#pragma once
#include <QCoroTask>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace platform {

// Shows the app's notifications through the desktop's notification server
// (org.freedesktop.Notifications) and records them in ToastHistory.
class ToastNotifier
{
public:
    static inline const QString ReplyPlaceholder = QStringLiteral("Response...");

    struct Toast {
        QString Title;
        QString Body;
        QString Tag;
        QString Group;
        QDateTime Expiration;
        // Argument texts of the buttons; empty: no such button.
        QString ReplyArgument;
        QString MarkAsReadArgument;
    };

    // The server's id, 0 when the server did not take it (nothing recorded then). A toast whose
    // tag and group are already shown replaces that notification.
    static QCoro::Task<quint32> ShowAsync(Toast toast);
    // A notice with no buttons and no place in the history (the badge does not count it); the
    // server's id, 0 when it did not take it.
    static QCoro::Task<quint32> ShowNoticeAsync(QString title, QString body);
    static QCoro::Task<QStringList> CapabilitiesAsync();
    // Markup the server would render, escaped.
    static QString EscapeBody(const QString &text);
};

} // namespace platform
