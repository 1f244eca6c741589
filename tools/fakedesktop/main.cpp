// brindlecap-fakedesktop: the desktop services the app and the background program talk to, on
// the session bus it is started on, for tests and the demo. Journals one JSON line per call or
// signal and prints "READY" once it owns its names.
//
//   brindlecap-fakedesktop --journal FILE [--no-inline-reply] [--portal-response N] [--screen-saver]
//                          [--lights "1=Desk,3=Hall"] [--lights-fail] [--no-companion] [--companion-only]
//                          [--peers-only "phone1=Phone,tab_2=Tablet"]
//
// The companion answers "GetLights" with its lights (id to name), or with the failure marker
// under --lights-fail; --no-companion leaves its name free, --companion-only owns nothing else.
// --peers-only owns just the portal (wallpaper and app chooser) and the device-link service with
// those devices, each only where its name is still free; sent links are journaled, never opened.
//
// Commands on stdin, one a line: "press ID KEY", "reply ID TEXT", "dismiss ID", "expire ID",
// "fail-notify on|off", "portal-response N".
#include "FakeDevicePeers.h"
#include "FakeScreenSaver.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDBusObjectPath>
#include <QDBusUnixFileDescriptor>
#include <QTimer>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QSocketNotifier>

#include <cstdio>
#include <unistd.h>

using StringMap = QMap<QString, QString>;

namespace {
// Shared by every service object here; main() opens it before any of them is put on the bus.
QFile g_journal;

// Turns a D-Bus value into JSON, going down into maps and variants by calling itself.
QJsonValue ToJson(const QVariant &value)
{
    // Qt leaves containers it has no ready type for as an undecoded QDBusArgument. Only string
    // maps are unpacked here; anything else is journaled as its type signature, so an array of
    // integers becomes "ai".
    if (value.canConvert<QDBusArgument>()) {
        const QDBusArgument arg = value.value<QDBusArgument>();
        if (arg.currentSignature() == QLatin1String("a{ss}")) {
            StringMap map;
            arg >> map;
            QJsonObject o;
            for (auto it = map.cbegin(); it != map.cend(); ++it)
                o.insert(it.key(), it.value());
            return o;
        }
        return arg.currentSignature();
    }
    if (value.typeId() == QMetaType::QVariantMap) {
        QJsonObject o;
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            o.insert(it.key(), ToJson(it.value()));
        return o;
    }
    if (value.typeId() == QMetaType::QStringList)
        return QJsonArray::fromStringList(value.toStringList());
    // Raw bytes may not be valid text, so they are written as base64.
    if (value.typeId() == QMetaType::QByteArray)
        return QString::fromLatin1(value.toByteArray().toBase64());
    if (value.canConvert<QDBusVariant>())
        return ToJson(value.value<QDBusVariant>().variant());
    return QJsonValue::fromVariant(value);
}

void Journal(QJsonObject entry)
{
    // Compact output has no line breaks of its own, and those inside strings are escaped, so an
    // entry is exactly one line. The flush lets a reader follow the journal while the program
    // runs.
    g_journal.write(QJsonDocument(entry).toJson(QJsonDocument::Compact) + '\n');
    g_journal.flush();
}

const QString kNotifications = QStringLiteral("org.freedesktop.Notifications");
const QString kNotificationsPath = QStringLiteral("/org/freedesktop/Notifications");
} // namespace

// Signals go only to the client that sent the notification, as real servers do.
class NotificationServer : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    bool inlineReply = true;
    bool failNotify = false;

    // Press and Reply leave the notification open; only Close() forgets its id.
    void Press(quint32 id, const QString &key) { Emit(id, QStringLiteral("ActionInvoked"), {id, key}); }
    void Reply(quint32 id, const QString &text) { Emit(id, QStringLiteral("NotificationReplied"), {id, text}); }
    void Close(quint32 id, quint32 reason)
    {
        // An id that was never given out or is already closed does nothing, so a notification is
        // reported closed once. The reasons used are 1 for expired, 2 for dismissed and 3 for
        // closed by a call.
        if (!m_senders.contains(id))
            return;
        Emit(id, QStringLiteral("NotificationClosed"), {id, reason});
        // Must follow Emit(), which looks up the receiver under this id.
        m_senders.remove(id);
    }

