/*
 * Runs the built background program as a process of its own and checks the traces it leaves:
 * notifications, tile, files, settings and rotated tokens. Test and program share the session bus,
 * the settings and the secret store, so whatever the program needs must be written out before
 * RunTask is called. RunTask blocks this thread until the program ends, which means the fake
 * service and desktop have to answer without this thread's event loop. The notification check also
 * leaves a resident listener behind, which the tests follow through its name on the bus.
 */
#include "FakeDesktop.h"
#include "ServiceFixture.h"
#include "core/service/RedditAPICalls.h"
#include "core/models/StoredListXml.h"
#include "platform/Paths.h"
#include "platform/SecretStore.h"
#include "platform/TileUpdater.h"

#include <QBuffer>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QImage>

namespace {
// The bus name the resident listener holds while it runs; its presence on the bus is taken as the
// sign of life.
const QString kListener = QStringLiteral("org.brindlecap.Background.ToastResponseTask");

// Returns the program's exit code, or -1 if it did not start, crashed or took longer than a
// minute. Its output is forwarded to the test's own, so a failure can be read in the test log.
int RunTask(const QString &task)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(QStringLiteral(BACKGROUND_PROGRAM), {task});
    if (!process.waitForFinished(60000))
        return -1;
    // After a crash the exit code means nothing, so the exit status is looked at first.
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// Asks the bus and not the process list: the listener is started by another program, so the test
// has no QProcess for it.
bool ListenerRuns()
{
    return QDBusConnection::sessionBus().interface()->isServiceRegistered(kListener).value();
}

class ProgramRunTest : public ServiceTest
{
protected:
    void SetUp() override
    {
        ServiceTest::SetUp();
        desktop = std::make_unique<FakeDesktop>();
        ASSERT_TRUE(desktop->ready);
        SignIn();
        // The program reads the tokens from the store, not from this process's memory. Without the
        // flush it could start before they are written and find nobody signed in.
        testsupport::Run(platform::SecretStore::Instance().FlushAsync());
    }
    void TearDown() override
    {
        desktop.reset();
        ServiceTest::TearDown();
    }
    // Queues a successful answer to GET requests on this path. The content type can be changed for
    // pictures.
    void Serve(const std::string &path, const std::string &body, const char *type = "application/json")
    {
        auto f = Reply(path, 200, body, "GET");
        f.contentType = type;
        service->AddFault(f);
    }
    // A landscape picture on "pics", and the settings that let the wallpaper task use it.
    void ServeWallpaper()
    {
        // The picture itself is tiny. Its orientation is judged by the 1920 by 1080 given in the
        // listing, which is why that size is spelled out there.
        QImage image(8, 4, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        // The address ends in .jpg though the bytes are PNG. The stored file's name follows the
        // address, hence bcwallpaper.jpg in the test below.
        const std::string picture = service->BaseUrl() + "/p/hill.jpg";
        Serve("/r/pics.json", R"({"kind":"Listing","data":{"children":[{"kind":"t3","data":{"title":"hill","stickied":false,"post_hint":"image","url":")"
                                  + picture + R"(","preview":{"images":[{"source":{"width":1920,"height":1080}}]}}}]}})");
        Serve("/p/hill.jpg", png.toStdString(), "image/png");
        auto &local = platform::ApplicationData::LocalSettings();
        local.Insert(QStringLiteral("ScreenOrientation"), QStringLiteral("Landscape"));
        local.Insert(QStringLiteral("AllowWallpaperUpdate"), true);
        local.Insert(QStringLiteral("WallpaperSubReddit"), QStringLiteral("pics"));
    }
    std::unique_ptr<FakeDesktop> desktop;
};
} // namespace

