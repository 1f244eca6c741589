/*
 * Drives the view model's searches against the fake service and checks the query sent, the rows
 * shown, the dialogs raised and the flags left behind. The kind passed to StartSearch picks the
 * way: "Post" fills PostList from the search path and LoadMorePosts continues it, "User" looks up
 * a profile and either navigates to it or reports a miss, "SubReddit" goes to the subreddit
 * search, and the unknown kind tried here does nothing. Tests that depend on the visible page
 * first lay a frame and Navigation over the model with ShowPages; TearDown removes these before
 * the base fixture is taken down.
 */
#include "InboxFixture.h"
#include "Views/Placeholders/PlaceholderPages.h"
#include "core/app/Navigation.h"

#include <QFile>
#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

// ShowPages navigates to pages of this module; a static plugin not named here may be dropped by
// the linker.
Q_IMPORT_QML_PLUGIN(Brindlecap_Views_PlaceholdersPlugin)

using namespace inboxfixture;

namespace {
const std::string kSearch = "/search.json";

// File-local, so it does not clash with a helper of the same name in another test source. Page 1
// gives mwevy and 50yqs, page 2 a0l5f and bek0a.
std::string PicsPage(int n)
{
    QFile f(testsupport::FixturePath(QStringLiteral("fakeservice/r/pics/posts/page%1.json").arg(n)));
    f.open(QIODevice::ReadOnly);
    return f.readAll().toStdString();
}

// Repeats stay in the result, which the paging test depends on.
QStringList Articles(const SubRedditPostCollection &posts)
{
    QStringList ids;
    for (const auto &p : posts)
        ids << p->article();
    return ids;
}
} // namespace

class SearchTest : public InboxTestBase
{
protected:
    // Waits before clearing, so that late start-up requests don't mix with the searches under
    // test. PostList is not watched here; tests that want it checked call Watch themselves.
    MainPageViewModel &Model()
    {
        auto &model = Make();
        WaitUntilQuiet();
        service->ClearRequests();
        return model;
    }
    // A frame showing `pages` in turn, with the app's navigation over it.
    void ShowPages(MainPageViewModel &model, std::initializer_list<const char *> pages)
    {
        // The page types have to be registered before Navigate can be asked for them by name.
        RegisterPlaceholderPages();
        engine = std::make_unique<QQmlEngine>();
        engine->addImportPath(QStringLiteral("qrc:/"));
        frame = std::make_unique<platform::Frame>();
        // A frame made in C++ has no QML context of its own. The engine's root context ties it to
        // the engine, and this must be in place before the first page is created.
        QQmlEngine::setContextForObject(frame.get(), engine->rootContext());
        navigation = std::make_unique<Navigation>(frame.get(), &model);
        // Navigated in the order given, so the last name is the visible page and the ones before
        // it lie on the back stack.
        for (const char *page : pages)
            ASSERT_TRUE(frame->Navigate(page));
    }
    // Running loads end first, as they may still navigate. Navigation was built over raw pointers
    // to the frame and the model, so it goes before both, and the engine goes after the frame that
    // uses its context.
    void TearDown() override
    {
        WaitUntilQuiet();
        navigation.reset();
        frame.reset();
        engine.reset();
        InboxTestBase::TearDown();
    }
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<platform::Frame> frame;
    std::unique_ptr<Navigation> navigation;
};

TEST_F(SearchTest, TimeWindowsBecomeTheServicesValues)
{
    // Matching is exact: "past week" in lower case is not recognised and comes back unchanged, as
    // does the empty text.
    const struct { const char *text, *value; } windows[] = {
        {"Past Hour", "hour"}, {"Past Day", "day"},  {"Past Week", "week"},      {"Past Month", "month"},
        {"Past Year", "year"}, {"All Time", "all"}, {"past week", "past week"}, {"", ""},
    };
    for (const auto &w : windows) {
        SCOPED_TRACE(w.text);
        EXPECT_EQ(MainPageViewModel::SearchTimeValue(w.text), w.value);
    }
}

