/*
 * Checks how MainPageViewModel loads, marks and pages post listings, loads the side bar, leaves
 * the flip view and finds the home subreddit. The tests build on the ListsTest fixture: a fault on
 * the fake service replaces or delays a reply, a load is run, and posts, flags, dialogs and
 * recorded requests are compared. Paging depends on the order of calls: LoadPosts fills the list,
 * and LoadMorePosts then asks for what follows the last post listed. isFrontPage and isAllPage are
 * static, so each load must set them afresh.
 */
#include "ListsFixture.h"
#include "Views/Placeholders/PlaceholderPages.h"
#include "core/app/Navigation.h"

#include <QFile>
#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>

// Keeps the statically linked QML plugin in the program; its types are looked up by the engine at
// run time, so the linker might otherwise drop them.
Q_IMPORT_QML_PLUGIN(Brindlecap_Views_PlaceholdersPlugin)

namespace {
// Gives the ids in list order, so one comparison covers order, missing posts and repeats.
QStringList Articles(const SubRedditPostCollection &posts)
{
    QStringList ids;
    for (const auto &p : posts)
        ids << p->article();
    return ids;
}

// Returns the page as raw text, so that a test can alter it and serve it again through a fault.
std::string Page1()
{
    QFile f(testsupport::FixturePath("fakeservice/r/pics/posts/page1.json"));
    f.open(QIODevice::ReadOnly);
    return f.readAll().toStdString();
}

QStringList Targets(const std::vector<fakeservice::RecordedRequest> &requests)
{
    QStringList targets;
    for (const auto &r : requests)
        targets << QString::fromStdString(r.target);
    return targets;
}
} // namespace

// Adds nothing to the fixture; TEST_F takes the suite's name from the class, so this gives the
// post tests a suite of their own.
class PostsTest : public ListsTest
{
};

TEST_F(PostsTest, FirstPageMarksAndPagingAppendsOnlyNewPosts)
{
    auto &model = Make();
    *model.ViewedPostList() = {ViewedPostModel{"mwevy", 8, "1703000000"}, ViewedPostModel{"50yqs", 10, "1703000000"},
                               ViewedPostModel{"a0l5f", 40, "1703000000"}};
    const auto pics = ListsTest::Entry("pics");
    model.SetSelectedSubReddit(pics);
    testsupport::Run(model.LoadPosts(pics));
    // This reference is used across the later loads too, which relies on the model refilling one
    // collection and not replacing it.
    const auto &posts = *model.PostList();
    ASSERT_EQ(Articles(posts), (QStringList{"mwevy", "50yqs"}));
    // The new count is measured against the history set above: mwevy was seen with 8 comments and
    // shows 2 more, while 50yqs was seen with 10 and has none to add. Being read and having new
    // comments are separate marks, and row 0 has both.
    const struct { int row; bool read; const char *count; bool hasNew; } marks[] = {
        {0, true, "2", true}, {1, true, "0", false}};
    for (const auto &m : marks) {
        SCOPED_TRACE(m.row);
        EXPECT_EQ(posts.At(m.row)->IsRead(), m.read);
        EXPECT_EQ(posts.At(m.row)->NewCommentCount(), m.count);
        EXPECT_EQ(posts.At(m.row)->HasNewComments(), m.hasNew);
    }
    EXPECT_FALSE(model.IsSubLoading());
    EXPECT_FALSE(MainPageViewModel::isFrontPage);

    service->ClearRequests();
    testsupport::Run(model.LoadMorePosts());
    EXPECT_EQ(Articles(posts), (QStringList{"mwevy", "50yqs", "a0l5f", "bek0a"}));
    EXPECT_TRUE(posts.At(2)->IsRead());
    EXPECT_EQ(posts.At(2)->NewCommentCount(), "0");
    EXPECT_FALSE(posts.At(3)->IsRead());
    // A post that was never viewed has a null count, unlike the "0" of a viewed post with nothing
    // new.
    EXPECT_TRUE(posts.At(3)->NewCommentCount().isNull());
    EXPECT_FALSE(model.LoadingMorePosts());

    // The second page names no next one: past it, nothing more is asked.
    testsupport::Run(model.LoadMorePosts());
    EXPECT_EQ(Articles(posts), (QStringList{"mwevy", "50yqs", "a0l5f", "bek0a"}));
    QStringList targets = Targets(service->Requests());
    ASSERT_EQ(targets.size(), 1) << targets.join(' ').toStdString();
    // The request gives the number of posts already listed and the last one's id with "t3_" in
    // front. The single target also shows that the second call sent nothing.
    EXPECT_TRUE(targets[0].endsWith("count=2&after=t3_50yqs")) << targets[0].toStdString();

    // A page repeating listed posts: they are neither moved nor updated; as it names a next page,
    // the listing goes on.
    testsupport::Run(model.LoadPosts(pics));
    // The load just above must also lift the end of the listing reached before, or the calls below
    // would send no request.
    const auto first = posts.At(0);
    const QString title = first->title();
    std::string repeat = Page1();
    // The 10 characters replaced are the key, the colon, the space and the opening quote, so
    // "Changed " lands inside the first title. An update of the listed post would then show.
    repeat.replace(repeat.find("\"title\": \""), 10, "\"title\": \"Changed ");
    service->AddFault({.path = "/r/pics/hot/.json", .query = "after=t3_50yqs", .status = 200, .body = repeat});
    service->ClearRequests();
    testsupport::Run(model.LoadMorePosts());
    testsupport::Run(model.LoadMorePosts());
    EXPECT_EQ(Articles(posts), (QStringList{"mwevy", "50yqs"}));
    EXPECT_EQ(posts.At(0), first);
    EXPECT_EQ(first->title(), title);
    targets = Targets(service->Requests());
    // Nothing was appended, so 50yqs is still the last post and both calls ask for the same page.
    ASSERT_EQ(targets.size(), 2) << targets.join(' ').toStdString();
    for (const QString &target : targets)
        EXPECT_TRUE(target.endsWith("count=2&after=t3_50yqs")) << target.toStdString();

    // An empty list pages nothing.
    model.PostList()->Clear();
    service->ClearRequests();
    testsupport::Run(model.LoadMorePosts());
    EXPECT_TRUE(service->Requests().empty());
}

