// The demo's start as a user sees it in the terminal: the background program's first runs, then the
// app, signed in, until its first page and its background tasks are in place and it is told to
// quit. Everything either prints on its error stream must be one of the desktop's one-liners; the
// media stack stays unloaded until media shows.
#include "DemoHome.h"
#include "FakeServiceStart.h"
#include "DesktopLines.h"
#include "MediaLibraries.h"
#include "TestSupport.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QScopeGuard>
#include <cstdlib>
#include <xcb/xcb.h>
#include "platform/TrayHost.h"
#include <cstdio>
#include <optional>
#include <gtest/gtest.h>

namespace {
// An X11 system tray's selection on the test's X server, held while this lives.
class XEmbedTray
{
public:
    XEmbedTray()
    {
        int screen = 0;
        m_connection = xcb_connect(nullptr, &screen);
        if (xcb_connection_has_error(m_connection))
            return;
        const xcb_setup_t *setup = xcb_get_setup(m_connection);
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(setup);
        for (int i = 0; i < screen; ++i)
            xcb_screen_next(&screens);
        const xcb_window_t window = xcb_generate_id(m_connection);
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, window, screens.data->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        const QByteArray name = "_NET_SYSTEM_TRAY_S" + QByteArray::number(screen);
        xcb_intern_atom_reply_t *atom =
            xcb_intern_atom_reply(m_connection, xcb_intern_atom(m_connection, 0, uint16_t(name.size()), name.constData()), nullptr);
        if (atom)
            xcb_set_selection_owner(m_connection, window, atom->atom, XCB_CURRENT_TIME);
        std::free(atom);
        // A round trip: the server has taken the selection before anyone asks.
        std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    }
    ~XEmbedTray() { xcb_disconnect(m_connection); }
    XEmbedTray(const XEmbedTray &) = delete;
    XEmbedTray &operator=(const XEmbedTray &) = delete;

private:
    xcb_connection_t *m_connection = nullptr;
};

// A panel's StatusNotifier watcher with its host: it takes the items that register.
class FakeWatcher : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ HostRegistered)
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ Items)
    Q_PROPERTY(int ProtocolVersion READ Version)
public:
    bool HostRegistered() const { return true; }
    QStringList Items() const { return items; }
    int Version() const { return 0; }
    QStringList items;
public slots:
    void RegisterStatusNotifierItem(const QString &service) { items << service; }
    void RegisterStatusNotifierHost(const QString &) {}
};

QString Program(const char *name)
{
    return QStringLiteral(BUILD_DIR "/bin/") + QLatin1String(name);
}

QStringList Lines(const QByteArray &bytes)
{
    return QString::fromUtf8(bytes).split(u'\n', Qt::SkipEmptyParts);
}

std::string Listed(const QStringList &lines)
{
    return lines.join(u'\n').toStdString();
}

// A demo home of its own, the app on the X server as a user starts it.
QProcessEnvironment DesktopHome(const QString &name, fakeservice::FakeService &service)
{
    QProcessEnvironment environment = testsupport::MakeDemoHome(testsupport::TempHome() + u'/' + name, service, true);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    return environment;
}

// Once its first page has loaded, told to quit: it ends cleanly, having said nothing unwanted.
void QuitWhenLoaded(QProcess &app, fakeservice::FakeService &service)
{
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !service.Requests().empty(); }, std::chrono::seconds(60)));
    testsupport::WaitUntilQuiet([&] { return service.Requests().size(); }, std::chrono::seconds(1));
    app.terminate();
    ASSERT_TRUE(app.waitForFinished(60000));
    EXPECT_EQ(app.exitCode(), 0);
    EXPECT_EQ(Listed(testsupport::UnwantedLogLines(Lines(app.readAllStandardError()))), "");
}
} // namespace

