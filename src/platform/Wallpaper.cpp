/*
 * Sets the wallpaper or the lock-screen picture through the desktop portal or, where none answers,
 * by running gsettings. Both public calls probe the portal first, and SetAsync then commits to one
 * route: a failure inside the portal does not fall through to GNOME. The portal route passes an
 * open file descriptor and learns the outcome from a Response signal on a request object, which
 * ResponseWaiter turns into a Qt signal the coroutine can wait for.
 */
#include "platform/Wallpaper.h"

#include "platform/Processes.h"

#include <QCoroDBusPendingReply>
#include <QCoroSignal>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingReply>
#include <QDBusUnixFileDescriptor>
#include <QDBusVariant>
#include <QFile>
#include <QRandomGenerator>
#include <QUrl>

#include <fcntl.h>
#include <unistd.h>

namespace platform {
namespace {
const QString kPortal = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kWallpaper = QStringLiteral("org.freedesktop.portal.Wallpaper");
constexpr std::chrono::seconds kAnswerWait{60};
constexpr std::chrono::seconds kGsettingsTimeout{10};

QCoro::Task<bool> PortalAnswers()
{
    QDBusMessage get = QDBusMessage::createMethodCall(kPortal, kPortalPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    get << kWallpaper << QStringLiteral("version");
    // Reading the interface's version property shows that it exists without changing anything. An
    // error, or five seconds without a reply, counts as no portal.
    QDBusPendingReply<QDBusVariant> reply = QDBusConnection::sessionBus().asyncCall(get, 5000);
    co_await reply;
    co_return reply.isValid();
}


// Receives the portal request's Response.
class ResponseWaiter : public QObject
{
    Q_OBJECT
public:
    // Starts at 2 so that it cannot read as success, which is 0, before the portal has answered.
    uint response = 2;
signals:
    void Answered();
public slots:
    void OnResponse(uint code, const QVariantMap &)
    {
        response = code;
        emit Answered();
    }
};

QCoro::Task<bool> SetThroughPortal(QString path, Wallpaper::Target target)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        co_return false;
    // The descriptor object holds its own duplicate of fd, so the original can be closed at once.
    QDBusUnixFileDescriptor descriptor(fd);
    ::close(fd);

    auto bus = QDBusConnection::sessionBus();
    const QString token = QStringLiteral("brindlecap%1").arg(QRandomGenerator::global()->generate());
    // The portal builds the request path from the caller's bus name and the token. The name :1.42
    // loses its colon and becomes 1_42, so the token brindlecap7 gives a path ending in
    // request/1_42/brindlecap7.
    QString sender = bus.baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    const QString requestPath = QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
    // Subscribed before the call, so an answer that comes at once is not missed.
    ResponseWaiter waiter;
    bus.connect(kPortal, requestPath, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"), &waiter,
                SLOT(OnResponse(uint, QVariantMap)));

    QVariantMap options;
    options.insert(QStringLiteral("handle_token"), token);
    options.insert(QStringLiteral("set-on"), target == Wallpaper::Target::Background ? QStringLiteral("background")
                                                                                    : QStringLiteral("lockscreen"));
    options.insert(QStringLiteral("show-preview"), false);
    QDBusMessage call = QDBusMessage::createMethodCall(kPortal, kPortalPath, kWallpaper, QStringLiteral("SetWallpaperFile"));
    call << QString() << QVariant::fromValue(descriptor) << options;
    QDBusPendingReply<QDBusObjectPath> reply = bus.asyncCall(call);
    co_await reply;
    if (!reply.isValid())
        co_return false;
    // A portal that names its request differently answers on that other path, so the waiter is
    // subscribed there as well.
    if (reply.value().path() != requestPath) {
        bus.connect(kPortal, reply.value().path(), QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"),
                    &waiter, SLOT(OnResponse(uint, QVariantMap)));
    }
    // The answer may have arrived while the reply was awaited. Waiting for the signal after that
    // would only run into the timeout.
    if (waiter.response == 2) {
        const auto answered = co_await qCoro(&waiter, &ResponseWaiter::Answered, kAnswerWait);
        if (!answered)
            co_return false;
    }
    co_return waiter.response == 0;
}

QCoro::Task<bool> SetThroughGnome(QString path, Wallpaper::Target target)
{
    const QString uri = QUrl::fromLocalFile(path).toString();
    const QString schema = target == Wallpaper::Target::Background ? QStringLiteral("org.gnome.desktop.background")
                                                                   : QStringLiteral("org.gnome.desktop.screensaver");
    bool ok = true;
    for (const QString &key : {QStringLiteral("picture-uri"), QStringLiteral("picture-uri-dark")}) {
        // The screensaver schema is given picture-uri alone; the background also gets
        // picture-uri-dark, which GNOME uses in its dark style.
        if (target == Wallpaper::Target::Lockscreen && key != QLatin1String("picture-uri"))
            continue;
        auto run = RunProgram(QStringLiteral("gsettings"), {QStringLiteral("set"), schema, key, uri}, kGsettingsTimeout);
        const auto code = co_await std::move(run);
        // The second key is set even when the first failed, and one failure makes the whole result
        // false.
        ok = ok && code == 0;
    }
    co_return ok;
}
} // namespace

QCoro::Task<bool> Wallpaper::IsSupportedAsync()
{
    auto portal = PortalAnswers();
    if (co_await std::move(portal))
        co_return true;
    // Reading a key succeeds only where gsettings runs and knows the GNOME background schema.
    auto gnome = RunProgram(QStringLiteral("gsettings"),
                            {QStringLiteral("get"), QStringLiteral("org.gnome.desktop.background"), QStringLiteral("picture-uri")},
                            kGsettingsTimeout);
    co_return co_await std::move(gnome) == 0;
}

QCoro::Task<bool> Wallpaper::SetAsync(QString path, Target target)
{
    if (path.isEmpty() || !QFile::exists(path))
        co_return false;
    auto portal = PortalAnswers();
    if (co_await std::move(portal)) {
        auto set = SetThroughPortal(path, target);
        co_return co_await std::move(set);
    }
    auto set = SetThroughGnome(path, target);
    co_return co_await std::move(set);
}

} // namespace platform

#include "Wallpaper.moc"