TEST_F(SearchTest, TheQueryIsEscapedAndTheSortLowerCased)
{
    auto &model = Model();
    Watch(model.PostList().get());
    // Without escaping, "a&b" would end the q field at "a", and "c#" would lose the rest of the
    // target to a fragment. A null time still sends an empty t field, and an unknown time text
    // passes through unmapped but escaped.
    const struct { const char *text, *sort, *time, *target; } cases[] = {
        {"a&b", "Top", "Past Year", "/search.json?q=a%26b&sort=top&t=year"},
        {"c#", "New", "Past Week", "/search.json?q=c%23&sort=new&t=week"},
        {"a+b=c", "relevance", "All Time", "/search.json?q=a%2Bb%3Dc&sort=relevance&t=all"},
        {"two words", "Hot", nullptr, "/search.json?q=two%20words&sort=hot&t="},
        {"über", "top", "Some & text", "/search.json?q=%C3%BCber&sort=top&t=Some%20%26%20text"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        // Targets() lists what has been logged since the last clear, so one expected entry per row
        // needs a fresh log.
        service->ClearRequests();
        testsupport::Run(model.StartSearch("Post", QString::fromUtf8(c.text), c.sort, c.time ? QString(c.time) : QString()));
        EXPECT_EQ(Targets(kSearch), QStringList{QString::fromUtf8(c.target)});
        EXPECT_FALSE(model.IsSearching());
    }
    // What the last search leaves on the page: the results have their own header and no subreddit
    // counts as selected.
    EXPECT_EQ(model.HeaderText(), "Search Results");
    EXPECT_FALSE(model.ShowSearchPrompt());
    EXPECT_FALSE(model.ShowHeaderImage());
    EXPECT_FALSE(model.ShowPostListAppBarButtons());
    EXPECT_FALSE(model.SelectedSubReddit());
    EXPECT_TRUE(dialogs.isEmpty());
}

TEST_F(SearchTest, AFlipViewGoesBackToTheListFirst)
{
    auto &model = Model();
    ShowPages(model, {"PostListView", "FlipviewMainView"});
    Serve(kSearch, PicsPage(1));
    QString pageAtLoad;
    // Records the visible page the first time IsSubLoading turns true; isNull() keeps later
    // changes from overwriting it. With the frame as context object the connection ends when the
    // frame does.
    QObject::connect(&model, &ViewModelBase::PropertyChanged, frame.get(), [&](const QString &name) {
        if (name == u"IsSubLoading" && model.IsSubLoading() && pageAtLoad.isNull())
            pageAtLoad = frame->CurrentPageType();
    });
    testsupport::Run(model.StartSearch("Post", "fog", "top", "Past Day"));
    // This is the check on order. The one after it would also pass if the list came back only once
    // the load was over.
    EXPECT_EQ(pageAtLoad, "PostListView");
    EXPECT_EQ(frame->CurrentPageType(), "PostListView");
    EXPECT_EQ(Articles(*model.PostList()), (QStringList{"mwevy", "50yqs"}));
}

TEST_F(SearchTest, PagingAppendsWithCountAndAfterAndKeepsRepeats)
{
    auto &model = Model();
    Watch(model.PostList().get());
    *model.ViewedPostList() = {ViewedPostModel{"mwevy", 8, "1703000000"}};
    // Served without a query condition, so the further page gets the same two posts again, and
    // they must be appended and not filtered out.
    Serve(kSearch, PicsPage(1));
    testsupport::Run(model.StartSearch("Post", "fog", "new", "Past Week"));
    testsupport::Run(model.LoadMorePosts());
    EXPECT_EQ(Articles(*model.PostList()), (QStringList{"mwevy", "50yqs", "mwevy", "50yqs"}));
    // Rows 0 and 2 are the same article, and the viewed history holds it, so both are read. Row 1
    // shows that rows outside the history stay unread.
    EXPECT_TRUE(model.PostList()->At(0)->IsRead());
    EXPECT_TRUE(model.PostList()->At(2)->IsRead());
    EXPECT_FALSE(model.PostList()->At(1)->IsRead());
    // The further request repeats the search's own fields and adds count=2, the rows shown so far,
    // and after=t3_ with the last row's article.
    EXPECT_EQ(Targets(kSearch), (QStringList{"/search.json?q=fog&sort=new&t=week",
                                             "/search.json?q=fog&sort=new&t=week&count=2&after=t3_50yqs"}));
    EXPECT_FALSE(model.IsSubLoading());
    EXPECT_FALSE(model.LoadingMorePosts());

    // A last post whose id is not one (it would add a field to the query) pages no further.
    model.PostList()->Items().last()->setArticle(QStringLiteral("50yqs&sort=top"));
    testsupport::Run(model.LoadMorePosts());
    // Still the two earlier requests and the four earlier rows: the bad id stops the load before
    // anything is sent.
    EXPECT_EQ(Targets(kSearch).size(), 2);
    EXPECT_EQ(model.PostList()->Count(), 4);
}

TEST_F(SearchTest, FailuresOfAResultPage)
{
    auto &model = Model();
    Watch(model.PostList().get());
    // A dialog is expected for the HTTP failures alone; a 200 with an unusable body ends quietly.
    // A failed first page leaves no rows, while a failed further page keeps the two already there.
    const struct { const char *name; bool further; int status; const char *body; bool message; int rows; } cases[] = {
        {"first page fails", false, 500, "", true, 0},
        {"first page not JSON", false, 200, "<html>oops</html>", false, 0},
        {"first page without data", false, 200, "{\"kind\":\"Listing\"}", false, 0},
        {"further page fails", true, 500, "", true, 2},
        {"further page not JSON", true, 200, "Failed", false, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        service->ClearFaults();
        dialogs.clear();
        // A further page needs a good first one, so page 1 is served and loaded, then its reply is
        // swapped for the failing one.
        if (c.further) {
            Serve(kSearch, PicsPage(1));
            testsupport::Run(model.StartSearch("Post", "fog", "top", "Past Day"));
            service->ClearFaults();
            service->AddFault(Reply(kSearch, c.status, c.body));
            testsupport::Run(model.LoadMorePosts());
        } else {
            service->AddFault(Reply(kSearch, c.status, c.body));
            testsupport::Run(model.StartSearch("Post", "fog", "top", "Past Day"));
        }
        // The dialog may come after the load has returned, so it is waited for. Where none is
        // expected, the quiet wait below gives an unwanted one time to appear.
        if (c.message)
            ASSERT_TRUE(testsupport::WaitUntil([this] { return !dialogs.isEmpty(); }));
        WaitUntilQuiet();
        EXPECT_EQ(dialogs, c.message ? QStringList{"Error loading search results."} : QStringList{});
        EXPECT_EQ(model.PostList()->Count(), c.rows);
        EXPECT_FALSE(model.IsSubLoading());
        EXPECT_FALSE(model.IsSearching());
    }
}

TEST_F(SearchTest, UserSearchFoundNotFoundAndRefused)
{
    auto &model = Model();
    ShowPages(model, {"PostListView"});
    // The body is valid JSON but an error object without data, which must count as not found.
    Serve("/user/nobody/about.json", "{\"message\": \"Not Found\", \"error\": 404}");
    testsupport::Run(model.StartSearch("User", "nobody"));
    testsupport::Run(model.StartSearch("User", "bad name"));
    ASSERT_TRUE(testsupport::WaitUntil([this] { return dialogs.size() == 2; }));
    // A refused name gets the same wording as an unknown user.
    EXPECT_EQ(dialogs, (QStringList{"User nobody not found.", "User bad name not found."}));
    EXPECT_EQ(frame->CurrentPageType(), "PostListView");
    EXPECT_EQ(Targets("/user/nobody/about.json").size(), 1);
    // One request for two searches: "bad name" was turned down before anything was sent.
    EXPECT_EQ(service->Requests().size(), 1u);
    EXPECT_FALSE(model.IsSearching());

    service->ClearFaults();
    dialogs.clear();
    Serve("/user/bob/about.json",
          Text(QJsonObject{{"kind", "t2"}, {"data", QJsonObject{{"name", "bob"}, {"id", "u1"}}}}));
    Serve("/user/bob/submitted/.json", PicsPage(1));
    Serve("/user/bob/comments.json", Text(Listing({Comment("k1", "bob")})));
    // Set to true so that the false expected below must come from the search itself.
    model.SetShowSearchPrompt(true);
    // A found user brings the record, the submissions and the comments in this one call, which is
    // why three replies were queued.
    testsupport::Run(model.StartSearch("User", "bob"));
    EXPECT_EQ(frame->CurrentPageType(), "ProfileView");
    EXPECT_EQ(model.HeaderMode(), Mode::Hidden);
    EXPECT_FALSE(model.ShowSearchPrompt());
    EXPECT_EQ(Articles(*model.UserSubmittedPosts()), (QStringList{"mwevy", "50yqs"}));
    EXPECT_EQ(Ids(*model.UserSubmittedComments()), QStringList{"k1"});
    EXPECT_FALSE(model.IsSearching());
    EXPECT_TRUE(dialogs.isEmpty());
}

TEST_F(SearchTest, SubredditSearchesAreHandedOnAndOtherKindsDoNothing)
{
    auto &model = Model();
    testsupport::Run(model.StartSearch("SubReddit", "pic s"));
    // Another path than the post search, with type=sr and a limit, and the text escaped in the
    // same way.
    EXPECT_EQ(Targets("/search/.json"), QStringList{"/search/.json?q=pic%20s&type=sr&limit=100"});
    EXPECT_FALSE(model.IsSearching());
    service->ClearRequests();
    // The kind is case-sensitive: "post" is not "Post", so nothing is sent and no flag stays set.
    testsupport::Run(model.StartSearch("post", "fog", "top", "Past Day"));
    EXPECT_TRUE(service->Requests().empty());
    EXPECT_FALSE(model.IsSearching());
    EXPECT_EQ(model.PostList()->Count(), 0);
}

TEST_F(SearchTest, ANewerSearchDropsTheOlderOnesResults)
{
    auto &model = Model();
    Watch(model.PostList().get());
    // The query text keeps the two replies apart although both searches use the same path.
    Serve(kSearch, PicsPage(1), "q=first", 500);
    Serve(kSearch, PicsPage(2), "q=second");
    auto first = model.StartSearch("Post", "first", "top", "Past Day");
    // Makes sure the older search has a request under way before the newer one starts; otherwise
    // there might be no late answer to drop.
    ASSERT_TRUE(testsupport::WaitUntil([] { return !service->Requests(kSearch).empty(); }));
    auto second = model.StartSearch("Post", "second", "top", "Past Day");
    testsupport::Run(std::move(second));
    // The flag already has to be down while the older search is still outstanding, and its late
    // end below must change neither the rows nor the flags.
    EXPECT_FALSE(model.IsSearching());
    testsupport::Run(std::move(first));
    EXPECT_EQ(Articles(*model.PostList()), (QStringList{"a0l5f", "bek0a"}));
    EXPECT_FALSE(model.IsSearching());
    EXPECT_FALSE(model.IsSubLoading());
}