TEST(CleanStart, TheDemoStartPrintsOnlyTheDesktopsOneLiners)
{
    const auto started = testsupport::StartFakeServiceOn(DEMO_DATA_DIR);
    ASSERT_TRUE(started);
    fakeservice::FakeService &service = *started;
    const QString home = testsupport::TempHome() + QStringLiteral("/demo-home");
    QProcessEnvironment environment = testsupport::MakeDemoHome(home, service, true);
    // A runtime folder of its own, as a session has: no user manager or sound server in it.
    QDir().mkpath(home + QStringLiteral("/runtime"));
    QFile::setPermissions(home + QStringLiteral("/runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/runtime"));
    // As a user starts it: at the real pace, on the X server.
    environment.remove(QStringLiteral("BRINDLECAP_TIME_SCALE"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));

    QStringList printed;
    // The inbox check and the tile, as the demo runs them first (the tile puts entries in the tray).
    for (const char *task : {"CheckMessages", "LiveTileTask"}) {
        QProcess background;
        background.setProcessEnvironment(environment);
        background.start(Program("brindlecap-background"), {QString::fromLatin1(task)});
        ASSERT_TRUE(background.waitForStarted(30000));
        ASSERT_TRUE(background.waitForFinished(60000)) << task;
        EXPECT_EQ(background.exitCode(), 0) << task << ": " << background.readAllStandardError().toStdString();
        printed << Lines(background.readAllStandardError());
    }
    EXPECT_EQ(Listed(testsupport::UnwantedLogLines(printed)), "") << "the background program";

    QProcess app;
    app.setProcessEnvironment(environment);
    app.start(Program("brindlecap"), {QStringLiteral("--demo")});
    ASSERT_TRUE(app.waitForStarted(30000)) << app.errorString().toStdString();
    auto *bus = QDBusConnection::sessionBus().interface();
    ASSERT_TRUE(bus);
    ASSERT_TRUE(testsupport::WaitUntil(
        [&] { return bus->isServiceRegistered(QStringLiteral("org.brindlecap.Brindlecap")).value() || app.state() == QProcess::NotRunning; },
        std::chrono::seconds(90)));
    ASSERT_EQ(app.state(), QProcess::Running) << app.readAllStandardError().toStdString();
    // Up: its first page loaded, and the background tasks registered (the last of them written).
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !service.Requests().empty(); }, std::chrono::seconds(60)));
    const QString lastUnit = home + QStringLiteral("/config/systemd/user/brindlecap-WallpaperLockscreenTask.service");
    ASSERT_TRUE(testsupport::WaitUntil([&] { return QFile::exists(lastUnit); }, std::chrono::seconds(60)));
    testsupport::WaitUntilQuiet([&] { return service.Requests().size(); }, std::chrono::seconds(1));
    // The front page shows no media: the media stack is not loaded for it. The tile has entries, but
    // this X server has no tray: no tray icon, and no Qt Widgets.
    const QString maps = QStringLiteral("/proc/%1/maps").arg(app.processId());
    EXPECT_EQ(testsupport::MediaLibrariesMapped(maps).join(u' ').toStdString(), "");
    EXPECT_EQ(testsupport::WidgetsMapped(maps).join(u' ').toStdString(), "");

    app.terminate();
    ASSERT_TRUE(app.waitForFinished(60000));
    EXPECT_EQ(app.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(app.exitCode(), 0);
    const QStringList said = Lines(app.readAllStandardError());
    std::printf("brindlecap --demo said on its error stream:\n%s\n", Listed(said).c_str());
    EXPECT_EQ(Listed(testsupport::UnwantedLogLines(said)), "");
}

