// A video post handed to an app the user picks, or to one of the user's devices, from each host.
#include "FakeDevicePeers.h"
#include "ViewModelFixture.h"
#include "core/viewmodel/VideoHandOff.h"
#include "platform/DeviceLinks.h"
#include "platform/Launcher.h"

namespace {
using Host = PostActions::Host;
using namespace testsupport;

// The article id is the same for every post here; the addresses the tests expect take their video
// id from the link.
std::shared_ptr<SubRedditPost> Video(const QString &link)
{
    auto post = std::make_shared<SubRedditPost>();
    post->setArticle(QStringLiteral("vid1"));
    post->setIsYoutube(true);
    post->setYouTubeUrl(link);
    return post;
}

class HandoffTest : public ViewModelTest
{
protected:
    // A test may have installed a handler that captures its locals by reference, and those are
    // gone by now. The replacement goes in before the base teardown, so a launch during it cannot
    // reach them.
    void TearDown() override
    {
        platform::Launcher::SetHandler([](const QUrl &) { return true; });
        ViewModelTest::TearDown();
    }
};

// Each device is a map inside a QVariant; the names come out in menu order, so comparisons check
// the order too.
QStringList Names(const VideoHandOff &handOff)
{
    QStringList names;
    for (const QVariant &device : handOff.Devices())
        names << device.toMap().value(QStringLiteral("name")).toString();
    return names;
}
} // namespace

// Two posts with different video ids show which one a host picked: the flip view hosts must use
// the selected post, the single post hosts the selected profile post.
TEST_F(HandoffTest, EachHostOpensItsOwnPostsVideo)
{
    DialogAnswerer dialogs;
    QList<QUrl> launched;
    // Captured by reference, so assigning it later changes what the launcher reports.
    bool answer = true;
    platform::Launcher::SetHandler([&](const QUrl &url) {
        launched << url;
        return answer;
    });
    auto &m = Make();
    auto flip = Video(QStringLiteral("https://youtu.be/flip_1?t=3"));
    m.PostList()->Add(flip);
    m.SetSelectedPost(flip);
    // The extra "pv" parameter checks that the id is read from the parameter named exactly "v":
    // the expected id is "single2", not "1".
    m.SetSelectedProfilePost(Video(QStringLiteral("https://www.youtube.com/watch?pv=1&v=single2")));

    const struct {
        Host host;
        const char *address;
    } cases[] = {
        {Host::FlipviewMainView, "https://www.youtube.com/watch?v=flip_1"},
        {Host::FlipviewMainUserControl, "https://www.youtube.com/watch?v=flip_1"},
        {Host::SinglePostView, "https://www.youtube.com/watch?v=single2"},
        {Host::SinglePostViewSwipeComments, "https://www.youtube.com/watch?v=single2"},
        {Host::SinglePostViewFancy, "https://www.youtube.com/watch?v=single2"},
    };
    // No portal on the test's bus: the launcher opens the watch address.
    for (const auto &c : cases) {
        // With the list emptied for each host, the comparison below also proves that there was
        // just one launch.
        launched.clear();
        VideoHandOff handOff;
        handOff.SetViewModel(&m);
        handOff.SetHost(c.host);
        testsupport::Run(handOff.OpenInMyTube());
        EXPECT_EQ(launched, QList<QUrl>{QUrl(QString::fromLatin1(c.address))});
    }
    EXPECT_TRUE(dialogs.shown.isEmpty());

    // A refused launch, and a post without a usable id, both say so; nothing else is opened.
    VideoHandOff handOff;
    // No host is set on this one, so it runs with the default.
    handOff.SetViewModel(&m);
    answer = false;
    testsupport::Run(handOff.OpenInMyTube());
    // Launches succeed again, so the second dialog can only come from the unusable id. The refused
    // attempt was also added to the list, hence the clear that follows.
    answer = true;
    launched.clear();
    // The id decodes to "bad id", with a space. The link set here counts before the selected post,
    // whose good id would have been launched.
    handOff.SetLink(QStringLiteral("https://www.youtube.com/watch?v=bad%20id"));
    testsupport::Run(handOff.OpenInMyTube());
    EXPECT_TRUE(launched.isEmpty());
    EXPECT_EQ(dialogs.shown, QStringList({"Error launching browser.", "Error launching browser."}));
}

