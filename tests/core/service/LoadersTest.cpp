#include "core/service/GetSideBarInfo.h"
#include "core/service/GetSubRedditPosts.h"
#include "core/service/GetSubReddits.h"
#include "ServiceFixture.h"
#include "core/models/StoredListXml.h"

namespace {
using fakeservice::Fault;

const QString kPostsError = QStringLiteral("Error loading posts.");
const QString kListError = QStringLiteral("Error loading subreddits, please check your connection.");

std::shared_ptr<SubRedditInfo> Sub(const QString &name, const QString &url)
{
    auto sub = std::make_shared<SubRedditInfo>();
    sub->setName(name);
    sub->setUrl(url);
    return sub;
}

QStringList Names(const GetSubReddits::List &list)
{
    QStringList names;
    for (const auto &s : list)
        names << s->Name();
    return names;
}

// A few MB on the wire, far more records than any real listing.
std::string ManyEmptyPosts(int count)
{
    std::string children;
    for (int i = 0; i < count; ++i)
        children += i ? R"(,{"kind":"t3","data":{}})" : R"({"kind":"t3","data":{}})";
    return R"({"kind":"Listing","data":{"children":[)" + children + "]}}";
}

class LoadersTest : public ServiceTest
{
protected:
    std::string LastTarget()
    {
        const auto requests = service->Requests();
        return requests.empty() ? std::string() : requests.back().target;
    }
};
} // namespace

