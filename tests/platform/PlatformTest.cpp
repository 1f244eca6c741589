#include "TestSupport.h"
#include "platform/Colors.h"
#include "platform/DialogHost.h"
#include "platform/Notifications.h"
#include "platform/SingleInstance.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusArgument>
#include <QProcess>
#include <QSignalSpy>
#include <gtest/gtest.h>

TEST(Colors, NamesAndHexTexts)
{
    const struct {
        const char *text;
        bool valid;
        QRgb argb;
    } cases[] = {
        {"DarkGoldenrod", true, 0xFFB8860B},
        {"darkgoldenrod", true, 0xFFB8860B},
        {"Red", true, 0xFFFF0000},
        {"Transparent", true, 0x00FFFFFF},
        {"#FF00FF00", true, 0xFF00FF00},
        {"#8000FF00", true, 0x8000FF00}, // alpha first
        {"#0000FF", true, 0xFF0000FF},
        {"#abc", true, 0xFFAABBCC},
        {"Gold Rush", false, 0},
        {"NotAColour", false, 0},
        {"#12345", false, 0},
        {"#GG0000", false, 0},
        {"", false, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const auto color = platform::ColorFromName(QString::fromLatin1(c.text));
        ASSERT_EQ(color.has_value(), c.valid);
        if (c.valid) {
            EXPECT_EQ(color->rgba(), c.argb);
        }
    }
}

TEST(DialogHost, AnswersComeBackToTheirCaller)
{
    auto &host = platform::DialogHost::Instance();
    // Answered from the Shown handler itself, before the caller waits.
    auto connection = QObject::connect(&host, &platform::DialogHost::Shown,
                                       [&](int id, const QString &, const QString &, const QStringList &) { host.Answer(id, 1); });
    EXPECT_EQ(testsupport::Run(host.ShowAsync(QStringLiteral("t"), QStringLiteral("c"), {QStringLiteral("A"), QStringLiteral("B")}, 0)), 1);
    QObject::disconnect(connection);

    int id = 0;
    auto pending = host.ShowAsync(QStringLiteral("t"), QStringLiteral("c"), {QStringLiteral("A")}, 0, &id);
    EXPECT_EQ(host.OpenDialogs().size(), 1);
    host.Cancel(id);
    EXPECT_EQ(testsupport::Run(std::move(pending)), platform::DialogHost::Cancelled);
    EXPECT_TRUE(host.OpenDialogs().isEmpty());
}

namespace {
// Listens on the session bus for the launcher-entry signal, as a dock would.
class BadgeListener : public QObject
{
    Q_OBJECT
public:
    // A connection of its own, like a dock's; the round trip makes sure the match rule is in place
    // before anything is sent.
    BadgeListener() : bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("badge-listener")))
    {
        bus.connect(QString(), QString(), QStringLiteral("com.canonical.Unity.LauncherEntry"), QStringLiteral("Update"), this,
                    SLOT(OnUpdate(QDBusMessage)));
        bus.call(QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                                QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetId")));
    }
    ~BadgeListener() override { QDBusConnection::disconnectFromBus(QStringLiteral("badge-listener")); }
    QDBusConnection bus;
    QList<std::pair<qint64, bool>> seen;
    QString appUri;
public slots:
    void OnUpdate(const QDBusMessage &message)
    {
        appUri = message.arguments().at(0).toString();
        const QVariantMap properties = qdbus_cast<QVariantMap>(message.arguments().at(1));
        seen.append({properties.value(QStringLiteral("count")).toLongLong(),
                     properties.value(QStringLiteral("count-visible")).toBool()});
    }
};
} // namespace

TEST(Notifications, HistoryGroupsAndBadgeSignal)
{
    testsupport::ResetAppState();
    using platform::ToastHistory;
    ToastHistory::Add({QStringLiteral("m1"), QStringLiteral("toast"), 0, {}});
    ToastHistory::Add({QStringLiteral("m2"), QStringLiteral("toast"), 0, {}});
    ToastHistory::Add({QStringLiteral("m3"), QStringLiteral("messages"), 0, {}});
    ToastHistory::Add({QStringLiteral("m3"), QStringLiteral("messages"), 0, {}}); // same tag replaces
    EXPECT_EQ(ToastHistory::GetHistory().size(), 3);
    ToastHistory::RemoveGroup(QStringLiteral("toast"));
    ASSERT_EQ(ToastHistory::GetHistory().size(), 1);
    EXPECT_EQ(ToastHistory::GetHistory().first().Tag, QStringLiteral("m3"));

    ASSERT_TRUE(QDBusConnection::sessionBus().isConnected()) << "tests run on a private session bus";
    BadgeListener listener;
    platform::BadgeUpdater::SetCount(1);
    platform::BadgeUpdater::SetCount(0);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return listener.seen.size() == 2; }));
    EXPECT_EQ(listener.appUri, QStringLiteral("application://brindlecap.desktop"));
    EXPECT_EQ(listener.seen.at(0), std::make_pair(qint64(1), true));
    EXPECT_EQ(listener.seen.at(1), std::make_pair(qint64(0), false));
}

TEST(SingleInstance, CommandLineKinds)
{
    using platform::ActivationKind;
    const auto launch = platform::ParseCommandLine({QStringLiteral("brindlecap")});
    EXPECT_TRUE(launch.IsLaunch);
    const auto protocol = platform::ParseCommandLine({QStringLiteral("brindlecap"), QStringLiteral("reddit://www.reddit.com/r/pics")});
    EXPECT_FALSE(protocol.IsLaunch);
    EXPECT_EQ(protocol.Activation.Kind, ActivationKind::Protocol);
    EXPECT_EQ(protocol.Activation.Uri.toString(), QStringLiteral("reddit://www.reddit.com/r/pics"));
    const auto toast = platform::ParseCommandLine({QStringLiteral("brindlecap"), QStringLiteral("--toast=action=reply&id=x")});
    EXPECT_EQ(toast.Activation.Kind, ActivationKind::ToastNotification);
    EXPECT_EQ(toast.Activation.Argument, QStringLiteral("action=reply&id=x"));
}

TEST(SingleInstance, SecondStartForwardsToTheFirst)
{
    const QString forwarder = qEnvironmentVariable("ACTIVATION_FORWARDER");
    ASSERT_FALSE(forwarder.isEmpty());
    platform::SingleInstance first;
    ASSERT_TRUE(first.Register());
    QList<platform::IActivatedEventArgs> received;
    QObject::connect(&first, &platform::SingleInstance::Activated,
                     [&](const platform::IActivatedEventArgs &args) { received.append(args); });

    QProcess second;
    second.start(forwarder, {QStringLiteral("brindlecap://www.reddit.com/r/linux/comments/abc/x/")});
    // The first process must keep its event loop running to answer.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return second.state() == QProcess::NotRunning; }, std::chrono::seconds(20)));
    EXPECT_EQ(second.exitCode(), 0);
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received.first().Kind, platform::ActivationKind::Protocol);
    EXPECT_EQ(received.first().Uri.toString(), QStringLiteral("brindlecap://www.reddit.com/r/linux/comments/abc/x/"));
}

#include "PlatformTest.moc"
