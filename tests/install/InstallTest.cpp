// `cmake --install` into a temporary prefix: what lands where, the desktop entry and metainfo as
// the desktop's own validators see them, and the installed program in the demo answering a link
// handed over D-Bus by a second start found on PATH.
#include "DemoHome.h"
#include "FakeServiceStart.h"
#include "TestSupport.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <cstdio>
#include <gtest/gtest.h>

namespace {
const QString kPrefix = testsupport::TempHome() + QStringLiteral("/prefix");

struct Ran {
    int code = -1;
    QString output;
};

// Runs a program to its end, its output and errors together, and echoes them to the test log.
Ran RunProgram(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    Ran ran;
    if (!process.waitForStarted(30000) || !process.waitForFinished(240000)) {
        ran.output = program + QStringLiteral(" did not run: ") + process.errorString();
        return ran;
    }
    ran.code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    ran.output = QString::fromUtf8(process.readAll());
    std::printf("$ %s %s\n%s", qPrintable(QFileInfo(program).fileName()), qPrintable(arguments.join(QLatin1Char(' '))),
                qPrintable(ran.output));
    std::fflush(stdout);
    return ran;
}

QString Installed(const QString &relative)
{
    return kPrefix + QLatin1Char('/') + relative;
}

class InstallTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        QDir(kPrefix).removeRecursively();
        installed = RunProgram(QStringLiteral(CMAKE_PROGRAM), {QStringLiteral("--install"), QStringLiteral(BUILD_DIR), QStringLiteral("--prefix"), kPrefix});
    }
    static inline Ran installed;
};
} // namespace

TEST_F(InstallTest, EverythingLandsUnderThePrefix)
{
    ASSERT_EQ(installed.code, 0) << installed.output.toStdString();
    const struct {
        const char *path;
        bool executable;
    } files[] = {
        {"bin/brindlecap", true},
        {"bin/brindlecap-background", true},
        // Where the app, from its own folder, looks for the module that makes a Qt Widgets app object.
        {"lib/brindlecap/brindlecap-widgets.so", false},
        {"share/applications/brindlecap.desktop", false},
        {"share/icons/hicolor/scalable/apps/brindlecap.svg", false},
        {"share/metainfo/org.brindlecap.Brindlecap.metainfo.xml", false},
        {"share/dbus-1/services/org.brindlecap.Brindlecap.service", false},
        {"share/dbus-1/services/org.brindlecap.Background.ToastResponseTask.service", false},
    };
    for (const auto &f : files) {
        SCOPED_TRACE(f.path);
        const QFileInfo info(Installed(QString::fromLatin1(f.path)));
        EXPECT_TRUE(info.isFile());
        EXPECT_EQ(info.isExecutable(), f.executable);
    }
    // The one drawing of the app's icon: what the window, tray and notifications carry built in is
    // what the theme gets, under the name the desktop entry gives.
    QFile icon(Installed(QStringLiteral("share/icons/hicolor/scalable/apps/brindlecap.svg")));
    QFile drawing(QStringLiteral(ICON_SOURCE));
    ASSERT_TRUE(icon.open(QIODevice::ReadOnly) && drawing.open(QIODevice::ReadOnly));
    EXPECT_EQ(icon.readAll(), drawing.readAll());
    QFile entry(Installed(QStringLiteral("share/applications/brindlecap.desktop")));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    EXPECT_TRUE(entry.readAll().contains("\nIcon=brindlecap\n"));

    // Nothing of the tests or tools goes along.
    QStringList bin = QDir(Installed(QStringLiteral("bin"))).entryList(QDir::Files);
    bin.sort();
    EXPECT_EQ(bin, (QStringList{"brindlecap", "brindlecap-background"}));

    // Each activation file starts an installed program, by its full path, with a task name where
    // the program needs one.
    const struct {
        const char *file, *exec;
    } services[] = {
        {"org.brindlecap.Brindlecap.service", "bin/brindlecap"},
        {"org.brindlecap.Background.ToastResponseTask.service", "bin/brindlecap-background ToastResponseTask"},
    };
    for (const auto &s : services) {
        SCOPED_TRACE(s.file);
        QFile file(Installed(QStringLiteral("share/dbus-1/services/")) + QString::fromLatin1(s.file));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        EXPECT_TRUE(text.contains(QStringLiteral("Name=") + QString::fromLatin1(s.file).chopped(8) + QLatin1Char('\n')));
        EXPECT_TRUE(text.contains(QStringLiteral("Exec=") + Installed(QString::fromLatin1(s.exec)) + QLatin1Char('\n'))) << text.toStdString();
    }
}