TEST_F(ProgramRunTest, EachTaskLeavesItsTracesAndTheListenerAnswers)
{
    Serve("/message/unread", R"({"kind":"Listing","data":{"children":[{"kind":"t1","data":{"name":"t1_abc","author":"dee","body":"hello"}}]}})");
    ASSERT_EQ(RunTask(QStringLiteral("CheckMessages")), 0);
    const auto notes = desktop->Entries(QStringLiteral("Notify"));
    ASSERT_EQ(notes.size(), 1);
    EXPECT_EQ(notes[0]["summary"].toString(), QStringLiteral("dee"));
    // The ids already notified are kept in this file, in the same list format that StoredListXml
    // reads elsewhere.
    QFile notified(platform::LocalFolder() + QStringLiteral("/notifiedposts.txt"));
    ASSERT_TRUE(notified.open(QIODevice::ReadOnly));
    EXPECT_EQ(StoredListXml::ReadStringList(notified.readAll()), QStringList{"t1_abc"});

    // The check handed its notification to the resident listener, which answers its buttons.
    ASSERT_TRUE(ListenerRuns());
    // The sender is the listener's own bus connection, not the check's, which ended with its
    // process. Otherwise no one would be left to receive the button press.
    EXPECT_EQ(notes[0]["sender"].toString(), QDBusConnection::sessionBus().interface()->serviceOwner(kListener).value());
    const int id = notes[0]["id"].toInt();
    desktop->Command(QStringLiteral("press %1 action=markasread&id=BCt1_abc").arg(id));
    ASSERT_TRUE(testsupport::WaitUntil([this] { return service->Requests("/api/read_message").size() == 1; }));
    EXPECT_EQ(service->Requests("/api/read_message")[0].body, "id=t1_abc");
    // Closing the last notification leaves the listener with nothing to answer, so it quits and
    // gives up its name. Leaving takes a moment, hence the longer wait.
    desktop->Command(QStringLiteral("dismiss %1").arg(id));
    EXPECT_TRUE(testsupport::WaitUntil([] { return !ListenerRuns(); }, std::chrono::seconds(20)));

    Serve("/r/EarthPorn/", R"({"kind":"Listing","data":{"children":[{"kind":"t3","data":{"title":"a hill","thumbnail":"self"}}]}})");
    ASSERT_EQ(RunTask(QStringLiteral("LiveTileTask")), 0);
    // One post gives three tile notifications, one per tile size. No karma is added because that
    // setting is not on.
    EXPECT_EQ(platform::TileUpdater::Read().size(), 3);

    ServeWallpaper();
    ASSERT_EQ(RunTask(QStringLiteral("WallpaperLockscreenTask")), 0);
    EXPECT_TRUE(QFile::exists(platform::LocalFolder() + QStringLiteral("/bcwallpaper.jpg")));
    EXPECT_EQ(platform::ApplicationData::LocalSettings().LookupText(QStringLiteral("LastWallpaperPostTitle")), QStringLiteral("hill"));
    EXPECT_EQ(desktop->Entries(QStringLiteral("SetWallpaperFile")).size(), 1);
}

TEST_F(ProgramRunTest, SettingsWrittenByAnotherProcessMeanwhileSurviveTheTask)
{
    ServeWallpaper();
    // The other writer starts first and keeps going while the task stores the wallpaper's title.
    QProcess writer;
    writer.setProcessChannelMode(QProcess::ForwardedChannels);
    // Writes the keys w-0 to w-299, with the number as the value, into the same settings file that
    // the task uses.
    writer.start(QStringLiteral(SETTINGS_WRITER), {QStringLiteral("w"), QStringLiteral("300")});
    ASSERT_TRUE(writer.waitForStarted());
    ASSERT_EQ(RunTask(QStringLiteral("WallpaperLockscreenTask")), 0);
    ASSERT_TRUE(writer.waitForFinished(60000));
    ASSERT_EQ(writer.exitCode(), 0);
    // Makes sure that the task really set a wallpaper and therefore wrote its title; otherwise the
    // test would pass without two writers.
    ASSERT_EQ(desktop->Entries(QStringLiteral("SetWallpaperFile")).size(), 1);

    // A new container reads the file from disk, while the shared one could still answer from what
    // this process has cached.
    const platform::SettingsContainer fresh(QStringLiteral("local.json"));
    EXPECT_EQ(fresh.LookupText(QStringLiteral("LastWallpaperPostTitle")), QStringLiteral("hill"));
    EXPECT_EQ(fresh.LookupText(QStringLiteral("WallpaperSubReddit")), QStringLiteral("pics"));
    // Counts how many of the other writer's values are intact. A process saving an older copy of
    // the whole file would wipe out some of them, and the count would fall below 300.
    int kept = 0;
    for (int i = 0; i < 300; ++i)
        kept += fresh.Lookup(QStringLiteral("w-%1").arg(i)) == QVariant(qint32(i));
    EXPECT_EQ(kept, 300);
}

