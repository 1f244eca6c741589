/*
 * Sends notifications to the desktop's server over the session bus, in coroutines that wait for
 * each D-Bus reply. ShowAsync and ShowNoticeAsync both ask for the server's capabilities first,
 * since these decide whether the body is escaped and, for a toast, how the reply is offered.
 * ShowAsync also searches ToastHistory for a notification to replace and adds the new one there
 * once the server has returned its id.
 */
#include "platform/ToastNotifier.h"

#include "platform/AppIcon.h"
#include "platform/Notifications.h"

#include <QCoroDBusPendingReply>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingReply>
#include <QVariantMap>

namespace platform {
namespace {
const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");

QDBusMessage Call(const QString &member)
{
    return QDBusMessage::createMethodCall(kService, kPath, kService, member);
}
} // namespace

QString ToastNotifier::EscapeBody(const QString &text)
{
    return text.toHtmlEscaped();
}

QCoro::Task<QStringList> ToastNotifier::CapabilitiesAsync()
{
    QDBusPendingReply<QStringList> reply = QDBusConnection::sessionBus().asyncCall(Call(QStringLiteral("GetCapabilities")));
    co_await reply;
    // An error reply counts as a server with no capabilities: the body then goes out unescaped and
    // the reply as an ordinary button.
    co_return reply.isValid() ? reply.value() : QStringList();
}

QCoro::Task<quint32> ToastNotifier::ShowAsync(Toast toast)
{
    auto asked = CapabilitiesAsync();
    const QStringList capabilities = co_await std::move(asked);

    quint32 replaces = 0;
    if (!toast.Tag.isEmpty()) {
        // The loop runs on after a match, so the last matching entry in the history wins. With no
        // match the value stays 0, which asks the server for a new notification.
        for (const auto &e : ToastHistory::GetHistory())
            if (e.Tag == toast.Tag && e.Group == toast.Group)
                replaces = e.NotificationId;
    }
    // Action keys are the argument texts; the reply goes inline where the server can.
    QStringList actions{QStringLiteral("default"), QString()};
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("brindlecap"));
    if (!toast.ReplyArgument.isEmpty()) {
        if (capabilities.contains(QLatin1String("inline-reply"))) {
            actions << QStringLiteral("inline-reply") << QStringLiteral("send");
            hints.insert(QStringLiteral("x-kde-reply-placeholder-text"), ReplyPlaceholder);
        } else {
            actions << toast.ReplyArgument << QStringLiteral("Reply");
        }
    }
    if (!toast.MarkAsReadArgument.isEmpty())
        actions << toast.MarkAsReadArgument << QStringLiteral("mark as read");
    const bool markup = capabilities.contains(QLatin1String("body-markup"));

    QDBusMessage message = Call(QStringLiteral("Notify"));
    // The final -1 leaves the display time to the server.
    message << QStringLiteral("Brindlecap") << replaces << NotificationIcon() << toast.Title
            << (markup ? EscapeBody(toast.Body) : toast.Body) << actions << hints << qint32(-1);
    QDBusPendingReply<quint32> reply = QDBusConnection::sessionBus().asyncCall(message);
    co_await reply;
    if (!reply.isValid() || reply.value() == 0)
        co_return quint32(0);
    const quint32 id = reply.value();
    QStringList keys;
    // The list alternates key and label, so the items at 0, 2, 4 are the keys: default, then for
    // example inline-reply, then the mark-as-read argument.
    for (qsizetype i = 0; i < actions.size(); i += 2)
        keys << actions[i];
    // The mark-as-read argument is recorded as the toast's argument only when there is no reply
    // argument.
    ToastHistory::Add({toast.Tag, toast.Group, id,
                       toast.ReplyArgument.isEmpty() ? toast.MarkAsReadArgument : toast.ReplyArgument, keys});
    co_return id;
}

QCoro::Task<quint32> ToastNotifier::ShowNoticeAsync(QString title, QString body)
{
    auto asked = CapabilitiesAsync();
    const QStringList capabilities = co_await std::move(asked);
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("brindlecap"));
    const bool markup = capabilities.contains(QLatin1String("body-markup"));
    QDBusMessage message = Call(QStringLiteral("Notify"));
    message << QStringLiteral("Brindlecap") << quint32(0) << QStringLiteral("brindlecap") << title
            << (markup ? EscapeBody(body) : body) << QStringList() << hints << qint32(-1);
    QDBusPendingReply<quint32> reply = QDBusConnection::sessionBus().asyncCall(message);
    co_await reply;
    co_return reply.isValid() ? reply.value() : quint32(0);
}

} // namespace platform
