/*
 * Shows notifications for the background tasks and acts on what the user does with them. Start
 * comes first: it exports the object, subscribes to the desktop's signals and takes the bus name.
 * Other processes then call Show and RemoveGroup, while the signals reach OnActionInvoked,
 * OnReplied and OnClosed, which look the notification up by its id in the toast history.
 * HandleAction marks the item read, sends the reply or opens the reply window. Changed follows
 * changes to the history, updating the badge and running the idle timer while nothing is listed.
 */
#include "background/NotificationListener.h"

#include "background/Tasks.h"
#include "core/service/FormBody.h"
#include "core/session/ServiceRefusals.h"
#include "platform/BackgroundScheduler.h"
#include "platform/BusPeers.h"
#include "platform/Delay.h"
#include "platform/Notifications.h"
#include "platform/ToastNotifier.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QRegularExpression>
#include <QUrlQuery>

namespace background {
namespace {
const QString kNotifications = QStringLiteral("org.freedesktop.Notifications");
const QString kNotificationsPath = QStringLiteral("/org/freedesktop/Notifications");
} // namespace

NotificationListener::NotificationListener(QObject *parent)
    : QObject(parent)
{
    m_idle.setSingleShot(true);
    m_idle.setInterval(platform::Scaled(IdleExit));
    // The history is looked at again when the timer fires, so that Idle is not emitted over a
    // notification still listed.
    connect(&m_idle, &QTimer::timeout, this, [this] {
        if (platform::ToastHistory::GetHistory().isEmpty())
            emit Idle();
    });
}

NotificationListener::~NotificationListener()
{
    // After a failed Start there is nothing to give back, and the name may belong to another
    // listener.
    if (m_started) {
        auto bus = QDBusConnection::sessionBus();
        bus.unregisterService(BusName());
        bus.unregisterObject(QStringLiteral("/"));
    }
}

QString NotificationListener::BusName()
{
    return platform::BackgroundScheduler::BusName(QStringLiteral("ToastResponseTask"));
}

bool NotificationListener::Start()
{
    auto bus = QDBusConnection::sessionBus();
    // The object is exported before the name is taken, so whoever finds the name registered also
    // finds Show behind it.
    if (!bus.registerObject(QStringLiteral("/"), this, QDBusConnection::ExportScriptableSlots))
        return false;
    // Subscribed by the well-known name: the bus delivers only what its current owner sends.
    bus.connect(kNotifications, kNotificationsPath, kNotifications, QStringLiteral("ActionInvoked"), this,
                SLOT(OnActionInvoked(uint, QString)));
    bus.connect(kNotifications, kNotificationsPath, kNotifications, QStringLiteral("NotificationReplied"), this,
                SLOT(OnReplied(uint, QString)));
    bus.connect(kNotifications, kNotificationsPath, kNotifications, QStringLiteral("NotificationClosed"), this,
                SLOT(OnClosed(uint, uint)));
    // The bus ending leaves no one to answer to; libdbus reports it as this local signal.
    bus.connect(QString(), QStringLiteral("/org/freedesktop/DBus/Local"), QStringLiteral("org.freedesktop.DBus.Local"),
                QStringLiteral("Disconnected"), this, SLOT(OnBusEnded()));
    // This fails when another process already owns the name. The return comes before the history
    // is touched, so a second listener does not clear what the running one has shown.
    if (!bus.registerService(BusName())) {
        bus.unregisterObject(QStringLiteral("/"));
        return false;
    }
    m_started = true;
    // What an earlier listener showed answers to a name that is gone: close it.
    for (const auto &e : platform::ToastHistory::GetHistory())
        CloseOnDesktop(e.NotificationId);
    platform::ToastHistory::Clear();
    Changed();
    return true;
}

// From "action=reply&id=BCt4_b" come reply and t4_b. The two items must stand in this order with
// no third, and the name pattern is tried on what follows BC; "BCt7_b" fails because 7 is out of
// range. Callers put the id into form bodies unescaped, so they depend on this check.
std::optional<NotificationListener::Action> NotificationListener::ParseArgument(const QString &argument)
{
    static const QRegularExpression fullname(QStringLiteral("^t[1-6]_[0-9a-z]+$"));
    const QUrlQuery query(argument);
    const auto items = query.queryItems(QUrl::FullyDecoded);
    if (items.size() != 2 || items[0].first != QLatin1String("action") || items[1].first != QLatin1String("id"))
        return std::nullopt;
    const QString action = items[0].second;
    const QString id = items[1].second;
    if ((action != QLatin1String("reply") && action != QLatin1String("markasread")) || !id.startsWith(QLatin1String("BC"))
        || !fullname.match(id.mid(2)).hasMatch())
        return std::nullopt;
    return Action{action, id.mid(2)};
}

QCoro::Task<QString> NotificationListener::SendReplyAsync(QString fullname, QString text)
{
    if (text.isEmpty())
        co_return ReplyFailed;
    // Each reply has its own client, so Refusal can only come from this request. GetAccountInfo
    // must precede the POST, as it sets the base address and the tokens.
    BackgroundClient client;
    client.GetAccountInfo();
    auto comment = client.PostAsync(QStringLiteral("/api/comment"),
                                    QStringLiteral("text=") + FormBody::Value(text) + QStringLiteral("&thing_id=") + fullname);
    if (co_await std::move(comment) != QLatin1String("Success"))
        co_return ServiceRefusals::WithReason(ReplyFailed, client.Refusal);
    // The result is ignored: the reply is already sent, and reporting a failure now would invite
    // the user to send it twice.
    auto read = client.PostAsync(QStringLiteral("/api/read_message"), QStringLiteral("id=") + fullname);
    co_await std::move(read);
    co_return QString();
}

QCoro::Task<> NotificationListener::MarkAsReadAsync(QString fullname)
{
    BackgroundClient client;
    client.GetAccountInfo();
    auto read = client.PostAsync(QStringLiteral("/api/read_message"), QStringLiteral("id=") + fullname);
    co_await std::move(read);
}

QString NotificationListener::ArgumentOf(uint id) const
{
    for (const auto &e : platform::ToastHistory::GetHistory())
        if (e.NotificationId == id)
            return e.Argument;
    return {};
}

bool NotificationListener::IsActionOf(uint id, const QString &key)
{
    for (const auto &e : platform::ToastHistory::GetHistory())
        if (e.NotificationId == id)
            return e.Actions.contains(key);
    return false;
}

bool NotificationListener::CallerIsOurs()
{
    // A call from within the process has no bus caller to check and passes. When the answer is
    // false the error reply has already been sent, so the slot only has to return.
    if (!calledFromDBus())
        return true;
    const QString why = platform::WhyNotOurs(platform::IdentifyBusPeer(connection(), message().service()), platform::OwnPrograms());
    if (why.isEmpty())
        return true;
    qWarning("brindlecap-background: refused a call to the listener: %s", qPrintable(why));
    sendErrorReply(QDBusError::AccessDenied, QStringLiteral("Only Brindlecap's own programs may use the listener."));
    return false;
}

uint NotificationListener::Show(const QString &title, const QString &body, const QString &tag, const QString &group,
                                const QString &replyArgument, const QString &markAsReadArgument)
{
    if (!CallerIsOurs())
        return 0;
    platform::ToastNotifier::Toast toast{title, body, tag, group, QDateTime::currentDateTimeUtc().addDays(2),
                                         replyArgument, markAsReadArgument};
    // Qt then sends no reply of its own, so the 0 returned at the end is not the answer; the
    // coroutine sends the real id once the showing has finished.
    setDelayedReply(true);
    // Copied now, because the call's context is gone once this method returns, while the reply is
    // created later.
    const QDBusMessage request = message();
    // Everything comes in as parameters, not captures: a coroutine keeps its parameters in its
    // frame, but captures would end with the lambda object after this statement. The QPointer
    // tells after the wait whether the listener still exists.
    [](QPointer<NotificationListener> self, QDBusMessage request, platform::ToastNotifier::Toast toast) -> QCoro::Task<> {
        auto shown = platform::ToastNotifier::ShowAsync(std::move(toast));
        const quint32 id = co_await std::move(shown);
        QDBusConnection::sessionBus().send(request.createReply(uint(id)));
        if (!self)
            co_return;
        if (id != 0)
            self->ExpireLater(id);
        self->Changed();
    }(this, request, std::move(toast));
    return 0;
}

void NotificationListener::ExpireLater(quint32 id)
{
    // The notification may be gone before the time is up, so the history is asked again. With the
    // listener as context, the timer makes no call once it is destroyed.
    QTimer::singleShot(platform::Scaled(Expiry), this, [this, id] {
        bool ours = false;
        for (const auto &e : platform::ToastHistory::GetHistory())
            ours = ours || e.NotificationId == id;
        if (!ours)
            return;
        CloseOnDesktop(id);
        // Called directly instead of waiting for the desktop's signal. If that signal still comes,
        // it finds no entry left to remove.
        OnClosed(id, 1);
    });
}

void NotificationListener::CloseOnDesktop(quint32 id)
{
    if (id == 0)
        return;
    QDBusMessage close = QDBusMessage::createMethodCall(kNotifications, kNotificationsPath, kNotifications,
                                                        QStringLiteral("CloseNotification"));
    close << id;
    QDBusConnection::sessionBus().asyncCall(close);
}

void NotificationListener::RemoveGroup(const QString &group)
{
    if (!CallerIsOurs())
        return;
    platform::ToastHistory::RemoveGroup(group);
    Changed();
}

void NotificationListener::OnActionInvoked(uint id, const QString &key)
{
    const QString argument = ArgumentOf(id);
    if (argument.isEmpty())
        return; // not one of ours
    if (key == QLatin1String("default")) {
        if (activateApp)
            activateApp(argument);
        emit Handled();
        return;
    }
    if (key == QLatin1String("inline-reply"))
        return; // the text arrives as NotificationReplied
    // Only a button this notification was shown with, for the item it was shown for.
    if (!IsActionOf(id, key)) {
        qWarning("brindlecap-background: ignored an action the notification does not have");
        return;
    }
    // A button's key is itself an argument such as "action=markasread&id=BCt4_b", so it goes to
    // the parser as it is. The returned task is dropped; QCoro tasks start at once and run on
    // without it.
    HandleAction(key, QString(), false);
}

void NotificationListener::OnReplied(uint id, const QString &text)
{
    const QString argument = ArgumentOf(id);
    // The signal brings only id and text; which item is meant comes from the argument stored with
    // the notification.
    if (!argument.isEmpty())
        HandleAction(argument, text, true);
}

QCoro::Task<> NotificationListener::HandleAction(QString argument, QString text, bool inlineReply)
{
    // The listener may be destroyed during a wait, so after one its members and signals are used
    // only once this pointer has been tested.
    QPointer<NotificationListener> self(this);
    const std::optional<Action> action = ParseArgument(argument);
    if (!action) {
        emit Handled();
        co_return;
    }
    if (action->action == QLatin1String("markasread")) {
        auto read = MarkAsReadAsync(action->fullname);
        co_await std::move(read);
    } else if (!inlineReply) {
        if (openReplyWindow)
            openReplyWindow(argument, QString(), QString());
    } else if (text.trimmed().isEmpty()) {
        // Said, so that nobody waits for an answer to a reply that never went.
        auto said = platform::ToastNotifier::ShowNoticeAsync(QStringLiteral("Brindlecap"), ReplyEmpty);
        co_await std::move(said);
    } else {
        auto sent = SendReplyAsync(action->fullname, text);
        const QString failed = co_await std::move(sent);
        // The typed text goes along with the reason, so the user can try again without writing it
        // anew.
        if (self && !failed.isEmpty() && openReplyWindow)
            openReplyWindow(argument, text, failed);
    }
    if (self)
        emit Handled();
}

void NotificationListener::OnClosed(uint id, uint reason)
{
    Q_UNUSED(reason); // expired (1), dismissed (2) and closed (3) all leave the desktop
    for (const auto &e : platform::ToastHistory::GetHistory())
        if (e.NotificationId == id)
            platform::ToastHistory::Remove(e.Tag, e.Group);
    Changed();
}

void NotificationListener::OnBusEnded()
{
    // Neither the idle timer nor the history is consulted: with the bus gone, no signal about a
    // notification can arrive.
    emit Idle();
}

void NotificationListener::Changed()
{
    UpdateBadge();
    // Starting a running timer begins its interval anew, so idleness is counted from the latest
    // call.
    if (platform::ToastHistory::GetHistory().isEmpty())
        m_idle.start();
    else
        m_idle.stop();
}

} // namespace background
