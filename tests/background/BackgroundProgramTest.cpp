/*
 * Runs the background program as a real child process and judges it by how it exits. RunProgram()
 * covers calls that end by themselves; the listener test starts its own private bus, because it
 * has to kill the bus the program depends on.
 */
#include "TestSupport.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <gtest/gtest.h>

namespace {
// Gives the exit code, or -1 when the program does not start, crashes or runs past a minute, so
// none of these can pass for an expected 0, 1 or 2.
int RunProgram(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral(BACKGROUND_PROGRAM), arguments);
    if (!process.waitForFinished(60000))
        return -1;
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}
} // namespace

TEST(BackgroundProgram, UnknownOrMissingTaskExitsTwo)
{
    EXPECT_EQ(RunProgram({QStringLiteral("NoSuchTask")}), 2);
    EXPECT_EQ(RunProgram({}), 2);
}

TEST(BackgroundProgram, NetworkConditionRunsWhereReachabilityIsUnknownOrOnline)
{
    // A test machine is offline or unknown; loopback only. Either way the answer is a clean 0 or 1.
    const int code = RunProgram({QStringLiteral("--network-available")});
    EXPECT_TRUE(code == 0 || code == 1) << code;
}

TEST(BackgroundProgram, ListenerExitsWhenItsBusEnds)
{
    QProcess daemon;
    // With --nofork the daemon stays the process that QProcess holds, so kill() below really ends
    // the bus.
    daemon.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--config-file=" BRINDLECAP_SOURCE_DIR "/tests/dbus-session.conf"),
                                                 QStringLiteral("--nofork"), QStringLiteral("--print-address")});
    ASSERT_TRUE(daemon.waitForReadyRead(10000));
    const QString address = QString::fromLocal8Bit(daemon.readLine().trimmed());
    QDBusConnection bus = QDBusConnection::connectToBus(address, QStringLiteral("listener-bus"));
    ASSERT_TRUE(bus.isConnected());

    QProcess listener;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
    // Unscaled: its idle exit (30 s) must not be what ends it.
    env.insert(QStringLiteral("BRINDLECAP_TIME_SCALE"), QStringLiteral("1"));
    listener.setProcessEnvironment(env);
    listener.setProcessChannelMode(QProcess::ForwardedChannels);
    listener.start(QStringLiteral(BACKGROUND_PROGRAM), {QStringLiteral("ToastResponseTask")});
    const QString name = QStringLiteral("org.brindlecap.Background.ToastResponseTask");
    // Stops waiting when the listener dies early too, and the next assertion then fails at once.
    ASSERT_TRUE(testsupport::WaitUntil([&] {
        return bus.interface()->isServiceRegistered(name).value() || listener.state() == QProcess::NotRunning;
    }));
    ASSERT_EQ(listener.state(), QProcess::Running);

    // The test gives up its own connection before the bus goes.
    QDBusConnection::disconnectFromBus(QStringLiteral("listener-bus"));
    daemon.kill();
    daemon.waitForFinished(5000);
    // 15 s is less than the 30 s idle exit, so ending in time points to the lost bus. NormalExit
    // then rules out a crash.
    ASSERT_TRUE(listener.waitForFinished(15000));
    EXPECT_EQ(listener.exitStatus(), QProcess::NormalExit);
}