TEST_F(LoadersTest, ListingPaths)
{
    DialogAnswerer dialogs; // paths without data answer 404: the message is dismissed
    struct Case {
        const char *url;
        const char *sort;
        const char *parameters; // null: Load
        const char *path;
    };
    const Case cases[] = {
        {"/r/pics/", "hot", nullptr, "/r/pics/hot.json"},
        {"/r/pics/", "top*week", nullptr, "/r/pics/top.json?sort=top&t=week"},
        {"/r/pics/", "top*week*ignored", nullptr, "/r/pics/top.json?sort=top&t=week"},
        {"/", "hot", nullptr, "/hot.json"},
        {"/r/pics///", "new", nullptr, "/r/pics/new.json"},
        {"/r/frontpage/", "hot", nullptr, "/r/frontpage/hot.json"},
        {"/r/pics/", "top*week", "?count=25&after=t3_abc", "/r/pics/top/.json?count=25&after=t3_abc&sort=top&t=week"},
        {"/", "hot", "?count=25&after=t3_abc", "/hot/.json?count=25&after=t3_abc"},
        {"/r/pics//", "rising", "?count=2&after=t3_x", "/r/pics/rising/.json?count=2&after=t3_x"},
        {"/r/frontpage/", "hot", "?count=1&after=t3_x", "/r//hot/.json?count=1&after=t3_x"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        auto sub = Sub(QStringLiteral("x"), QString::fromLatin1(c.url));
        const QString sort = QString::fromLatin1(c.sort);
        if (c.parameters)
            testsupport::Run(GetSubRedditPosts::LoadMore(sub, sort, QString::fromLatin1(c.parameters)));
        else
            testsupport::Run(GetSubRedditPosts::Load(sub, sort));
        EXPECT_EQ(LastTarget(), c.path);
    }
}

// Addresses and names from stored lists and replies form request paths: one that is not a name
// (or walks out of its path) never reaches the wire, and the load fails as any other.
TEST_F(LoadersTest, NamesThatAreNotNamesNeverReachTheWire)
{
    DialogAnswerer dialogs;
    for (const char *url : {"/r/x/../../api/v1/me", "/r/x/%2e%2e/%2e%2e/api/v1/me", "/r/pics/hot.json?limit=1", "/api/v1/me",
                            "https://elsewhere.example/r/x", "/user/someone/m/../../../api", "/r/a b", "r/pics"}) {
        SCOPED_TRACE(url);
        dialogs.shown.clear();
        testsupport::Run(GetSubRedditPosts::Load(Sub(QStringLiteral("x"), QString::fromLatin1(url)), QStringLiteral("hot")));
        testsupport::Run(GetSubRedditPosts::LoadMore(Sub(QStringLiteral("x"), QString::fromLatin1(url)), QStringLiteral("hot"),
                                                     QStringLiteral("?count=1&after=t3_x")));
        EXPECT_EQ(dialogs.shown, (QStringList{kPostsError, kPostsError}));
    }
    for (const char *name : {"x/../../api/v1/me", "..", "pics%2f..", "a"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(testsupport::Run(GetSideBarInfo::Load(Sub(QString::fromLatin1(name), QStringLiteral("/r/x/")))).data);
    }
    EXPECT_TRUE(service->Requests().empty());

    // What the app's own lists hold still loads.
    for (const char *url : {"/user/someone/m/my_multi/", "/user/someone/saved/", "/user/someone/", "/r/pics+linux/"}) {
        SCOPED_TRACE(url);
        testsupport::Run(GetSubRedditPosts::Load(Sub(QStringLiteral("x"), QString::fromLatin1(url)), QStringLiteral("new")));
        EXPECT_EQ(LastTarget(), std::string(url) + "new.json");
    }
}

TEST_F(LoadersTest, LoadAndLoadMoreReadTwoPages)
{
    DialogAnswerer dialogs;
    auto sub = Sub(QStringLiteral("pics"), QStringLiteral("/r/pics/"));
    const auto first = testsupport::Run(GetSubRedditPosts::Load(sub, QStringLiteral("hot")));
    ASSERT_TRUE(first.data && first.data->children);
    ASSERT_EQ(first.data->children->size(), 2);
    const auto &last = first.data->children->last().data;
    EXPECT_EQ(first.data->after, QStringLiteral("t3_") + last->id);
    EXPECT_EQ(first.data->children->first().data->subreddit, QStringLiteral("pics"));

    const QString paging = QStringLiteral("?count=2&after=t3_") + last->id;
    const auto second = testsupport::Run(GetSubRedditPosts::LoadMore(sub, QStringLiteral("hot"), paging));
    ASSERT_TRUE(second.data && second.data->children);
    EXPECT_EQ(second.data->children->size(), 2);
    EXPECT_TRUE(second.data->after.isNull());
    EXPECT_NE(second.data->children->first().data->id, first.data->children->first().data->id);
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_F(LoadersTest, ListingFallbacks)
{
    DialogAnswerer dialogs;
    struct Case {
        const char *name;
        int status;
        std::string body;
        bool cutOff;
        bool message;
        bool hasData;
    };
    const Case cases[] = {
        {"500", 500, "", false, true, false},
        {"403", 403, "", false, true, false},
        {"empty body", 200, " ", false, true, false},
        {"not JSON", 200, "<html><body>busy</body></html>", false, true, false},
        {"cut off", 200, R"({"kind":"Listing","data":{"children":[]}})", true, true, false},
        {"wrong member type", 200, R"({"kind":"Listing","data":{"children":[{"kind":"t3","data":{"score":null}}]}})", false, true, false},
        {"another shape", 200, R"({"message":"ok"})", false, false, false},
        {"empty listing", 200, R"({"kind":"Listing","data":{"after":null,"children":[]}})", false, false, true},
        {"200,000 empty posts", 200, ManyEmptyPosts(200000), false, true, false},
    };
    auto sub = Sub(QStringLiteral("pics"), QStringLiteral("/r/pics/"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        service->ClearFaults();
        Fault f = Reply("/r/pics/hot.json", c.status, c.body);
        f.cutOff = c.cutOff;
        service->AddFault(f);
        dialogs.shown.clear();
        const auto posts = testsupport::Run(GetSubRedditPosts::Load(sub, QStringLiteral("hot")));
        EXPECT_EQ(dialogs.Count(kPostsError), c.message ? 1 : 0);
        EXPECT_EQ(bool(posts.data), c.hasData);
        if (posts.data) {
            ASSERT_TRUE(posts.data->children);
            EXPECT_TRUE(posts.data->children->isEmpty());
        }
    }
    // No subreddit at all: the same message, no request.
    service->ClearRequests();
    dialogs.shown.clear();
    const auto none = testsupport::Run(GetSubRedditPosts::Load(nullptr, QStringLiteral("hot")));
    EXPECT_FALSE(none.data);
    EXPECT_EQ(dialogs.Count(kPostsError), 1);
    EXPECT_TRUE(service->Requests().empty());
}

TEST_F(LoadersTest, SideBar)
{
    DialogAnswerer dialogs;
    for (const char *pseudo : {"frontpage", "all", "saved"}) {
        SCOPED_TRACE(pseudo);
        const auto info = testsupport::Run(GetSideBarInfo::Load(Sub(QString::fromLatin1(pseudo), QStringLiteral("/"))));
        ASSERT_TRUE(info.data);
        EXPECT_EQ(info.data->display_name(), QString::fromLatin1(pseudo));
        EXPECT_TRUE(info.data->title().isEmpty());
    }
    EXPECT_TRUE(service->Requests().empty());

    const auto pics = testsupport::Run(GetSideBarInfo::Load(Sub(QStringLiteral("pics"), QStringLiteral("/r/pics/"))));
    ASSERT_TRUE(pics.data);
    EXPECT_EQ(pics.data->display_name(), QStringLiteral("pics"));
    EXPECT_EQ(pics.data->thread(), QCoreApplication::instance()->thread());
    EXPECT_EQ(LastTarget(), "/r/pics/about.json");

    // Other capitals are an ordinary name; failures give an empty record without a message.
    const auto capital = testsupport::Run(GetSideBarInfo::Load(Sub(QStringLiteral("Frontpage"), QStringLiteral("/"))));
    EXPECT_EQ(LastTarget(), "/r/Frontpage/about.json");
    EXPECT_FALSE(capital.data);
    service->AddFault(Reply("/r/broken/about.json", 200, "<html>"));
    EXPECT_FALSE(testsupport::Run(GetSideBarInfo::Load(Sub(QStringLiteral("broken"), QStringLiteral("/r/broken/")))).data);
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_F(LoadersTest, SubredditListWalksEveryPage)
{
    DialogAnswerer dialogs;
    const auto list = testsupport::Run(GetSubReddits::GetSubList());
    ASSERT_TRUE(list);
    EXPECT_EQ(Names(*list), (QStringList{"alpha", "beta", "gamma", "delta"}));
    std::vector<std::string> targets;
    for (const auto &r : service->Requests())
        targets.push_back(r.target);
    EXPECT_EQ(targets, (std::vector<std::string>{"/subreddits/default.json",
                                                 "/subreddits/default.json?count=2&&after=t5_bbbb2",
                                                 "/subreddits/default.json?count=3&&after=t5_cccc3"}));
    const auto &alpha = *list->at(0);
    EXPECT_EQ(alpha.Description(), QStringLiteral("Alpha"));
    EXPECT_EQ(alpha.ID(), QStringLiteral("aaaa1"));
    EXPECT_EQ(alpha.Url(), QStringLiteral("/r/alpha/"));
    EXPECT_EQ(alpha.IconImage(), QStringLiteral("http://127.0.0.1/a.png"));
    EXPECT_EQ(list->at(1)->IconImage(), QStringLiteral("http://127.0.0.1/b-header.png")); // no icon: header image
    EXPECT_EQ(list->at(2)->IconImage(), QString());                                       // neither (null)
    EXPECT_EQ(list->at(3)->IconImage(), QString());                                       // neither (empty)
    for (const auto &s : *list)
        EXPECT_FALSE(s->Favorite() || s->alwaysTopOfList() || s->IsMulti());

    // Signed in: the subscribed list.
    service->ClearRequests();
    Session::AccountName = QStringLiteral("someone");
    const auto mine = testsupport::Run(GetSubReddits::GetSubList());
    ASSERT_TRUE(mine);
    EXPECT_EQ(Names(*mine), (QStringList{"beta", "alpha"}));
    EXPECT_EQ(LastTarget(), "/subreddits/mine/subscriber.json");
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_F(LoadersTest, SubredditListFailures)
{
    DialogAnswerer dialogs;
    struct Case {
        const char *name;
        Fault fault;
    };
    Fault thirdPage = Reply("/subreddits/default.json", 500);
    thirdPage.query = "after=t5_cccc3";
    Fault noData = Reply("/subreddits/default.json", 200, R"({"kind":"Listing"})");
    Fault notJson = Reply("/subreddits/default.json", 200, "<html>");
    Fault nullChild = Reply("/subreddits/default.json", 200, R"({"kind":"Listing","data":{"children":[{"kind":"t5","data":null}]}})");
    const Case cases[] = {{"third page fails", thirdPage}, {"page without data", noData}, {"not JSON", notJson}, {"child without data", nullChild}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        service->ClearFaults();
        service->AddFault(c.fault);
        dialogs.shown.clear();
        EXPECT_FALSE(testsupport::Run(GetSubReddits::GetSubList()));
        EXPECT_EQ(dialogs.shown, QStringList{kListError});
    }

    // A service that hands out the same cursor again ends the walk instead of looping.
    service->ClearFaults();
    dialogs.shown.clear();
    service->AddFault(Reply("/subreddits/default.json", 200,
                            R"({"kind":"Listing","data":{"after":"t5_loop","children":[{"kind":"t5","data":{"display_name":"loop"}}]}})"));
    const auto looped = testsupport::Run(GetSubReddits::GetSubList());
    ASSERT_TRUE(looped);
    EXPECT_EQ(Names(*looped), (QStringList{"loop", "loop"}));
    EXPECT_TRUE(dialogs.shown.isEmpty());

    // Nor does a walk go past what a stored list may hold, however many new cursors the service has.
    service->ClearFaults();
    const auto page = [](const char *after) {
        std::string children;
        for (int i = 0; i < 60000; ++i)
            children += i ? R"(,{"kind":"t5","data":{"display_name":"s"}})" : R"({"kind":"t5","data":{"display_name":"s"}})";
        return std::string(R"({"kind":"Listing","data":{"after":")") + after + R"(","children":[)" + children + "]}}";
    };
    Fault second = Reply("/subreddits/default.json", 200, page("t5_p2"));
    second.query = "after=t5_p1";
    service->AddFault(second);
    service->AddFault(Reply("/subreddits/default.json", 200, page("t5_p1")));
    const auto bounded = testsupport::Run(GetSubReddits::GetSubList());
    ASSERT_TRUE(bounded);
    EXPECT_EQ(bounded->size(), StoredListXml::MaxEntries);
    EXPECT_TRUE(dialogs.shown.isEmpty());
}
