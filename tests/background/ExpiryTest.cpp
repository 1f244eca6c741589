// Run with time scaled so far down that two days pass in seconds.
#include "FakeDesktop.h"
#include "ServiceFixture.h"
#include "background/NotificationListener.h"
#include "platform/Notifications.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

using background::NotificationListener;

// Adds nothing to ServiceTest: the desktop and the listener are local to the test, so both start
// fresh.
class ExpiryTest : public ServiceTest
{
};

TEST_F(ExpiryTest, ShownNotificationIsClosedOnceTwoDaysOld)
{
    // The history is counted below, so entries left by earlier tests have to go first.
    platform::ToastHistory::Clear();
    FakeDesktop desktop;
    ASSERT_TRUE(desktop.ready);
    NotificationListener listener;
    ASSERT_TRUE(listener.Start());

    // As the inbox check hands it over: from another connection, through the bus.
    QDBusConnection caller = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("expiry-caller"));
    QDBusMessage show = QDBusMessage::createMethodCall(NotificationListener::BusName(), QStringLiteral("/"),
                                                       QStringLiteral("org.brindlecap.Background.ToastResponseTask"),
                                                       QStringLiteral("Show"));
    show << QStringLiteral("dee") << QStringLiteral("hi") << QStringLiteral("id_t1_abc") << QStringLiteral("toast")
         << QStringLiteral("action=reply&id=BCt1_abc") << QStringLiteral("action=markasread&id=BCt1_abc");
    // Sent asynchronously because the listener lives in this same process: a blocking call would
    // hold up the event loop that has to answer it.
    QDBusPendingReply<uint> reply = caller.asyncCall(show);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return reply.isFinished(); }));
    const uint id = reply.value();
    // A failed reply also reads as 0, which is not a valid notification id, so this catches both
    // and prints the bus error.
    ASSERT_NE(id, 0u) << reply.error().message().toStdString();
    ASSERT_EQ(platform::ToastHistory::GetHistory().size(), 1);
    // Nothing is closed yet, so the one close found later comes from the notification's age.
    EXPECT_TRUE(desktop.Entries(QStringLiteral("CloseNotification")).isEmpty());

    // 48 h scaled: a few seconds.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !desktop.Entries(QStringLiteral("CloseNotification")).isEmpty(); },
                                       std::chrono::seconds(30)));
    const auto closes = desktop.Entries(QStringLiteral("CloseNotification"));
    ASSERT_EQ(closes.size(), 1);
    EXPECT_EQ(closes[0]["id"].toInt(), int(id));
    EXPECT_TRUE(platform::ToastHistory::GetHistory().isEmpty());
    // Waited for separately, since the badge update may reach the journal after the close does.
    EXPECT_TRUE(testsupport::WaitUntil([&] { return desktop.LastOwnBadge() == 0; }));
    QDBusConnection::disconnectFromBus(QStringLiteral("expiry-caller"));
}