TEST_F(InstallTest, TheDesktopsValidatorsAcceptEntryAndMetainfo)
{
    ASSERT_EQ(installed.code, 0);
    const Ran entry = RunProgram(QStringLiteral("desktop-file-validate"), {Installed(QStringLiteral("share/applications/brindlecap.desktop"))});
    EXPECT_EQ(entry.code, 0) << entry.output.toStdString();
    EXPECT_TRUE(entry.output.trimmed().isEmpty()) << "hints count too: " << entry.output.toStdString();
    // --strict: a warning or an info fails it too; --no-net: never the internet.
    const Ran metainfo = RunProgram(QStringLiteral("appstreamcli"), {QStringLiteral("validate"), QStringLiteral("--no-net"), QStringLiteral("--strict"),
                                                              Installed(QStringLiteral("share/metainfo/org.brindlecap.Brindlecap.metainfo.xml"))});
    EXPECT_EQ(metainfo.code, 0) << metainfo.output.toStdString();
}

// The installed program, started by name from PATH in the demo (the loopback service, signed
// out), takes the session's name; a second start from PATH hands it a link over D-Bus and exits,
// and the running one loads that subreddit.
TEST_F(InstallTest, TheInstalledProgramAnswersALinkOverDBus)
{
    ASSERT_EQ(installed.code, 0);
    const auto started = testsupport::StartFakeServiceOn(DEMO_DATA_DIR);
    ASSERT_TRUE(started);
    fakeservice::FakeService &service = *started;

    const QString home = testsupport::TempHome() + QStringLiteral("/installed-home");
    QProcessEnvironment environment = testsupport::MakeDemoHome(home, service, false);
    environment.insert(QStringLiteral("PATH"), Installed(QStringLiteral("bin")) + QLatin1Char(':') + environment.value(QStringLiteral("PATH")));
    // As a shell finds it: the first on the PATH the installed programs run with.
    const QString program = QStandardPaths::findExecutable(QStringLiteral("brindlecap"),
                                                           environment.value(QStringLiteral("PATH")).split(QLatin1Char(':')));
    ASSERT_EQ(program, Installed(QStringLiteral("bin/brindlecap")));

    QProcess app;
    app.setProcessChannelMode(QProcess::MergedChannels);
    app.setProcessEnvironment(environment);
    app.start(program, {QStringLiteral("--demo")});
    ASSERT_TRUE(app.waitForStarted(30000)) << app.errorString().toStdString();
    auto *bus = QDBusConnection::sessionBus().interface();
    ASSERT_TRUE(bus);
    const bool owned = testsupport::WaitUntil(
        [&] { return bus->isServiceRegistered(QStringLiteral("org.brindlecap.Brindlecap")).value() || app.state() == QProcess::NotRunning; },
        std::chrono::seconds(90));
    ASSERT_TRUE(owned && app.state() == QProcess::Running) << QString::fromUtf8(app.readAll()).toStdString();
    // Up: its first page asked for.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !service.Requests().empty(); }, std::chrono::seconds(60)));
    testsupport::WaitUntilQuiet([&] { return service.Requests().size(); }, std::chrono::seconds(1));
    service.ClearRequests();

    // The README's link, with the demo service in the place of the service's web host.
    const QString link = QStringLiteral("brindlecap://127.0.0.1:%1/r/pics").arg(service.Port());
    const Ran forwarded = RunProgram(program, {link}, environment);
    EXPECT_EQ(forwarded.code, 0) << forwarded.output.toStdString();
    const bool loaded = testsupport::WaitUntil(
        [&] {
            for (const auto &request : service.Requests())
                if (request.path.rfind("/r/pics", 0) == 0)
                    return true;
            return false;
        },
        std::chrono::seconds(60));
    std::string asked;
    for (const auto &request : service.Requests())
        asked += request.target + " ";
    EXPECT_TRUE(loaded) << "asked for: " << asked;
    EXPECT_EQ(app.state(), QProcess::Running) << "the second start must not end the first";

    // Notifications are on by default: the units the app wrote start the installed background program.
    const QString units = home + QStringLiteral("/config/systemd/user");
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !QDir(units).entryList({QStringLiteral("brindlecap-*.service")}, QDir::Files).isEmpty(); },
                                       std::chrono::seconds(30)));
    for (const QString &unit : QDir(units).entryList({QStringLiteral("brindlecap-*.service")}, QDir::Files)) {
        SCOPED_TRACE(unit.toStdString());
        QFile file(units + QLatin1Char('/') + unit);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        EXPECT_TRUE(text.contains(QStringLiteral("ExecStart=\"") + Installed(QStringLiteral("bin/brindlecap-background")) + QStringLiteral("\" ")))
            << text.toStdString();
    }

    app.terminate();
    if (!app.waitForFinished(20000)) {
        app.kill();
        app.waitForFinished(5000);
    }
    std::printf("brindlecap --demo said:\n%s", app.readAll().constData());
    service.Stop();
}