public slots:
    Q_SCRIPTABLE QStringList GetCapabilities()
    {
        QStringList caps{QStringLiteral("actions"), QStringLiteral("body"), QStringLiteral("body-markup")};
        if (inlineReply)
            caps << QStringLiteral("inline-reply");
        return caps;
    }
    Q_SCRIPTABLE quint32 Notify(const QString &app, quint32 replaces, const QString &icon, const QString &summary,
                                const QString &body, const QStringList &actions, const QVariantMap &hints, qint32 timeout)
    {
        QJsonObject entry{{"member", "Notify"}, {"sender", message().service()}, {"app_name", app},
                          {"replaces_id", qint64(replaces)}, {"app_icon", icon}, {"summary", summary}, {"body", body},
                          {"actions", QJsonArray::fromStringList(actions)}, {"hints", ToJson(hints)},
                          {"expire_timeout", timeout}};
        // A refused call is still journaled, marked as failed, but uses up no id. The error reply
        // is what the caller gets, not the 0 returned below.
        if (failNotify) {
            entry.insert("failed", true);
            Journal(entry);
            sendErrorReply(QDBusError::Failed, QStringLiteral("refused"));
            return 0;
        }
        // A replacement keeps its id only while that notification is open. With 2 ids given out,
        // replacing an open 2 returns 2, while replacing an unknown 7 returns 3. Ids start at 1
        // because 0 in `replaces` means a new notification.
        const quint32 id = replaces && m_senders.contains(replaces) ? replaces : ++m_nextId;
        // Also on a replacement, so later signals go to the client that sent the newest version.
        m_senders.insert(id, message().service());
        entry.insert("id", qint64(id));
        Journal(entry);
        return id;
    }
    Q_SCRIPTABLE void CloseNotification(quint32 id)
    {
        // Written before Close(), so the journal shows the call ahead of the signal it causes. An
        // unknown id is journaled too, and gets a plain reply with no signal.
        Journal({{"member", "CloseNotification"}, {"sender", message().service()}, {"id", qint64(id)}});
        Close(id, 3);
    }
    // Qt sends non-const reference parameters back as extra return values, so the caller receives
    // four strings: name, vendor, version and spec version.
    Q_SCRIPTABLE QString GetServerInformation(QString &vendor, QString &version, QString &specVersion)
    {
        vendor = QStringLiteral("brindlecap");
        version = QStringLiteral("1");
        specVersion = QStringLiteral("1.2");
        return QStringLiteral("fakedesktop");
    }

private:
    void Emit(quint32 id, const QString &member, const QVariantList &arguments)
    {
        const QString sender = m_senders.value(id);
        // Journaled even when the id is unknown; "to" is then empty and nothing is sent.
        Journal({{"member", member}, {"id", qint64(id)}, {"to", sender}, {"arguments", QJsonArray::fromVariantList(arguments)}});
        if (sender.isEmpty())
            return;
        QDBusMessage signal = QDBusMessage::createTargetedSignal(sender, kNotificationsPath, kNotifications, member);
        signal.setArguments(arguments);
        QDBusConnection::sessionBus().send(signal);
    }

    // Open notification ids, each with the unique bus name of the client to signal.
    QHash<quint32, QString> m_senders;
    quint32 m_nextId = 0;
};

// The companion program's message link.
class Companion : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.glimra.appservice")
public:
    StringMap lights;
    bool lightsFail = false;

public slots:
    Q_SCRIPTABLE QMap<QString, QString> SendMessage(const QMap<QString, QString> &message)
    {
        QJsonObject fields;
        for (auto it = message.cbegin(); it != message.cend(); ++it)
            fields.insert(it.key(), it.value());
        // The parameter hides QDBusContext::message(), so the call's own message needs `this->`.
        Journal({{"member", "SendMessage"}, {"sender", this->message().service()}, {"message", fields},
                 {"ms", QDateTime::currentMSecsSinceEpoch()}});
        if (message.value(QStringLiteral("Command")) == QLatin1String("GetLights")) {
            if (!lightsFail)
                return lights;
            // The failure reply still carries the lights and adds the marker under id "0",
            // replacing a light with that id if there is one. Any other command gets a plain
            // status reply.
            StringMap failed = lights;
            failed.insert(QStringLiteral("0"), QStringLiteral("Fail: something went wrong"));
            return failed;
        }
        return {{QStringLiteral("Status"), QStringLiteral("OK")}};
    }
};

// The wallpaper portal: records what it is asked to set and answers the request with the chosen code.
class WallpaperPortal : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Wallpaper")
    Q_PROPERTY(uint version READ version)
public:
    uint response = 0;
    uint version() const { return 1; }