TEST_F(PostsTest, ListingFlagsSavedAndRetry)
{
    auto &model = Make();
    // The flags go by exact name, so "All" is not the all page. The order matters as well: each
    // load has to clear what the one before it set.
    const struct { const char *name; bool front, all; } pages[] = {
        {"frontpage", true, false}, {"all", false, true}, {"All", false, false}, {"pics", false, false}};
    for (const auto &p : pages) {
        SCOPED_TRACE(p.name);
        testsupport::Run(model.LoadPosts(ListsTest::Entry(p.name)));
        EXPECT_EQ(MainPageViewModel::isFrontPage, p.front);
        EXPECT_EQ(MainPageViewModel::isAllPage, p.all);
    }

    dialogs.clear();
    testsupport::Run(model.LoadPosts(ListsTest::Entry("saved")));
    EXPECT_EQ(dialogs, QStringList{"You must be logged in to view saved posts."});
    EXPECT_TRUE(model.ShowPostListAppBarButtons());

    // The loader's message, the question answered "Yes", then again and "No".
    dialogs.clear();
    service->ClearRequests();
    service->AddFault(Reply("/r/pics/hot.json", 500));
    // Every dialog takes the next answer, and the plain error message takes the empty one. "Yes"
    // loads once more and "No" stops, hence four dialogs and two requests.
    answers = {"", "Yes", "", "No"};
    testsupport::Run(model.LoadPosts(ListsTest::Entry("pics")));
    const QString question = "There was an error loading the subreddit. Would you like to try again?";
    EXPECT_EQ(dialogs, (QStringList{"Error loading posts.", question, "Error loading posts.", question}));
    EXPECT_EQ(service->Requests("/r/pics/hot.json").size(), 2u);
    EXPECT_TRUE(model.PostList()->IsEmpty());
    EXPECT_FALSE(model.IsSubLoading());
}

TEST_F(PostsTest, ANewerLoadWinsOverASlowOne)
{
    auto &model = Make();
    service->AddFault({.path = "/r/pics/hot.json", .delayMs = 400, .times = 1});
    // The first load is held here while the second runs to its end, and is awaited only
    // afterwards. The delay is used up by one request, so its late page meets a list that the
    // newer load has already filled.
    auto slow = model.LoadPosts(ListsTest::Entry("pics"));
    testsupport::Run(model.LoadPosts(ListsTest::Entry("pics")));
    testsupport::Run(std::move(slow));
    EXPECT_EQ(Articles(*model.PostList()), (QStringList{"mwevy", "50yqs"})) << "the slow page was dropped";
    EXPECT_FALSE(model.IsSubLoading());
}