// The program and the app share one store, and the service rotates the refresh token on every
// refresh: the program's refresh spends the one the app holds in memory.
TEST_F(ProgramRunTest, AppRefreshesWithTheTokenTheProgramRotatedWithoutAskingToReset)
{
    DialogAnswerer dialogs;
    // Answers 401 until a token refresh has taken place. After that the next answer queued for the
    // path is used, so a single run shows both the refusal and the retry.
    auto unauthorized = [](const std::string &path) {
        fakeservice::Fault f = Reply(path, 401, R"({"message": "Unauthorized", "error": 401})");
        f.untilRefresh = true;
        return f;
    };
    service->AddFault(unauthorized("/message/unread"));
    Serve("/message/unread", R"({"kind":"Listing","data":{"children":[]}})");
    ASSERT_EQ(RunTask(QStringLiteral("CheckMessages")), 0);
    // The token the service handed out in exchange for refresh-1, which is spent from now on.
    const std::string rotated = service->LastRefreshToken();
    ASSERT_EQ(service->Requests("/api/v1/access_token").size(), 1u);
    // The app's copies, in memory and in its store's cache, are the spent token.
    ASSERT_EQ(Session::RefreshToken, QStringLiteral("refresh-1"));
    ASSERT_EQ(platform::SecretStore::Instance().Get(QStringLiteral("RefreshToken")), QStringLiteral("refresh-1"));

    service->AddFault(unauthorized("/api/v1/me"));
    const QString body = testsupport::Run(RedditAPICalls::GetAsync(QStringLiteral("/api/v1/me")));
    EXPECT_TRUE(body.contains(QStringLiteral("demo_user"))) << body.toStdString();
    EXPECT_TRUE(dialogs.shown.isEmpty()) << dialogs.shown.join(QLatin1Char('|')).toStdString();
    std::vector<std::string> sent;
    for (const auto &r : service->Requests("/api/v1/access_token"))
        sent.push_back(r.body);
    const std::string prefix = "grant_type=refresh_token&refresh_token=";
    // The first entry is the program's refresh. The app then tries the spent refresh-1 from its
    // memory, is turned down, and succeeds with the rotated token it finds in the store.
    EXPECT_EQ(sent, (std::vector<std::string>{prefix + "refresh-1", prefix + "refresh-1", prefix + rotated}));
    EXPECT_EQ(Session::RefreshToken, QString::fromStdString(service->LastRefreshToken()));

    // What the app got is stored, and the program's next run refreshes with it.
    testsupport::Run(platform::SecretStore::Instance().FlushAsync());
    service->ClearFaults();
    service->AddFault(unauthorized("/message/unread"));
    Serve("/message/unread", R"({"kind":"Listing","data":{"children":[]}})");
    // Empties the log so that the counts below belong to this run alone.
    service->ClearRequests();
    ASSERT_EQ(RunTask(QStringLiteral("CheckMessages")), 0);
    const auto again = service->Requests("/api/v1/access_token");
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].body, prefix + Session::RefreshToken->toStdString());
    // Two requests: the one refused with 401 and its repeat after the refresh.
    EXPECT_EQ(service->Requests("/message/unread").size(), 2u);
}