public slots:
    Q_SCRIPTABLE QDBusObjectPath SetWallpaperFile(const QString &parent, const QDBusUnixFileDescriptor &fd, const QVariantMap &options)
    {
        QByteArray bytes;
        QFile file;
        // QFile closes the handle it is given, and the D-Bus descriptor object closes its own, so
        // the file needs a duplicate. If the descriptor is invalid or cannot be opened, `bytes`
        // stays empty and the journal shows size 0.
        if (fd.isValid() && file.open(::dup(fd.fileDescriptor()), QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
            bytes = file.readAll();
        // The request path follows the portal convention, which lets a client work it out and
        // listen before it calls. Sender ":1.42" with token "t1" gives a path ending in
        // "request/1_42/t1".
        QString sender = message().service().mid(1);
        sender.replace(QLatin1Char('.'), QLatin1Char('_'));
        const QString token = options.value(QStringLiteral("handle_token")).toString();
        const QString path = QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
        Journal({{"member", "SetWallpaperFile"}, {"sender", message().service()}, {"parent", parent},
                 {"options", ToJson(options)}, {"size", qint64(bytes.size())},
                 {"sha256", QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex())},
                 {"response", qint64(response)}});
        // Copied now because the call's message is only available while the call is handled, and a
        // "portal-response" command might change the code before the signal goes out.
        const QString to = message().service();
        const uint code = response;
        // Waits for the next turn of the event loop, so the method's reply with the path leaves
        // before the Response signal.
        QTimer::singleShot(0, this, [to, path, code] {
            QDBusMessage signal = QDBusMessage::createTargetedSignal(to, path, QStringLiteral("org.freedesktop.portal.Request"),
                                                                     QStringLiteral("Response"));
            signal << code << QVariantMap();
            QDBusConnection::sessionBus().send(signal);
        });
        return QDBusObjectPath(path);
    }
};