TEST_F(PostsTest, SideBar)
{
    auto &model = Make();
    auto multi = ListsTest::Entry("outdoors");
    // A multireddit has no side bar of its own: no request goes out and the side bar is left
    // without data.
    multi->setIsMulti(true);
    service->ClearRequests();
    testsupport::Run(model.LoadSideBar(multi));
    EXPECT_TRUE(service->Requests().empty());
    EXPECT_FALSE(model.CurrentSubSideBar()->data);

    QFile f(testsupport::FixturePath("fakeservice/r/pics/about.json"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    std::string about = f.readAll().toStdString();
    const std::string from = "\"A place for photographs.\"";
    about.replace(about.find(from), from.size(), "\"[ ] Rules: [ ](/r/pics) and more\"");
    service->AddFault({.path = "/r/pics/about.json", .status = 200, .body = about});
    testsupport::Run(model.LoadSideBar(ListsTest::Entry("pics")));
    ASSERT_TRUE(model.CurrentSubSideBar()->data);
    // The client's display fix already turns "[ ]" into "[LINK]"; none is left either way.
    EXPECT_EQ(model.CurrentSubSideBar()->data->description(), "[LINK] Rules: [LINK](/r/pics) and more");

    // Unreadable: the side bar stays.
    const auto shown = model.CurrentSubSideBar();
    service->AddFault(Reply("/r/linux/about.json", 500));
    testsupport::Run(model.LoadSideBar(ListsTest::Entry("linux")));
    // The same object is expected, not an equal one: a failed load must not put an empty side bar
    // in its place.
    EXPECT_EQ(model.CurrentSubSideBar(), shown);
}

TEST_F(PostsTest, LoadingFromTheFlipViewGoesBackFirst)
{
    RegisterPlaceholderPages();
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    auto &model = Make();
    platform::Frame frame;
    // The frame is created in C++ and so has no QML context; the engine's root context ties it to
    // an engine before the first page is opened.
    QQmlEngine::setContextForObject(&frame, engine.rootContext());
    Navigation navigation(&frame, &model);
    // The order builds the history: the list view has to lie behind the flip view for going back
    // to reach it.
    ASSERT_TRUE(frame.Navigate("PostListView"));
    ASSERT_TRUE(frame.Navigate("FlipviewMainView"));

    // The page shown when the load starts: the list view, not the flip view.
    QString pageAtLoad;
    // Notes the page at the first moment IsSubLoading turns true. Later changes are ignored once a
    // page is recorded, so a step back made only after the load began would be caught.
    QObject::connect(&model, &ViewModelBase::PropertyChanged, &frame, [&](const QString &name) {
        if (name == u"IsSubLoading" && model.IsSubLoading() && pageAtLoad.isNull())
            pageAtLoad = frame.CurrentPageType();
    });
    testsupport::Run(model.LoadPosts(ListsTest::Entry("pics")));
    EXPECT_EQ(pageAtLoad, "PostListView");
    EXPECT_EQ(frame.CurrentPageType(), "PostListView");
    EXPECT_EQ(Articles(*model.PostList()), (QStringList{"mwevy", "50yqs"}));
}

TEST_F(PostsTest, HomeSubredditFromTheStoredSetting)
{
    // A null "stored" leaves the setting out, and a null "home" means that no home is expected. A
    // stored name missing from the side list is neither replaced by "frontpage" nor erased.
    const struct { const char *name; const char *stored; const char *written; const char *home; } cases[] = {
        {"stored and listed", "beta", "beta", "beta"},
        {"absent", nullptr, "frontpage", "frontpage"},
        {"not in the side list", "gone", "gone", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::ResetAppState();
        auto &settings = platform::ApplicationData::LocalSettings();
        if (c.stored)
            settings.Insert("HomePageSub", QString::fromUtf8(c.stored));
        auto &model = Make();
        EXPECT_EQ(settings.LookupText("HomePageSub"), c.written);
        if (c.home) {
            ASSERT_TRUE(model.MyHomePageSub());
            EXPECT_EQ(model.MyHomePageSub()->Name(), c.home);
            EXPECT_TRUE(Names(model.SubRedditList().get()).contains(c.home));
            // The start also selects the home subreddit, so both properties must name the same
            // entry.
            ASSERT_TRUE(model.SelectedSubReddit());
            EXPECT_EQ(model.SelectedSubReddit()->Name(), c.home);
        } else {
            EXPECT_FALSE(model.MyHomePageSub());
        }
        // Each case drops its own model before the next round resets the state and builds another.
        testers.clear();
        real.reset();
    }
}
