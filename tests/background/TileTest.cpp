/*
 * Runs LiveTileTask in the test process against canned listings and compares the tile
 * notifications that TileUpdater stored. Settings, the account and the service's answers are the
 * inputs, and the stored tile is the output. A tile holds at most five notifications: a post takes
 * up to three, one per size, and the karma takes two and comes first. The last test watches the
 * same stored tile through LiveTileModel, which condenses it to one line per item.
 */
#include "ServiceFixture.h"
#include "background/LiveTileTask.h"
#include "platform/LiveTileModel.h"
#include "platform/TileUpdater.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
using background::LiveTileTask;
using platform::TileUpdater;

// An aggregate filled by position, so {"one"} is a post with just a title. The default thumbnail
// "self" is a word and not an address, which leaves the post without a picture.
struct Post {
    QString title;
    bool stickied = false;
    QString thumbnail = QStringLiteral("self");
    QStringList resolutions = {};
};

// Builds the service's listing format from the posts. The body text is made from the title, so
// "third" gets "self third", and a test can tell which of the two was put on the tile.
std::string Listing(const QList<Post> &posts)
{
    QJsonArray children;
    for (const Post &p : posts) {
        QJsonArray sizes;
        // The order of the addresses is what the tests rely on; the sizes are the same for each of
        // them.
        for (const QString &url : p.resolutions)
            sizes.append(QJsonObject{{"url", url}, {"width", 108}, {"height", 108}});
        children.append(QJsonObject{{"kind", "t3"},
                                    {"data", QJsonObject{{"title", p.title}, {"stickied", p.stickied}, {"selftext", "self " + p.title},
                                                         {"thumbnail", p.thumbnail},
                                                         {"preview", QJsonObject{{"images", QJsonArray{QJsonObject{{"resolutions", sizes}}}}}}}}});
    }
    return QJsonDocument(QJsonObject{{"kind", "Listing"}, {"data", QJsonObject{{"children", children}}}}).toJson().toStdString();
}

class TileTest : public ServiceTest
{
protected:
    void SetUp() override
    {
        ServiceTest::SetUp();
        SignIn();
    }
    static void Setting(const char *key, const QVariant &value)
    {
        platform::ApplicationData::LocalSettings().Insert(QString::fromLatin1(key), value);
    }
    // The template names in stored order, which shows the sizes and how many notifications there
    // are in one comparison.
    static QStringList Templates()
    {
        QStringList names;
        for (const auto &n : TileUpdater::Read())
            names << n.Template;
        return names;
    }
    // Uses a new task for each run, so whatever carries over from one run to the next has to come
    // from the stored tile and settings.
    void RunTask()
    {
        LiveTileTask task;
        testsupport::Run(task.Run());
    }
};
} // namespace

TEST_F(TileTest, WithoutKarmaTwoPostsFillExactlyFive)
{
    service->AddFault(Reply("/r/EarthPorn/", 200, Listing({{"one"}, {"two"}, {"three"}}), "GET"));
    RunTask();
    // Three posts would need nine places. "one" takes three, "two" gets its square and wide forms
    // in the remaining two, and "three" is left out. Index 3 is therefore where the second post
    // begins.
    EXPECT_EQ(Templates(), (QStringList{"TileSquareText04", "TileWideText04", "TileSquare310x310TextList02", "TileSquareText04",
                                        "TileWideText04"}));
    const auto tile = TileUpdater::Read();
    EXPECT_EQ(tile[0].Texts, QStringList{"one"});
    EXPECT_EQ(tile[3].Texts, QStringList{"two"});
}

TEST_F(TileTest, KarmaAndTheFirstPostPastTwoStickies)
{
    Setting("ShowKarmaInLiveTile", true);
    Setting("LiveTileSubReddit", QStringLiteral("pics"));
    // The service escapes addresses for HTML, so & arrives as &amp;. The tile needs the plain
    // form, or the picture's address would be wrong.
    const QString image = QStringLiteral("https://i.example/x.jpg?width=320&amp;s=ab");
    service->AddFault(Reply("/r/pics/", 200,
                            Listing({{"sticky1", true}, {"sticky2", true},
                                     {"third", false, QStringLiteral("https://t.example/t.jpg"), {"a", "b", image}}}),
                            "GET"));
    RunTask();
    const auto tile = TileUpdater::Read();
    // Two karma notifications plus three for the first post that is not stickied make five.
    ASSERT_EQ(tile.size(), 5);
    EXPECT_EQ(tile[0].Template, QStringLiteral("TileSquareText01"));
    EXPECT_EQ(tile[0].Texts, (QStringList{"demo_user", "1234", "5678"}));
    EXPECT_EQ(tile[1].Texts, (QStringList{"demo_user", "Link karma: 1234", "Comment karma: 5678"}));
    EXPECT_EQ(tile[2].Template, QStringLiteral("TileSquarePeekImageAndText04"));
    EXPECT_EQ(tile[2].Texts, QStringList{"third"});
    // The third preview size is the one used, not the first or the last resort of the thumbnail.
    EXPECT_EQ(tile[2].Image, QStringLiteral("https://i.example/x.jpg?width=320&s=ab"));
    // The large form has room for the body text as well as the title.
    EXPECT_EQ(tile[4].Texts, (QStringList{"third", "self third"}));
}