TEST(CleanStart, QtWidgetsAreLoadedOnlyForAnX11SystemTray)
{
    // Asked as the app asks, on the X server (this test itself runs offscreen).
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    qputenv("QT_QPA_PLATFORM", "xcb");
    const auto restore = qScopeGuard([&] { qputenv("QT_QPA_PLATFORM", platform); });
    ASSERT_FALSE(platform::TrayHost::XEmbedTrayOnDisplay());
    std::optional<XEmbedTray> tray;
    tray.emplace();
    ASSERT_TRUE(platform::TrayHost::XEmbedTrayOnDisplay());

    const auto started = testsupport::StartFakeServiceOn(DEMO_DATA_DIR);
    ASSERT_TRUE(started);
    QProcess app;
    const QProcessEnvironment environment = DesktopHome(QStringLiteral("tray-home"), *started);
    app.setProcessEnvironment(environment);
    app.start(Program("brindlecap"), {QStringLiteral("--demo")});
    ASSERT_TRUE(app.waitForStarted(30000)) << app.errorString().toStdString();
    auto *bus = QDBusConnection::sessionBus().interface();
    ASSERT_TRUE(testsupport::WaitUntil(
        [&] { return bus->isServiceRegistered(QStringLiteral("org.brindlecap.Brindlecap")).value() || app.state() == QProcess::NotRunning; },
        std::chrono::seconds(90)));
    ASSERT_EQ(app.state(), QProcess::Running) << app.readAllStandardError().toStdString();
    // The app object is a Qt Widgets one, made by the app's own module, for the tray to fall back to.
    const QStringList widgets = testsupport::WidgetsMapped(QStringLiteral("/proc/%1/maps").arg(app.processId()));
    EXPECT_EQ(widgets.filter(QStringLiteral("brindlecap-widgets")).size(), 1) << widgets.join(u' ').toStdString();
    EXPECT_EQ(widgets.filter(QStringLiteral("libQt6Widgets")).size(), 1) << widgets.join(u' ').toStdString();
    QuitWhenLoaded(app, *started);

    tray.reset();
    EXPECT_FALSE(platform::TrayHost::XEmbedTrayOnDisplay());
}

TEST(CleanStart, TheTilesIconGoesIntoAStatusNotifierHostWithoutQtWidgets)
{
    auto watcherBus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("panel"));
    FakeWatcher watcher;
    ASSERT_TRUE(watcherBus.registerObject(QStringLiteral("/StatusNotifierWatcher"), &watcher,
                                          QDBusConnection::ExportAllProperties | QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(watcherBus.registerService(QStringLiteral("org.kde.StatusNotifierWatcher")));
    const auto cleanUp = qScopeGuard([] {
        QDBusConnection(QStringLiteral("panel")).unregisterService(QStringLiteral("org.kde.StatusNotifierWatcher"));
        QDBusConnection::disconnectFromBus(QStringLiteral("panel"));
    });

    const auto started = testsupport::StartFakeServiceOn(DEMO_DATA_DIR);
    ASSERT_TRUE(started);
    const QProcessEnvironment environment = DesktopHome(QStringLiteral("panel-home"), *started);
    // The tile first, as the background program writes it: the tray icon shows its entries.
    QProcess tile;
    tile.setProcessEnvironment(environment);
    tile.start(Program("brindlecap-background"), {QStringLiteral("LiveTileTask")});
    ASSERT_TRUE(tile.waitForFinished(60000));
    ASSERT_EQ(tile.exitCode(), 0) << tile.readAllStandardError().toStdString();

    QProcess app;
    app.setProcessEnvironment(environment);
    app.start(Program("brindlecap"), {QStringLiteral("--demo")});
    ASSERT_TRUE(app.waitForStarted(30000)) << app.errorString().toStdString();
    // Its icon registers with the watcher, by Qt's own StatusNotifier item.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !watcher.items.isEmpty() || app.state() == QProcess::NotRunning; },
                                       std::chrono::seconds(90)));
    ASSERT_EQ(watcher.items.size(), 1) << app.readAllStandardError().toStdString();
    EXPECT_EQ(QDBusConnection::sessionBus().interface()->servicePid(watcher.items.first()).value(), uint(app.processId()))
        << watcher.items.first().toStdString();
    // No Qt Widgets app object for it.
    const QStringList widgets = testsupport::WidgetsMapped(QStringLiteral("/proc/%1/maps").arg(app.processId()));
    EXPECT_TRUE(widgets.filter(QStringLiteral("brindlecap-widgets")).isEmpty()) << widgets.join(u' ').toStdString();
    QuitWhenLoaded(app, *started);
}

#include "CleanStartTest.moc"
