/*
 * Checks the inbox for unread items and announces those not announced before. CheckInbox fetches
 * the listing through its client, has ParseUnread read it on a worker thread, and drops the names
 * kept in the notified file. What is left becomes one notification, shown by the resident listener
 * over the session bus or, failing that, by this process. Saving the names, updating the badge and
 * flashing the lights come after the showing, so a notification that was not shown ends the run
 * before all three.
 */
#include "background/CheckMessages.h"

#include "core/desktop/CompanionLink.h"

#include "background/Tasks.h"
#include "core/models/StoredListXml.h"
#include "core/session/ReplyDocument.h"
#include "core/text/HtmlEntities.h"
#include "platform/AppServiceConnection.h"
#include "platform/ApplicationData.h"
#include "platform/Delay.h"
#include "platform/Paths.h"
#include "platform/ToastNotifier.h"

#include "background/NotificationListener.h"
#include "platform/BusPeers.h"

#include <QCoreApplication>
#include <QCoroDBusPendingReply>
#include <QCoroFuture>
#include <QCoroSignal>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QFileInfo>
#include <QProcess>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QtConcurrent>

namespace background {
namespace {
QString NotifiedPath()
{
    return platform::LocalFolder() + QLatin1Char('/') + CheckMessages::NotifiedFile;
}

QString Text(const QJsonObject &o, const char *key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isString() ? v.toString() : QString();
}
bool ListenerRuns()
{
    return QDBusConnection::sessionBus().interface()->isServiceRegistered(NotificationListener::BusName()).value();
}

// Starts the listener when its unit did not, and waits up to 5 s for it to take its name.
QCoro::Task<bool> EnsureListener()
{
    if (ListenerRuns())
        co_return true;
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/brindlecap-background");
    if (!QFileInfo(program).isExecutable() || !QProcess::startDetached(program, {QStringLiteral("ToastResponseTask")}))
        co_return false;
    // The watcher has to exist before the second check: a name taken earlier is found by the
    // check, one taken later by the signal. The other way round, a name taken in between would be
    // missed and the full wait spent.
    QDBusServiceWatcher watcher(NotificationListener::BusName(), QDBusConnection::sessionBus(),
                                QDBusServiceWatcher::WatchForRegistration);
    if (ListenerRuns())
        co_return true;
    co_await qCoro(&watcher, &QDBusServiceWatcher::serviceRegistered, std::chrono::seconds(5));
    co_return ListenerRuns();
}

// The unique name of the listener when the process holding its name is one of our programs; a
// squatter on the name would otherwise receive the user's messages.
QString OurListener()
{
    // The unique name is returned, not the well-known one, so the message goes to the very process
    // examined here even if the well-known name changes hands before the call. An empty reason has
    // to imply that a peer was found, as it is dereferenced below.
    const auto peer = platform::IdentifyBusPeer(QDBusConnection::sessionBus(), NotificationListener::BusName());
    const QString why = platform::WhyNotOurs(peer, platform::OwnPrograms());
    if (!why.isEmpty()) {
        qWarning("brindlecap-background: not handing the notification to the listener's name: %s", qPrintable(why));
        return {};
    }
    return peer->UniqueName;
}

// The desktop answers a notification only to the process that showed it: the resident listener
// shows it where it runs; this short-lived process does so itself otherwise.
QCoro::Task<quint32> ShowThroughListener(platform::ToastNotifier::Toast toast)
{
    auto ensure = EnsureListener();
    const bool runs = co_await std::move(ensure);
    const QString listener = runs ? OurListener() : QString();
    if (!listener.isEmpty()) {
        QDBusMessage call = QDBusMessage::createMethodCall(listener, QStringLiteral("/"),
                                                           NotificationListener::BusName(), QStringLiteral("Show"));
        // The order must match the parameters of NotificationListener::Show. The expiration is not
        // sent; the listener sets its own two days.
        call << toast.Title << toast.Body << toast.Tag << toast.Group << toast.ReplyArgument << toast.MarkAsReadArgument;
        QDBusPendingReply<uint> reply = QDBusConnection::sessionBus().asyncCall(call);
        co_await reply;
        // A valid reply is final even when its id is 0, which CheckInbox takes as not shown. A
        // call that failed falls through to showing the toast here.
        if (reply.isValid())
            co_return quint32(reply.value());
    }
    auto shown = platform::ToastNotifier::ShowAsync(std::move(toast));
    co_return co_await std::move(shown);
}
} // namespace

QStringList CheckMessages::LoadNotifiedPosts()
{
    // The limit is 16 MiB. When the list comes back empty, each unread item counts as new again.
    const platform::FileRead read = platform::ReadRegularFile(NotifiedPath(), 16 * 1024 * 1024);
    if (read.status != platform::FileRead::Read)
        return {};
    return StoredListXml::ReadStringList(read.bytes).value_or(QStringList());
}

bool CheckMessages::SaveNotifiedPosts(const QStringList &names)
{
    const QByteArray bytes = StoredListXml::ToBytes(names);
    return !bytes.isEmpty() && platform::ReplaceFile(NotifiedPath(), bytes);
}

std::optional<QList<CheckMessages::Item>> CheckMessages::ParseUnread(const QByteArray &json)
{
    const QJsonDocument doc = service::ReplyDocument(json);
    // A missing step on this path yields an empty value, not an error, so the array test alone
    // tells a listing from anything else. An empty array is still a listing and gives an empty
    // list, not none.
    const QJsonValue children = doc.object().value(QLatin1String("data")).toObject().value(QLatin1String("children"));
    if (!children.isArray())
        return std::nullopt;
    QList<Item> items;
    for (const QJsonValue &child : children.toArray()) {
        const QJsonObject data = child.toObject().value(QLatin1String("data")).toObject();
        // The service escapes "&", "<" and ">" in the texts it sends.
        Item item{Text(data, "name"), Text(data, "author"), HtmlEntities::Decode(Text(data, "body"))};
        // Without a name an item can be neither remembered nor answered.
        if (!item.name.isEmpty())
            items.append(std::move(item));
    }
    return items;
}

QCoro::Task<> CheckMessages::CheckInbox()
{
    const auto enabled = platform::ApplicationData::LocalSettings().Lookup(QStringLiteral("GetNotifications"));
    // Only a stored false switches the check off; a missing setting or one of another type leaves
    // it on.
    if (enabled && enabled->typeId() == QMetaType::Bool && !enabled->toBool())
        co_return;
    m_client.GetAccountInfo();
    if (!m_client.IsSignedIn())
        co_return;
    auto get = m_client.GetAsync(QStringLiteral("/message/unread"));
    const QString reply = co_await std::move(get);
    // The lambda owns its copy of the bytes and ParseUnread is static, so the worker shares
    // nothing with this object.
    auto parsed = QtConcurrent::run([bytes = reply.toUtf8()] { return ParseUnread(bytes); });
    co_await parsed;
    const std::optional<QList<Item>> listing = parsed.result();
    if (!listing)
        co_return;

    QStringList notified = LoadNotifiedPosts();
    QSet<QString> known(notified.begin(), notified.end());
    QList<Item> fresh;
    for (const Item &item : *listing) {
        if (known.contains(item.name))
            continue;
        // Names are added as they are taken, so an item listed twice counts once: with t4_a stored
        // and t4_a, t4_b, t4_b listed, fresh holds t4_b alone.
        known.insert(item.name);
        fresh.append(item);
    }
    if (!fresh.isEmpty()) {
        platform::ToastNotifier::Toast toast;
        toast.Group = GroupName;
        toast.Expiration = QDateTime::currentDateTimeUtc().addDays(2);
        // Only a single item can be answered from its notification, so the arguments stay unset
        // for several. For t4_b the reply argument is "action=reply&id=BCt4_b", the form
        // NotificationListener::ParseArgument takes apart.
        if (fresh.size() == 1) {
            const Item &item = fresh.front();
            toast.Title = item.author;
            toast.Body = item.body;
            toast.Tag = QStringLiteral("id_") + item.name;
            toast.ReplyArgument = QStringLiteral("action=reply&id=BC") + item.name;
            toast.MarkAsReadArgument = QStringLiteral("action=markasread&id=BC") + item.name;
        } else {
            toast.Title = QStringLiteral("Brindlecap");
            toast.Body = QStringLiteral("You have unread messages in your Reddit inbox.");
            toast.Tag = MultipleTag;
        }
        auto shown = ShowThroughListener(std::move(toast));
        const quint32 id = co_await std::move(shown);
        // Recorded only once shown, so a failed notification is tried again next run.
        if (id == 0)
            co_return;
        for (const Item &item : fresh)
            notified.append(item.name);
        SaveNotifiedPosts(notified);
    }
    // Runs with nothing new as well, unlike the flashing below.
    UpdateBadge();
    if (!fresh.isEmpty()) {
        auto flash = CheckGlimraAndSendCommand();
        co_await std::move(flash);
    }
}

QCoro::Task<> CheckMessages::CheckGlimraAndSendCommand()
{
    auto &local = platform::ApplicationData::LocalSettings();
    const auto enabled = local.Lookup(CompanionLink::IsEnabledKey);
    // Unlike the inbox setting, this one counts only when stored as true; a missing value means
    // off.
    if (!enabled || enabled->typeId() != QMetaType::Bool || !enabled->toBool())
        co_return;
    const auto lights = CompanionLink::ParseLights(local.LookupText(CompanionLink::SelectedLightsKey));
    if (!lights || lights->isEmpty())
        co_return;
    QStringList ids;
    for (const HueLight &light : *lights)
        ids.append(light.Id);
    auto flash = CompanionLink::Flash(ids);
    co_await std::move(flash);
}

} // namespace background
