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
#include <cstdio>
#include <gtest/gtest.h>

namespace {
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
    // The front page shows no media: the media stack is not loaded for it.
    EXPECT_EQ(testsupport::MediaLibrariesMapped(QStringLiteral("/proc/%1/maps").arg(app.processId())).join(u' ').toStdString(), "");

    app.terminate();
    ASSERT_TRUE(app.waitForFinished(60000));
    EXPECT_EQ(app.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(app.exitCode(), 0);
    const QStringList said = Lines(app.readAllStandardError());
    std::printf("brindlecap --demo said on its error stream:\n%s\n", Listed(said).c_str());
    EXPECT_EQ(Listed(testsupport::UnwantedLogLines(said)), "");
}