// Launcher-entry updates (the badge), from anyone.
class LauncherListener : public QObject, protected QDBusContext
{
    Q_OBJECT
public slots:
    // Reached through the signal match set up in main(), not by a method call; this object is not
    // registered on the bus.
    void Update(const QString &uri, const QVariantMap &properties)
    {
        Journal({{"member", "Update"}, {"sender", message().service()}, {"uri", uri}, {"properties", ToJson(properties)}});
    }
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Needed before a string map can cross the bus, both in the companion's messages and when
    // ToJson() unpacks one.
    qDBusRegisterMetaType<StringMap>();
    const QStringList args = app.arguments();
    NotificationServer notifications;
    Companion companion;
    LauncherListener launcher;
    int portalResponse = 0;
    bool ownCompanion = true;
    bool companionOnly = false;
    QString lights = QStringLiteral("1=Desk,3=Hall,2=bedroom");
    bool withScreenSaver = false;
    bool peersOnly = false;
    FakeDeviceService::Devices peerDevices;
    // An option that needs a value counts only when another argument follows; unknown options are
    // passed over. A trailing "--journal" thus leaves the file name empty and ends in the usage
    // message.
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--journal") && i + 1 < args.size())
            g_journal.setFileName(args[++i]);
        else if (args[i] == QLatin1String("--no-inline-reply"))
            notifications.inlineReply = false;
        else if (args[i] == QLatin1String("--screen-saver"))
            withScreenSaver = true;
        else if (args[i] == QLatin1String("--portal-response") && i + 1 < args.size())
            portalResponse = args[++i].toInt();
        else if (args[i] == QLatin1String("--lights") && i + 1 < args.size())
            lights = args[++i];
        else if (args[i] == QLatin1String("--lights-fail"))
            companion.lightsFail = true;
        else if (args[i] == QLatin1String("--no-companion"))
            ownCompanion = false;
        else if (args[i] == QLatin1String("--companion-only"))
            companionOnly = true;
        else if (args[i] == QLatin1String("--peers-only") && i + 1 < args.size()) {
            peersOnly = true;
            // "phone1=Phone,tab_2=Tablet" gives two pairs. The split is at the first equals sign,
            // so a name may contain more of them, and an entry without one gets an empty name.
            for (const QString &entry : args[++i].split(QLatin1Char(','), Qt::SkipEmptyParts))
                peerDevices.append({entry.section(QLatin1Char('='), 0, 0), entry.section(QLatin1Char('='), 1)});
        }
    }
    // Done after all options are read, so a given list replaces the default one instead of adding
    // to it.
    for (const QString &entry : lights.split(QLatin1Char(','), Qt::SkipEmptyParts))
        companion.lights.insert(entry.section(QLatin1Char('='), 0, 0), entry.section(QLatin1Char('='), 1));
    WallpaperPortal portal;
    portal.response = uint(portalResponse);
    // The adaptor is a child of `portal`, which deletes it.
    auto *chooser = new FakeOpenUri(&portal);
    chooser->onOpened = [](const QString &uri, bool ask) { Journal({{"member", "OpenURI"}, {"uri", uri}, {"ask", ask}}); };
    FakeScreenSaver screenSaver;
    QObject::connect(&screenSaver, &FakeScreenSaver::Called, &screenSaver, [](const QString &call) {
        // The log line starts with the method name, so its first word serves as "member".
        const QStringList parts = call.split(QLatin1Char(' '));
        Journal({{"member", parts.value(0)}, {"call", call}});
    });
    // Appends, so entries from earlier runs stay in the file.
    if (g_journal.fileName().isEmpty() || !g_journal.open(QIODevice::WriteOnly | QIODevice::Append)) {
        std::fprintf(stderr, "usage: brindlecap-fakedesktop --journal FILE [--no-inline-reply] [--portal-response N] [--screen-saver]\n");
        return 2;
    }
    auto bus = QDBusConnection::sessionBus();
    const auto exported = QDBusConnection::ExportScriptableSlots;
    // The portal needs more than the other objects: its version property, and the adaptor that
    // carries the app chooser's interface.
    const auto portalExported = exported | QDBusConnection::ExportScriptableProperties | QDBusConnection::ExportAdaptors;
    std::unique_ptr<FakeDeviceService> devices;
    if (peersOnly) {
        // Each where its name is free: a desktop's own portal or device service is left alone.
        if (bus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &portal, portalExported))
            bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop"));
        // The empty name puts the devices on the shared session bus. `registered` is not looked
        // at, as a name that is already taken is no failure in this mode.
        devices = std::make_unique<FakeDeviceService>(QString(), peerDevices);
        for (const auto &device : peerDevices) {
            devices->Share(device.first).onShared = [id = device.first](const QString &url) {
                Journal({{"member", "shareUrl"}, {"device", id}, {"url", url}});
            };
        }
        std::printf("READY\n");
        std::fflush(stdout);
        // This mode ends here: it sets up no stdin commands and no launcher listener.
        return app.exec();
    }
    // A service that was switched off counts as owned. Otherwise the object is registered before
    // its name is claimed, so a client that waits for the name can call at once.
    const bool companionOwned = !ownCompanion
        || (bus.registerObject(QStringLiteral("/"), &companion, exported) && bus.registerService(QStringLiteral("com.glimra.appservice")));
    const bool desktopOwned = companionOnly
        || (bus.registerObject(kNotificationsPath, &notifications, exported) && bus.registerService(kNotifications)
            && bus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &portal, portalExported)
            && bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop"))
            && (!withScreenSaver || screenSaver.Register(bus)));
    if (!companionOwned || !desktopOwned) {
        std::fprintf(stderr, "brindlecap-fakedesktop: cannot own its names on the session bus\n");
        return 1;
    }
    // Empty service and path match any sender, which needs no name of its own. The slot's
    // signature must be spelled with these argument types for Qt to deliver the signal.
    bus.connect(QString(), QString(), QStringLiteral("com.canonical.Unity.LauncherEntry"), QStringLiteral("Update"),
                &launcher, SLOT(Update(QString, QVariantMap)));

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    // Bytes read so far that do not yet make a whole line.
    QByteArray pending;
    // "reply 3 thanks a lot" splits into the command, id 3 and the text "thanks a lot", spaces
    // kept. A missing or non-numeric id becomes 0.
    const auto run = [&](const QString &text) {
        const QString command = text.section(QLatin1Char(' '), 0, 0);
        const QString first = text.section(QLatin1Char(' '), 1, 1);
        const QString rest = text.section(QLatin1Char(' '), 2);
        const quint32 id = first.toUInt();
        if (command == QLatin1String("press"))
            notifications.Press(id, rest);
        else if (command == QLatin1String("reply"))
            notifications.Reply(id, rest);
        else if (command == QLatin1String("dismiss"))
            notifications.Close(id, 2);
        else if (command == QLatin1String("expire"))
            notifications.Close(id, 1);
        else if (command == QLatin1String("portal-response"))
            portal.response = first.toUInt();
        else if (command == QLatin1String("fail-notify"))
            notifications.failNotify = first == QLatin1String("on");
        // Printed after every line, also an unknown command. By then the command's journal entries
        // are flushed, so a driving test can wait for this before it reads them.
        std::printf("DONE\n");
        std::fflush(stdout);
    };
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char chunk[4096];
        // Reads the descriptor directly, since input held back in a stdio buffer would not wake
        // the notifier.
        const ssize_t got = ::read(STDIN_FILENO, chunk, sizeof chunk);
        if (got <= 0) {
            // At end of input the descriptor stays readable, so the notifier would fire without
            // pause. The services keep running without commands.
            input.setEnabled(false);
            return;
        }
        pending.append(chunk, got);
        // One read may bring several lines or part of one: "press 3 de" waits until "fault\n"
        // arrives. Decoding only whole lines also keeps a multi-byte character intact when it is
        // split between reads.
        for (qsizetype end; (end = pending.indexOf('\n')) >= 0;) {
            run(QString::fromUtf8(pending.left(end)));
            pending.remove(0, end + 1);
        }
    });
    std::printf("READY\n");
    // Output to a pipe is held in a buffer, so without the flush a parent process would wait for
    // READY in vain.
    std::fflush(stdout);
    return app.exec();
}

#include "main.moc"
