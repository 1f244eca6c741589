// The portal's app chooser and the device-link service, against stand-ins on the test's bus.
#include "FakeDevicePeers.h"
#include "TestSupport.h"
#include "platform/DeviceLinks.h"
#include "platform/Launcher.h"
#include "platform/OpenUri.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusObjectPath>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <memory>

using namespace testsupport;

TEST(DesktopPeers, AddressesGoToThePortalsChooserElseTheLauncher)
{
    QList<QUrl> launched;
    // The handler holds a reference to the local list and outlives this scope unless it is
    // replaced, which is why the last line of the test installs one that captures nothing.
    platform::Launcher::SetHandler([&launched](const QUrl &url) {
        launched << url;
        return true;
    });
    // No portal on the bus: the launcher opens it.
    EXPECT_TRUE(testsupport::Run(platform::OpenUri::OpenWithChoiceAsync(QUrl(QStringLiteral("https://video.test/watch?v=abc")))));
    EXPECT_EQ(launched, QList<QUrl>{QUrl(QStringLiteral("https://video.test/watch?v=abc"))});

    // A named connection of its own makes the portal a separate peer on the bus, apart from the
    // connection the code under test uses.
    auto bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("portal"));
    QObject portalObject;
    auto &portal = *new FakeOpenUri(&portalObject);
    // The object goes up before the name is taken, so whoever sees the name finds the object
    // already answering.
    ASSERT_TRUE(bus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &portalObject, QDBusConnection::ExportAdaptors));
    ASSERT_TRUE(bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));
    launched.clear();
    EXPECT_TRUE(testsupport::Run(platform::OpenUri::OpenWithChoiceAsync(QUrl(QStringLiteral("http://video.test/watch?v=abc")))));
    // The http address reaches the portal as https.
    EXPECT_EQ(portal.uris, QStringList{"https://video.test/watch?v=abc"});
    EXPECT_EQ(portal.asks, QList<bool>{true});
    EXPECT_TRUE(launched.isEmpty());
    // Only web addresses are handed on.
    EXPECT_FALSE(testsupport::Run(platform::OpenUri::OpenWithChoiceAsync(QUrl(QStringLiteral("file:///etc/passwd")))));
    EXPECT_FALSE(testsupport::Run(platform::OpenUri::OpenWithChoiceAsync(QUrl(QStringLiteral("mailto:a@b.test")))));
    // The count is still one from the earlier call, so neither the file nor the mail address got
    // as far as the portal.
    EXPECT_EQ(portal.uris.size(), 1);

    // Giving the name back leaves the bus without a portal for the tests that follow.
    bus.unregisterService(QStringLiteral("org.freedesktop.portal.Desktop"));
    QDBusConnection::disconnectFromBus(QStringLiteral("portal"));
    platform::Launcher::SetHandler([](const QUrl &) { return true; });
}

TEST(DesktopPeers, DevicesAreListedFollowedAndSentTo)
{
    // Without the service: nothing found, nothing fails.
    {
        platform::DeviceWatcher watcher;
        QSignalSpy added(&watcher, &platform::DeviceWatcher::DeviceAdded);
        testsupport::Run(watcher.Start());
        EXPECT_EQ(added.count(), 0);
        EXPECT_FALSE(testsupport::Run(platform::DeviceWatcher::ShareUrlAsync(QStringLiteral("phone1"), QStringLiteral("https://x.test"))));
    }

    FakeDeviceService service(QStringLiteral("devices"));
    ASSERT_TRUE(service.registered);
    auto &daemon = service.daemon;
    // The refused id sits between two good ones. With two additions expected and tab_2 at index 1,
    // it must have been skipped without ending the listing.
    daemon.listed = {QStringLiteral("phone1"), QStringLiteral("../evil"), QStringLiteral("tab_2")};

    auto watcher = std::make_unique<platform::DeviceWatcher>();
    QSignalSpy added(watcher.get(), &platform::DeviceWatcher::DeviceAdded);
    QSignalSpy removed(watcher.get(), &platform::DeviceWatcher::DeviceRemoved);
    testsupport::Run(watcher->Start());
    ASSERT_EQ(added.count(), 2) << "a refused id never becomes an object path";
    EXPECT_EQ(added.at(0).at(1).toString(), QStringLiteral("Phone"));
    EXPECT_EQ(added.at(1).at(0).toString(), QStringLiteral("tab_2"));
    // If no query was recorded, value(0) gives a pair of false, so the check fails instead of
    // reading past the end.
    EXPECT_EQ(daemon.asked.value(0), std::make_pair(true, true));

    // Live changes: a device coming into reach, one leaving.
    emit daemon.deviceVisibilityChanged(QStringLiteral("tab_2"), true);
    emit daemon.deviceRemoved(QStringLiteral("phone1"));
    // The signals cross the bus and need turns of the event loop. A device already listed is
    // announced again when it becomes visible, which takes the count from 2 to 3.
    EXPECT_TRUE(testsupport::WaitUntil([&] { return added.count() == 3 && removed.count() == 1; }));
    EXPECT_EQ(removed.at(0).at(0).toString(), QStringLiteral("phone1"));

    EXPECT_TRUE(testsupport::Run(platform::DeviceWatcher::ShareUrlAsync(QStringLiteral("tab_2"), QStringLiteral("https://v.test/watch?v=1"))));
    EXPECT_EQ(service.Share(QStringLiteral("tab_2")).shared, QStringList{"https://v.test/watch?v=1"});
    service.Share(QStringLiteral("tab_2")).fail = true;
    EXPECT_FALSE(testsupport::Run(platform::DeviceWatcher::ShareUrlAsync(QStringLiteral("tab_2"), QStringLiteral("https://v.test/2"))));
    // A slash separates the elements of an object path, so an id holding one cannot name a single
    // device.
    EXPECT_FALSE(testsupport::Run(platform::DeviceWatcher::ShareUrlAsync(QStringLiteral("a/b"), QStringLiteral("https://v.test/3"))));

    // Gone with its host: no signal reaches a deleted watcher.
    watcher.reset();
    emit daemon.deviceAdded(QStringLiteral("phone1"));
    QCoreApplication::processEvents();
}

