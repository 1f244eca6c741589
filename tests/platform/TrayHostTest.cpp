// Whether the tray icon has somewhere to go, against a StatusNotifier watcher on the test's bus.
#include "TestSupport.h"
#include "platform/TrayHost.h"

#include <QDBusConnection>
#include <QCoreApplication>
#include <QDBusMessage>
#include <gtest/gtest.h>

namespace {
class FakeWatcher : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ HostRegistered)
public:
    bool HostRegistered() const { return host; }
    bool host = false;
signals:
    void StatusNotifierHostRegistered();
};

class WrongWatcher : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(QString IsStatusNotifierHostRegistered READ HostRegistered)
public:
    QString HostRegistered() const { return QStringLiteral("true"); }
};

const QString kService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kPath = QStringLiteral("/StatusNotifierWatcher");
constexpr auto kExports = QDBusConnection::ExportAllProperties | QDBusConnection::ExportAllSignals;

// The bus answers each connection in order: once a later question of ours on the app's connection
// is answered and the events run, so is the tray host's.
void AfterTheHostsAnswer()
{
    QDBusMessage get = QDBusMessage::createMethodCall(kService, kPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << kService << QStringLiteral("IsStatusNotifierHostRegistered");
    EXPECT_EQ(QDBusConnection::sessionBus().call(get, QDBus::BlockWithGui).type(), QDBusMessage::ReplyMessage);
    QCoreApplication::processEvents();
}
} // namespace

TEST(TrayHost, FollowsTheWatchersHostAsItComesAndGoes)
{
    auto bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("watcher"));
    FakeWatcher watcher;
    ASSERT_TRUE(bus.registerObject(kPath, &watcher, kExports));
    ASSERT_TRUE(bus.registerService(kService));

    platform::TrayHost host;
    ASSERT_FALSE(qApp->inherits("QApplication"));
    // A watcher without a host: nowhere to show the icon yet.
    AfterTheHostsAnswer();
    EXPECT_FALSE(host.Available());
    // A host registers: the watcher says so.
    watcher.host = true;
    emit watcher.StatusNotifierHostRegistered();
    EXPECT_TRUE(testsupport::WaitUntil([&] { return host.Available(); }));
    // The watcher leaves the bus (its panel quits): gone with it.
    ASSERT_TRUE(bus.unregisterService(kService));
    EXPECT_TRUE(testsupport::WaitUntil([&] { return !host.Available(); }));
    // Back with its host, as a restarted panel comes.
    ASSERT_TRUE(bus.registerService(kService));
    EXPECT_TRUE(testsupport::WaitUntil([&] { return host.Available(); }));
    bus.unregisterService(kService);
    bus.unregisterObject(kPath);
    EXPECT_TRUE(testsupport::WaitUntil([&] { return !host.Available(); }));

    // One that answers with anything but a boolean has no host, whatever it says.
    WrongWatcher wrong;
    ASSERT_TRUE(bus.registerObject(kPath, &wrong, kExports));
    ASSERT_TRUE(bus.registerService(kService));
    platform::TrayHost asked;
    AfterTheHostsAnswer();
    EXPECT_FALSE(asked.Available());
    bus.unregisterService(kService);
    QDBusConnection::disconnectFromBus(QStringLiteral("watcher"));
}

#include "TrayHostTest.moc"