TEST_F(TileTest, FewPreviewSizesUseTheThumbnailAndSavedReadsHot)
{
    // Neither choice is a subreddit's name; both read the hot listing of the front page.
    for (const char *choice : {"saved", "frontpage"}) {
        SCOPED_TRACE(choice);
        // Empties the request log and the canned answers of the previous pass, so the count of one
        // holds for both passes.
        service->Reset();
        Setting("LiveTileSubReddit", QString::fromLatin1(choice));
        service->AddFault(Reply("/hot/", 200, Listing({{"p", false, QStringLiteral("https://t.example/t.jpg"), {"a", "b"}}}), "GET"));
        RunTask();
        EXPECT_EQ(service->Requests("/hot/").size(), 1u);
        const auto tile = TileUpdater::Read();
        ASSERT_EQ(tile.size(), 3);
        // With just two preview sizes there is no third to take, so the thumbnail stands in.
        EXPECT_EQ(tile[0].Image, QStringLiteral("https://t.example/t.jpg"));
    }
}

TEST_F(TileTest, OffOrSignedOutClearsAFailedSubredditIsSaid)
{
    service->AddFault(Reply("/r/EarthPorn/", 200, Listing({{"one"}}), "GET"));
    RunTask();
    ASSERT_EQ(TileUpdater::Read().size(), 3);
    // True when the first notification carries the failure sentence for this name. The check for
    // an empty tile comes first because first() must not be called on an empty list.
    const auto said = [](const char *name) {
        const auto tile = TileUpdater::Read();
        return !tile.isEmpty() && tile.first().Texts
            == QStringList{QStringLiteral("The posts of r/%1 could not be loaded for the tile.").arg(QLatin1String(name))};
    };

    // The subreddit failing, or one whose name is no subreddit's (never put into a path): said on
    // the tile, not the posts of the last run left standing.
    service->Reset();
    service->AddFault(Reply("/r/EarthPorn/", 500, {}, "GET"));
    RunTask();
    EXPECT_TRUE(said("EarthPorn"));
    service->Reset();
    // Put into a request path, this name would climb out of /r/ and reach another endpoint. It is
    // turned down before a request is made, but the tile still says so.
    Setting("LiveTileSubReddit", QStringLiteral("../api/x"));
    RunTask();
    EXPECT_TRUE(service->Requests("/api/x").empty());
    EXPECT_TRUE(said("../api/x"));
    platform::ApplicationData::LocalSettings().Remove(QStringLiteral("LiveTileSubReddit"));

    // The account failing to load leaves the tile as it was.
    service->Reset();
    service->AddFault(Reply("/r/EarthPorn/", 200, Listing({{"one"}}), "GET"));
    RunTask();
    service->Reset();
    // The account is a different case from the subreddit: here the posts of the run before stay on
    // the tile, and no failure sentence takes their place.
    service->AddFault(Reply("/api/v1/me", 500, {}, "GET"));
    RunTask();
    EXPECT_EQ(TileUpdater::Read().size(), 3);
    EXPECT_EQ(TileUpdater::Read().first().Texts, QStringList{"one"});

    service->Reset();
    // Switched off, the task empties the tile without asking the service anything.
    Setting("ShowLiveTile", false);
    RunTask();
    EXPECT_TRUE(TileUpdater::Read().isEmpty());
    EXPECT_TRUE(service->Requests().empty());

    Setting("ShowLiveTile", true);
    platform::ApplicationData::LocalSettings().Remove(QStringLiteral("LiveTileSubReddit"));
    service->AddFault(Reply("/r/EarthPorn/", 200, Listing({{"one"}}), "GET"));
    RunTask();
    ASSERT_EQ(TileUpdater::Read().size(), 3);
    // Without an account name the task takes the user as signed out. The tile was filled just
    // before, so finding it empty shows that it was cleared and not merely left alone.
    platform::ApplicationData::RoamingSettings().Remove(QStringLiteral("AccountName"));
    service->ClearRequests();
    RunTask();
    EXPECT_TRUE(TileUpdater::Read().isEmpty());
    EXPECT_TRUE(service->Requests().empty());
}

TEST_F(TileTest, TheTrayModelFollowsTheFile)
{
    platform::LiveTileModel model;
    EXPECT_EQ(model.Count(), 0);
    TileUpdater::Update({{QStringLiteral("TileWideText01"), {"demo_user", "Link karma: 1", ""}, {}},
                         {QStringLiteral("TileSquareText04"), {"a post"}, {}}});
    // The model learns of a change through the stored file, some time after Update has returned,
    // so the tests wait for the count.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return model.Count() == 2; }));
    // The empty third text is left out, so no separator trails at the end.
    EXPECT_EQ(model.Tooltip(), QStringLiteral("demo_user · Link karma: 1"));
    EXPECT_EQ(model.Entries().at(1), QStringLiteral("a post"));
    TileUpdater::Clear();
    ASSERT_TRUE(testsupport::WaitUntil([&] { return model.Count() == 0; }));

    // A run's tile holds each post in three sizes and the karma in two: one line each.
    Setting("ShowKarmaInLiveTile", true);
    service->AddFault(Reply("/r/EarthPorn/", 200, Listing({{"one"}, {"two"}}), "GET"));
    RunTask();
    ASSERT_TRUE(testsupport::WaitUntil([&] { return model.Count() > 0; }));
    // The karma's two forms and the three of "one" fill the five places, so "two" does not appear.
    // The karma line comes from the first form, which has the bare numbers without their labels.
    EXPECT_EQ(model.Entries(), (QStringList{"demo_user · 1234 · 5678", "one"}));
}