TEST_F(HandoffTest, PortalGetsTheAddressWithAsk)
{
    DialogAnswerer dialogs;
    // A separate named connection, so the fake portal is another peer on the bus rather than part
    // of the default connection.
    auto bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("portal"));
    QObject portalObject;
    // Created as a child of portalObject, which deletes it.
    auto &portal = *new FakeOpenUri(&portalObject);
    // The object is exported before the name is claimed, so whoever sees the name also finds the
    // object.
    ASSERT_TRUE(bus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &portalObject, QDBusConnection::ExportAdaptors));
    ASSERT_TRUE(bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));
    // No view model is needed when the link is given directly.
    VideoHandOff handOff;
    handOff.SetLink(QStringLiteral("https://m.youtube.com/watch?v=abc"));
    testsupport::Run(handOff.OpenInMyTube());
    EXPECT_EQ(portal.uris, QStringList{"https://www.youtube.com/watch?v=abc"});
    EXPECT_EQ(portal.asks, QList<bool>{true});
    EXPECT_TRUE(dialogs.shown.isEmpty());
    // Gives the name back; EachHostOpensItsOwnPostsVideo relies on there being no portal on the
    // bus.
    bus.unregisterService(QStringLiteral("org.freedesktop.portal.Desktop"));
    QDBusConnection::disconnectFromBus(QStringLiteral("portal"));
}

// Follows one menu through its life: no service, first list, live changes, sending, and
// destruction while the service is still signalling.
TEST_F(HandoffTest, DeviceMenuFollowsTheServiceAndSends)
{
    DialogAnswerer dialogs;
    auto &m = Make();
    m.SetSelectedProfilePost(Video(QStringLiteral("https://youtu.be/dev_1")));
    {
        // Without the service the menu stays empty.
        VideoHandOff handOff;
        testsupport::Run(handOff.BuildDeviceList());
        EXPECT_TRUE(handOff.Devices().isEmpty());
    }

    FakeDeviceService service(QStringLiteral("devices"));
    ASSERT_TRUE(service.registered);
    auto &daemon = service.daemon;
    daemon.listed = {QStringLiteral("phone1")};

    // Held by pointer so that the test can destroy it before the service goes away.
    auto handOff = std::make_unique<VideoHandOff>();
    handOff->SetViewModel(&m);
    handOff->SetHost(Host::SinglePostViewFancy);
    testsupport::Run(handOff->BuildDeviceList());
    EXPECT_EQ(Names(*handOff), QStringList{"Phone"});
    // value(0) yields a pair of false when nothing was asked, so a missing request fails the
    // comparison instead of reading past the end.
    EXPECT_EQ(daemon.asked.value(0), std::make_pair(true, true)); // paired, reachable devices only

    // Live: one comes into reach, the first leaves; a reload lists each once.
    emit daemon.deviceAdded(QStringLiteral("tab_2"));
    // The change comes in as a signal, so the menu is polled until it has caught up.
    EXPECT_TRUE(testsupport::WaitUntil([&] { return Names(*handOff).size() == 2; }));
    emit daemon.deviceRemoved(QStringLiteral("phone1"));
    EXPECT_TRUE(testsupport::WaitUntil([&] { return Names(*handOff) == QStringList{"Tablet"}; }));
    daemon.listed = {QStringLiteral("phone1"), QStringLiteral("tab_2")};
    testsupport::Run(handOff->BuildDeviceList());
    emit daemon.deviceVisibilityChanged(QStringLiteral("tab_2"), true);
    // The right outcome is that no entry is added, which gives no event to wait for; the size is
    // watched until it stays still.
    testsupport::WaitUntilQuiet([&] { return size_t(handOff->Devices().size()); });
    EXPECT_EQ(Names(*handOff), QStringList({"Phone", "Tablet"}));

    testsupport::Run(handOff->SendToDevice(QStringLiteral("tab_2")));
    // The link comes from the selected profile post: "youtu.be/dev_1" is shared as the full watch
    // address.
    EXPECT_EQ(service.Share(QStringLiteral("tab_2")).shared, QStringList{"https://www.youtube.com/watch?v=dev_1"});
    EXPECT_TRUE(dialogs.shown.isEmpty());
    service.Share(QStringLiteral("tab_2")).fail = true;
    testsupport::Run(handOff->SendToDevice(QStringLiteral("tab_2")));
    // This string is no listed device id; it must end in the same dialog as the failed share
    // above, which makes two.
    testsupport::Run(handOff->SendToDevice(QStringLiteral("../evil")));
    EXPECT_EQ(dialogs.shown, QStringList({"Error launching browser.", "Error launching browser."}));

    // Gone with its host: later changes reach nothing.
    handOff.reset();
    emit daemon.deviceAdded(QStringLiteral("phone1"));
    // Gives pending signals a chance to be delivered. There is no expectation to check; the test
    // passes if nothing reaches the destroyed object.
    QCoreApplication::processEvents();
}
