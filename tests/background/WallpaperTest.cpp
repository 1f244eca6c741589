/*
 * Exercises WallpaperPipeline from choosing a post to handing the picture to the desktop, for the
 * wallpaper and the lock screen. A run reads a listing, picks a post that suits the screen, saves
 * its picture, offers the file to the desktop and stores the post's title once the desktop has
 * accepted it. That stored title decides whether a later run has anything to do. The fake desktop
 * accepts or refuses according to the last portal-response command, and its journal holds a hash
 * of each picture it was given.
 */
#include "DesktopFixture.h"
#include "core/desktop/WallpaperPipeline.h"
#include "platform/Paths.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QImage>

namespace {

using Purpose = WallpaperPipeline::Purpose;

// Width and height are JSON values and not integers, so that a test can give them as numbers, as
// text or not at all.
struct Pic {
    QString title;
    QString url;
    QJsonValue width = 1920;
    QJsonValue height = 1080;
    bool stickied = false;
    QString hint = QStringLiteral("image");
};

// A null width or height leaves its key out of the listing, which is not the same as sending a
// zero.
QByteArray Listing(const QList<Pic> &pics)
{
    QJsonArray children;
    for (const Pic &p : pics) {
        QJsonObject source;
        if (!p.width.isNull())
            source.insert("width", p.width);
        if (!p.height.isNull())
            source.insert("height", p.height);
        children.append(QJsonObject{{"kind", "t3"},
                                    {"data", QJsonObject{{"title", p.title}, {"url", p.url}, {"stickied", p.stickied},
                                                         {"post_hint", p.hint},
                                                         {"preview", QJsonObject{{"images", QJsonArray{QJsonObject{{"source", source}}}}}}}}});
    }
    return QJsonDocument(QJsonObject{{"kind", "Listing"}, {"data", QJsonObject{{"children", children}}}}).toJson();
}

// A small picture in one colour. Different colours give different bytes, so a hash tells which
// picture reached the desktop.
QByteArray Png(QColor color)
{
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

class WallpaperTest : public DesktopTest
{
protected:
    void SetUp() override
    {
        DesktopTest::SetUp();
        // 0 stands for acceptance. Tests that want a refusal send 1 themselves.
        desktop->Command(QStringLiteral("portal-response 0"));
        // Saved names depend on which files are already there, so leftovers would shift them. The
        // leading asterisk also catches the names that start with 1.
        for (const QString &f : QDir(platform::LocalFolder()).entryList({"*bcwallpaper*", "*bclockscreen*"}))
            QFile::remove(platform::LocalFolder() + QLatin1Char('/') + f);
    }

    QString Url(const std::string &path) { return QString::fromStdString(service->BaseUrl() + path); }
    void Serve(const std::string &path, const QByteArray &bytes, const char *type = "image/png")
    {
        auto f = Reply(path, 200, bytes.toStdString(), "GET");
        f.contentType = type;
        service->AddFault(f);
    }
    static void Setting(const char *key, const QVariant &value)
    {
        platform::ApplicationData::LocalSettings().Insert(QString::fromLatin1(key), value);
    }
    // Gives a null string when the key is missing, which tests use to tell "not stored" from an
    // empty title.
    static QString Stored(const char *key)
    {
        return platform::ApplicationData::LocalSettings().LookupText(QString::fromLatin1(key));
    }
    static std::string Sha(const QByteArray &bytes)
    {
        return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().toStdString();
    }
    // Turns on both purposes for a landscape screen. The same subreddit may be given twice, which
    // is how the shared download is tested.
    void Both(const QString &wallSub, const QString &lockSub)
    {
        Setting("ScreenOrientation", QStringLiteral("Landscape"));
        Setting("AllowWallpaperUpdate", true);
        Setting("WallpaperSubReddit", wallSub);
        Setting("AllowLockscreenUpdate", true);
        Setting("LockscreenSubReddit", lockSub);
    }

};
} // namespace

TEST_F(WallpaperTest, ChoosesTheFirstPictureOfTheScreensOrientation)
{
    // The two shapes that matter: one clearly wider than high, and one with equal sides. Equal
    // sides count as portrait, so 800 by 800 is passed over for a landscape screen.
    const Pic wide{"wide", "https://i/w.jpg", 1920, 1080};
    const Pic square{"square", "https://i/s.jpg", 800, 800};
    // One listing per case, with the title expected from it; no title means that no post fits. A
    // post that gives no sizes cannot be measured and is taken as it comes, and sizes given as
    // text are read like numbers.
    struct Case {
        const char *what;
        QList<Pic> pics;
        QString orientation;
        std::optional<QString> title;
    } cases[] = {
        {"landscape", {square, wide}, "Landscape", "wide"},
        {"square is portrait", {wide, square}, "Portrait", "square"},
        {"sticky skipped", {Pic{"sticky", "https://i/x.jpg", 1920, 1080, true}, wide}, "Landscape", "wide"},
        {"not an image", {Pic{"link", "https://i/x", 1920, 1080, false, "link"}, wide}, "Landscape", "wide"},
        {"missing sizes taken", {Pic{"nosize", "https://i/n.jpg", QJsonValue(), QJsonValue()}, wide}, "Landscape", "nosize"},
        {"sizes as text", {Pic{"text", "https://i/t.jpg", "1920", "1080"}}, "Landscape", "text"},
        {"no fit", {square}, "Landscape", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Works on the listing's bytes alone, so these cases need no canned answers.
        const auto choice = WallpaperPipeline::ChoosePost(Listing(c.pics), c.orientation);
        EXPECT_EQ(choice.title, c.title);
    }
}

TEST_F(WallpaperTest, SavesAlternateNamesAndRefuseWhatIsNotAPicture)
{
    Serve("/p/a.jpg", Png(Qt::red));
    QStringList saved;
    for (int i = 0; i < 3; ++i)
        saved << QFileInfo(testsupport::Run(WallpaperPipeline::SaveImage(Url("/p/a.jpg"), Purpose::Wallpaper))).fileName();
    // The name alternates. With no file present the plain name is used, while it exists the next
    // save goes to the one with 1 in front, and the third save returns to the plain one.
    EXPECT_EQ(saved, (QStringList{"bcwallpaper.jpg", "1bcwallpaper.jpg", "bcwallpaper.jpg"}));
    // The file saved before is removed once the new one is there, so a single wallpaper remains.
    EXPECT_EQ(QDir(platform::LocalFolder()).entryList({"*bcwallpaper*"}), QStringList{"bcwallpaper.jpg"});

    Serve("/p/b.jpeg", Png(Qt::blue));
    // Both pictures are PNG data, yet the address ending in .jpg gave a .jpg name and this one
    // ending in .jpeg gives .png. The extension comes from the address and not from the content.
    EXPECT_EQ(QFileInfo(testsupport::Run(WallpaperPipeline::SaveImage(Url("/p/b.jpeg"), Purpose::Lockscreen))).fileName(),
              QStringLiteral("bclockscreen.png"));

    // The address and the status look fine here; it is the content that gives it away. An empty
    // path is how SaveImage reports failure.
    Serve("/p/c.png", "<html>not a picture</html>", "text/html");
    EXPECT_TRUE(testsupport::Run(WallpaperPipeline::SaveImage(Url("/p/c.png"), Purpose::Lockscreen)).isEmpty());
    service->ClearRequests();
    // Fails with the same empty path, and the fake service sees no request.
    EXPECT_TRUE(testsupport::Run(WallpaperPipeline::SaveImage(QStringLiteral("http://192.0.2.1/x.jpg"), Purpose::Wallpaper)).isEmpty());
    EXPECT_TRUE(service->Requests().empty());
}

// A picture past the 40 MiB limit is broken off while it streams in, not read whole first.
TEST_F(WallpaperTest, APictureOverTheLimitStopsAtTheLimit)
{
    constexpr size_t MiB = 1024 * 1024;
    fakeservice::Fault huge;
    huge.method = "GET";
    huge.path = "/p/huge.jpg";
    // Far past the limit, so that what the sockets and the network thread take on after the cut,
    // which grows with the machine's load, still ends well short of the whole.
    huge.streamBytes = 1024 * MiB;
    service->AddFault(huge);
    // The service counts streamed bytes in a running total, so the amount for this picture is a
    // difference.
    const size_t before = service->StreamedBytes();
    EXPECT_TRUE(testsupport::Run(WallpaperPipeline::SaveImage(Url("/p/huge.jpg"), Purpose::Wallpaper)).isEmpty());
    const size_t streamed = service->StreamedBytes() - before;
    // Up to the limit the picture has to be read, so stopping much earlier would be wrong as well.
    EXPECT_GE(streamed, size_t(WallpaperPipeline::MaxPictureBytes));
    // Four times 40 MiB is 160 MiB, which leaves room for data under way when the transfer is cut
    // and is still far from the 1024 MiB on offer.
    EXPECT_LE(streamed, 4 * size_t(WallpaperPipeline::MaxPictureBytes));
    // What had arrived before the cut must not stay behind as a file.
    EXPECT_TRUE(QDir(platform::LocalFolder()).entryList({"*bcwallpaper*"}).isEmpty());
}

TEST_F(WallpaperTest, OneSubredditOneDownloadForBothThenNothingWhileUnchanged)
{
    const QByteArray picture = Png(Qt::green);
    Serve("/r/pics.json", Listing({{"first", Url("/p/g.jpg")}}), "application/json");
    Serve("/p/g.jpg", picture);
    Both("pics", "pics");
    testsupport::Run(WallpaperPipeline::Run());

    // Both purposes name the same subreddit, so its listing and its picture are fetched once and
    // shared.
    EXPECT_EQ(service->Requests("/r/pics.json").size(), 1u);
    EXPECT_EQ(service->Requests("/p/g.jpg").size(), 1u);
    // The listing and the picture both carry the app's agent (the service throttles generic ones).
    for (const auto &r : service->Requests()) {
        SCOPED_TRACE(r.path);
        EXPECT_EQ(r.Header("User-Agent"), "linux:Brindlecap:v1.2.0.0 (by /u/morvane)");
    }
    const auto sets = desktop->Entries(QStringLiteral("SetWallpaperFile"));
    ASSERT_EQ(sets.size(), 2);
    // The wallpaper is handled before the lock screen, and other tests count on this order too.
    EXPECT_EQ(sets[0]["options"].toObject()["set-on"].toString(), QStringLiteral("background"));
    EXPECT_EQ(sets[1]["options"].toObject()["set-on"].toString(), QStringLiteral("lockscreen"));
    // The default of true makes a missing option fail as well: it has to be present and false, or
    // the desktop might ask the user on an unattended run.
    EXPECT_FALSE(sets[0]["options"].toObject()["show-preview"].toBool(true));
    // The desktop hashes the file it was handed, which proves that the downloaded bytes arrived
    // unchanged.
    EXPECT_EQ(sets[0]["sha256"].toString().toStdString(), Sha(picture));
    EXPECT_EQ(sets[1]["sha256"].toString().toStdString(), Sha(picture));
    EXPECT_EQ(Stored("LastWallpaperPostTitle"), QStringLiteral("first"));
    EXPECT_EQ(Stored("LastLockscreenPostTitle"), QStringLiteral("first"));

    desktop->ClearJournal();
    service->ClearRequests();
    // The first post still has the title stored for both purposes, so there is nothing to download
    // or set.
    testsupport::Run(WallpaperPipeline::Run());
    EXPECT_TRUE(desktop->Entries(QStringLiteral("SetWallpaperFile")).isEmpty());
    EXPECT_TRUE(service->Requests("/p/g.jpg").empty());

    // Lock screen switched on later, the wallpaper unchanged: the stored file serves it.
    platform::ApplicationData::LocalSettings().Remove(QStringLiteral("LastLockscreenPostTitle"));
    testsupport::Run(WallpaperPipeline::Run());
    const auto lock = desktop->Entries(QStringLiteral("SetWallpaperFile"));
    ASSERT_EQ(lock.size(), 1);
    EXPECT_EQ(lock[0]["options"].toObject()["set-on"].toString(), QStringLiteral("lockscreen"));
    EXPECT_EQ(lock[0]["sha256"].toString().toStdString(), Sha(picture));
    EXPECT_TRUE(service->Requests("/p/g.jpg").empty());
}

TEST_F(WallpaperTest, ARefusedWallpaperKeepsItsTitleAndTheLockScreenGoesOn)
{
    Serve("/r/pics.json", Listing({{"wall", Url("/p/w.jpg")}}), "application/json");
    Serve("/r/earth.json", Listing({{"lock", Url("/p/l.png")}}), "application/json");
    Serve("/p/w.jpg", Png(Qt::red));
    Serve("/p/l.png", Png(Qt::blue));
    Both("pics", "earth");
    // An earlier title shows whether a refused picture overwrites it. An empty setting could not
    // show that.
    Setting("LastWallpaperPostTitle", QStringLiteral("older"));
    // 1 stands for a refusal, and it applies to both pictures of this run.
    desktop->Command(QStringLiteral("portal-response 1"));
    testsupport::Run(WallpaperPipeline::Run());
    EXPECT_EQ(Stored("LastWallpaperPostTitle"), QStringLiteral("older"));
    // Two calls although the first was refused: one purpose failing does not end the run for the
    // other.
    EXPECT_EQ(desktop->Entries(QStringLiteral("SetWallpaperFile")).size(), 2);
    EXPECT_TRUE(Stored("LastLockscreenPostTitle").isNull());

    desktop->Command(QStringLiteral("portal-response 0"));
    // Since neither title was stored, both pictures are still due, and the next run sets them
    // without further prompting.
    testsupport::Run(WallpaperPipeline::Run());
    EXPECT_EQ(Stored("LastWallpaperPostTitle"), QStringLiteral("wall"));
    EXPECT_EQ(Stored("LastLockscreenPostTitle"), QStringLiteral("lock"));
}

TEST_F(WallpaperTest, APictureTheDesktopRefusedIsOfferedAgainFromItsFileNotFetchedAgain)
{
    // The desktop takes the wallpaper and refuses the lock screen, run after run (hourly).
    Serve("/r/pics.json", Listing({{"wall", Url("/p/w.jpg")}}), "application/json");
    Serve("/r/earth.json", Listing({{"lock", Url("/p/l.png")}}), "application/json");
    Serve("/p/w.jpg", Png(Qt::red));
    Serve("/p/l.png", Png(Qt::blue));
    Both("pics", "earth");
    desktop->Command(QStringLiteral("portal-response 0"));
    // Applies the wallpaper alone while the desktop still accepts. The refusals that follow then
    // concern just the lock screen, because the wallpaper's title is already stored.
    testsupport::Run(WallpaperPipeline::ApplyChoice(Purpose::Wallpaper, QStringLiteral("pics"), QStringLiteral("Landscape")));
    ASSERT_EQ(Stored("LastWallpaperPostTitle"), QStringLiteral("wall"));
    desktop->Command(QStringLiteral("portal-response 1"));
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        testsupport::Run(WallpaperPipeline::Run());
    }
    // Three runs tried the lock screen and one download served them. The file is kept after a
    // refusal, and the missing title makes the next run offer it again.
    EXPECT_EQ(service->Requests("/p/l.png").size(), 1u) << "fetched once, whatever the desktop said";
    EXPECT_EQ(service->Requests("/p/w.jpg").size(), 1u);
    EXPECT_TRUE(Stored("LastLockscreenPostTitle").isNull());

    // Once the desktop takes it, from the same file.
    desktop->ClearJournal();
    desktop->Command(QStringLiteral("portal-response 0"));
    testsupport::Run(WallpaperPipeline::Run());
    EXPECT_EQ(service->Requests("/p/l.png").size(), 1u);
    EXPECT_EQ(Stored("LastLockscreenPostTitle"), QStringLiteral("lock"));
    const auto sets = desktop->Entries(QStringLiteral("SetWallpaperFile"));
    // One call, for the lock screen; the wallpaper was accepted earlier and has not changed.
    ASSERT_EQ(sets.size(), 1);
    // Blue is the picture served for the lock screen, so the kept file is the right one and still
    // whole.
    EXPECT_EQ(sets[0]["sha256"].toString().toStdString(), Sha(Png(Qt::blue)));
}

TEST_F(WallpaperTest, WithoutOrientationNothingHappens)
{
    Both("pics", "pics");
    // Removed after Both, which sets it. Without an orientation no post can be judged, and no
    // default is assumed: the run ends before it reads a listing, even though both purposes are
    // switched on.
    platform::ApplicationData::LocalSettings().Remove(QStringLiteral("ScreenOrientation"));
    testsupport::Run(WallpaperPipeline::Run());
    EXPECT_TRUE(service->Requests().empty());
    EXPECT_TRUE(desktop->Entries(QStringLiteral("SetWallpaperFile")).isEmpty());
}
