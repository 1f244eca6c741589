/*
 * Exercises a fake web service over loopback HTTP, both as a program in its own process and as
 * FakeService objects inside the test process, with the same demo folder behind them. Many replies
 * are read back through RecordReaders, GetComments and GetSubRedditPosts, so the tests check that
 * the data suits the code that consumes it as well as the HTTP behaviour. An in-process test
 * builds its own service from Options, and votes, hidden posts, faults and request counts live in
 * that object. Start has to succeed before the port and addresses are used. The environment must
 * supply FAKESERVICE, the program to launch, and FAKESERVICE_DEMO, the data folder.
 */
#include "core/session/Session.h"
#include "FakeService.h"
#include "core/service/GetComments.h"
#include "core/service/GetSubRedditPosts.h"
#include "core/models/RecordReaders.h"
#include "TestSupport.h"
#include "platform/DialogHost.h"

#include <httplib.h>

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <QProcess>
#include <functional>
#include <gtest/gtest.h>

namespace {
// The agent the service holds every client to ("platform:app:version (by /u/name)").
const httplib::Headers kAgent = {{"User-Agent", "linux:Brindlecap:v1.2.0.0 (by /u/morvane)"}};

// An unset variable gives an empty string, not an error, so a wrong setup shows up later as a
// service that does not start or a file count that is too low.
QString Demo()
{
    return qEnvironmentVariable("FAKESERVICE_DEMO");
}

// A file that cannot be opened gives empty bytes, which the caller then meets as JSON that does
// not parse.
QByteArray ReadFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Starts the program and reads its port from the first line.
int StartProgram(QProcess &process, const QStringList &arguments)
{
    process.start(qEnvironmentVariable("FAKESERVICE"), arguments);
    // Up to five seconds for the launch and again for the first output. A program that exits or
    // stays silent yields -1.
    if (!process.waitForStarted(5000) || !process.waitForReadyRead(5000))
        return -1;
    const QByteArray line = process.readLine().trimmed();
    if (!line.startsWith("PORT "))
        return -1;
    // Skips the five characters of "PORT ", so "PORT 8080" gives 8080. Text that is not a number
    // gives 0, which callers also reject because they require a port above 0.
    return line.mid(5).toInt();
}
} // namespace

TEST(FakeServiceProgram, ServesTheDemoAndTakesFaultsOverHttp)
{
    // If an ASSERT leaves the test early, the QProcess destructor kills the program, so no service
    // stays behind.
    QProcess process;
    const int port = StartProgram(process, {QStringLiteral("--data"), Demo()});
    ASSERT_GT(port, 0);
    httplib::Client client("127.0.0.1", port);
    // Sent with each request of this client; without an accepted agent the service answers 429,
    // which would be mistaken for the fault tested below.
    client.set_default_headers(kAgent);

    auto page = client.Get("/r/pics/hot.json");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    // Matched as raw text, including the space after the colon, so reformatting the data file
    // would fail this check although the JSON means the same.
    EXPECT_NE(page->body.find("\"kind\": \"Listing\""), std::string::npos);

    // The fault covers one request to that path. The next Get receives 429 and the one after it
    // 200 again.
    auto added = client.Post("/__fault", R"({"path":"/r/pics/hot.json","status":429,"times":1})", "application/json");
    ASSERT_TRUE(added);
    EXPECT_EQ(added->status, 200);
    auto limited = client.Get("/r/pics/hot.json");
    ASSERT_TRUE(limited);
    EXPECT_EQ(limited->status, 429);
    EXPECT_EQ(limited->body, R"({"error":429,"message":"Too Many Requests"})");
    EXPECT_EQ(client.Get("/r/pics/hot.json")->status, 200); // used up

    // A fault description that does not parse is answered with 400.
    EXPECT_EQ(client.Post("/__fault", "not json", "application/json")->status, 400);
    // Nothing outside the data folder is served.
    EXPECT_EQ(client.Get("/../CMakeLists.txt")->status, 404);
    // %2e%2e is an encoded "..", so the check must hold after decoding as well. The path would
    // resolve to /r/pics/about.json, a file the demo does have, so the 404 comes from refusing the
    // path and not from a missing file.
    EXPECT_EQ(client.Get("/r/pics/%2e%2e/%2e%2e/r/pics/about.json")->status, 404);

    // The journal holds the ordinary requests. Control calls such as /__fault stay out of it, so a
    // test can steer the service without disturbing what it counts.
    auto journal = client.Get("/__requests");
    ASSERT_TRUE(journal);
    EXPECT_NE(journal->body.find("\"target\":\"/r/pics/hot.json\""), std::string::npos);
    EXPECT_EQ(journal->body.find("/__fault"), std::string::npos);
    EXPECT_EQ(client.Post("/__reset", "", "text/plain")->status, 200);
    // Still empty right after the reset, so neither the reset call nor this read has been entered.
    EXPECT_EQ(client.Get("/__requests")->body, "[]");

    // On Linux this sends SIGTERM. Left unhandled, the signal would end the program as a crash
    // exit; a normal exit with code 0 shows that it catches the signal and returns on its own.
    process.terminate();
    ASSERT_TRUE(process.waitForFinished(5000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
}

TEST(FakeServiceProgram, RefusesAMissingDataFolder)
{
    QProcess process;
    process.start(qEnvironmentVariable("FAKESERVICE"), {QStringLiteral("--data"), QStringLiteral("/nonexistent/demo")});
    // The program has to give up by itself here. Empty standard output means no PORT line was
    // printed, so a launcher cannot take the failed start for a running service.
    ASSERT_TRUE(process.waitForFinished(5000));
    EXPECT_EQ(process.exitCode(), 1);
    EXPECT_TRUE(process.readAllStandardOutput().isEmpty());
}

// Picks a reader for each JSON file from its relative path and requires that it yields content.
// The order of the branches matters, because several paths match more than one test and the
// narrower test has to come first.
TEST(FakeServiceDemo, EveryFileReadsIntoItsRecords)
{
    // The first counts all JSON files met, the second the threads left out of the reading below.
    int files = 0, generated = 0;
    QDirIterator it(Demo(), {QStringLiteral("*.json")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = QDir(Demo()).relativeFilePath(path);
        // Adds the file's path to any failure inside the loop, which would otherwise not tell
        // which file was at fault.
        SCOPED_TRACE(relative.toStdString());
        const QByteArray bytes = ReadFile(path);
        ++files;
        const bool userPage = relative.startsWith(QLatin1String("user/"));
        // Must precede the general about.json branch: user/demo_user/about.json ends the same way
        // as r/pics/about.json, but one holds a profile and the other a sidebar.
        if (userPage && relative.endsWith(QLatin1String("/about.json"))) {
            const auto profile = RecordReaders::ReadProfile(bytes);
            ASSERT_TRUE(profile && profile->data()) << RecordReaders::LastError().toStdString();
            EXPECT_FALSE(profile->data()->name.isEmpty());
        } else if (relative.startsWith(QLatin1String("message/messages/"))) {
            // Private messages have a reader of their own, so this folder is tested before the
            // wider message/ prefix, which would send them to the comment reader.
            const auto messages = RecordReaders::ReadMessages(bytes);
            ASSERT_TRUE(messages && messages->data && messages->data->children) << RecordReaders::LastError().toStdString();
            EXPECT_FALSE(messages->data->children->isEmpty());
        } else if (relative.startsWith(QLatin1String("message/")) || (userPage && relative.contains(QLatin1String("/comments/")))) {
            // Replies in the inbox and the comments on a user's page share one shape, a listing of
            // comments.
            const auto comments = RecordReaders::ReadCommentListing(bytes);
            ASSERT_TRUE(comments && comments->data && comments->data->children) << RecordReaders::LastError().toStdString();
            EXPECT_FALSE(comments->data->children->isEmpty());
        } else if (relative.endsWith(QLatin1String("about.json"))) {
            const auto about = RecordReaders::ReadSideBar(bytes);
            ASSERT_TRUE(about && about->data) << RecordReaders::LastError().toStdString();
            EXPECT_FALSE(about->data->display_name().isEmpty());
        } else if (relative.startsWith(QLatin1String("api/multi/"))) {
            const auto multis = RecordReaders::ReadMultiReddits(bytes);
            ASSERT_TRUE(multis) << RecordReaders::LastError().toStdString();
            EXPECT_FALSE(multis->isEmpty());
        } else if (relative.startsWith(QLatin1String("comments/"))) {
            // A long thread the service generates as it serves it (checked with the served pages).
            if (QJsonDocument::fromJson(bytes).array().at(1).toObject().contains(QLatin1String("generated"))) {
                ++generated;
                continue;
            }
            const auto page = RecordReaders::ReadCommentPage(bytes);
            // Both halves must be present: the listing with the post and the listing with its
            // comments.
            ASSERT_TRUE(page && page->size() == 2) << RecordReaders::LastError().toStdString();
            EXPECT_TRUE(GetComments::Flatten(*page, std::nullopt).complete);
        } else if (relative.startsWith(QLatin1String("subreddits/"))) {
            const auto list = RecordReaders::ReadSubRedditList(bytes);
            ASSERT_TRUE(list && list->data && list->data->children) << RecordReaders::LastError().toStdString();
            EXPECT_FALSE(list->data->children->isEmpty());
        } else {
            // Whatever no branch above claimed is read as a listing of posts, so a new kind of
            // data file needs its own branch or it fails here.
            const auto listing = RecordReaders::ReadListing(bytes);
            ASSERT_TRUE(listing && listing->data && listing->data->children) << RecordReaders::LastError().toStdString();
            EXPECT_FALSE(listing->data->children->isEmpty());
        }
    }
    // With a wrong or empty folder the loop would check nothing and pass, hence the lower bound.
    // The exact count below keeps a second file from slipping past the reader unnoticed.
    EXPECT_GE(files, 15);
    EXPECT_EQ(generated, 1);
}

// Follows the paging of each subreddit with the app's loaders up to the last page and one step
// beyond it, and requires that no dialog appears on the way.
TEST(FakeServiceDemo, EachSubredditHasTwoPagesThroughTheLoaders)
{
    fakeservice::Options options;
    options.dataDir = Demo().toStdString();
    fakeservice::FakeService service(options);
    ASSERT_GT(service.Start(), 0);
    // The loaders take no address from the test, so it goes in through this static member, and
    // only after Start, when the port is known. The value outlasts the test.
    Session::BaseUrl = QString::fromStdString(service.BaseUrl());
    int messages = 0;
    auto &host = platform::DialogHost::Instance();
    // Counts the dialogs shown during the loads and dismisses each as it appears, so none stays
    // open; the count is expected to be 0 at the end.
    auto connection = QObject::connect(&host, &platform::DialogHost::Shown, &host, [&](int id) {
        ++messages;
        platform::DialogHost::Instance().Dismiss(id);
    });

    for (const char *url : {"/", "/r/all/", "/r/popular/", "/r/pics/", "/r/aww/", "/r/askscience/", "/r/linux/",
                            "/r/cooking/", "/r/gifs/", "/r/videos/", "/r/EarthPorn/"}) {
        SCOPED_TRACE(url);
        auto sub = std::make_shared<SubRedditInfo>();
        sub->setUrl(QString::fromLatin1(url));
        const auto first = testsupport::Run(GetSubRedditPosts::Load(sub, QStringLiteral("hot")));
        ASSERT_TRUE(first.data && first.data->children && !first.data->children->isEmpty());
        const auto &lastPost = first.data->children->last().data;
        // The cursor is the full name of the last post on the page, which is what the next request
        // passes back.
        EXPECT_EQ(first.data->after, lastPost->name);
        // Builds the query from what is on the page: 12 posts ending in id ab1 would give
        // ?count=12&after=t3_ab1. The t3_ prefix turns the bare id into the full name.
        QString paging = QStringLiteral("?count=%1&after=t3_%2").arg(first.data->children->size()).arg(lastPost->id);
        // The second page is requested under another sort, so the cursor has to be accepted there
        // too.
        auto second = testsupport::Run(GetSubRedditPosts::LoadMore(sub, QStringLiteral("top*week"), paging));
        ASSERT_TRUE(second.data && second.data->children && !second.data->children->isEmpty());
        // The front page opens with a page of its own (one post of each kind the cards mark).
        if (QLatin1String(url) == QLatin1String("/")) {
            // The front page therefore has three pages. Its second one must still carry a cursor,
            // and the request below replaces it with the third, so that the checks after this
            // block see the last page for all addresses.
            EXPECT_FALSE(second.data->after.isNull());
            paging = QStringLiteral("?count=99&after=t3_") + second.data->children->last().data->id;
            second = testsupport::Run(GetSubRedditPosts::LoadMore(sub, QStringLiteral("hot"), paging));
            ASSERT_TRUE(second.data && second.data->children && !second.data->children->isEmpty());
        }
        // A null cursor marks the last page.
        EXPECT_TRUE(second.data->after.isNull());
        const auto &end = second.data->children->last().data;
        // Going on from the last post of the last page must give an empty listing, not an error.
        // The count of 99 does not have to match the number of posts already read.
        const auto third = testsupport::Run(GetSubRedditPosts::LoadMore(
            sub, QStringLiteral("hot"), QStringLiteral("?count=99&after=t3_") + end->id));
        ASSERT_TRUE(third.data && third.data->children);
        EXPECT_TRUE(third.data->children->isEmpty());
    }
    EXPECT_EQ(messages, 0);
    // The host is a single instance that outlives the test, while the lambda holds a reference to
    // the local counter, so the connection has to end before the function returns.
    QObject::disconnect(connection);
}

TEST(FakeServiceDemo, AccountListsSearchSubscribeAndPictures)
{
    fakeservice::Options options;
    options.dataDir = Demo().toStdString();
    fakeservice::FakeService service(options);
    ASSERT_GT(service.Start(), 0);
    httplib::Client client("127.0.0.1", service.Port());
    client.set_default_headers(kAgent);

    // Placeholders are filled: links stay on loopback yet name the real media host.
    const auto page = client.Get("/r/pics/hot.json");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->body.find("{{"), std::string::npos);
    // Media hosts have an origin of their own, distinct from the base address. The real host name
    // follows as the first path segment, as in origin + "/i.redd.it/", so it can still be
    // recognised in a loopback link.
    const std::string origin = service.MediaOrigin("i.redd.it");
    ASSERT_FALSE(origin.empty());
    EXPECT_NE(origin, service.BaseUrl());
    EXPECT_NE(page->body.find(origin + "/i.redd.it/"), std::string::npos);

    // Every picture a post links to is generated on request, sized from its query.
    const auto listing = RecordReaders::ReadListing(QByteArray::fromStdString(page->body));
    ASSERT_TRUE(listing && listing->data && listing->data->children);
    int pictures = 0;
    for (const auto &child : *listing->data->children) {
        // Posts without a preview, or with one that lists no sizes, have no picture to fetch.
        if (!child.data->preview || child.data->preview->images->first().resolutions->isEmpty())
            continue;
        // The address is stored with &amp; between its parameters. Left so, "?a=1&amp;b=2" would
        // be split into the keys "a" and "amp;b", and the second parameter would be lost.
        const QUrl url(child.data->preview->images->first().resolutions->first().url.replace(QLatin1String("&amp;"), QLatin1String("&")));
        ASSERT_EQ(url.host(), QStringLiteral("127.0.0.1"));
        // The media origin has its own port, so the client is built from the picture's address and
        // not from the service's port.
        httplib::Client media("127.0.0.1", url.port());
        media.set_default_headers(kAgent);
        // Path and query are passed on fully encoded, so escapes in the address reach the service
        // intact.
        const auto picture = media.Get(url.path(QUrl::FullyEncoded).toStdString() + "?" + url.query(QUrl::FullyEncoded).toStdString());
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->status, 200);
        EXPECT_EQ(picture->get_header_value("Content-Type"), "image/png");
        const QImage image = QImage::fromData(QByteArray::fromStdString(picture->body));
        // Decoding the body proves that it is a real picture. An undecodable one gives a null
        // image with width 0 and fails here.
        EXPECT_EQ(image.width(), 108);
        ++pictures;
    }
    // Guards against a page on which every post was skipped and the loop checked nothing.
    EXPECT_GE(pictures, 3);
    const auto icon = client.Get("/icons/pics.png?size=256");
    ASSERT_TRUE(icon);
    EXPECT_EQ(QImage::fromData(QByteArray::fromStdString(icon->body)).size(), QSize(256, 256));
    EXPECT_EQ(client.Get("/pages/kernel.html")->get_header_value("Content-Type"), "text/html; charset=utf-8");

    // The account's saved listing (comments among the posts) and a multireddit's posts.
    const auto saved = client.Get("/user/demo_user/saved/.json");
    ASSERT_TRUE(saved);
    EXPECT_NE(saved->body.find("\"kind\": \"t1\""), std::string::npos);
    const auto multi = RecordReaders::ReadListing(QByteArray::fromStdString(client.Get("/user/demo_user/m/outdoors/hot.json")->body));
    ASSERT_TRUE(multi && multi->data && multi->data->children);
    EXPECT_FALSE(multi->data->children->isEmpty());

    const auto multis = RecordReaders::ReadMultiReddits(QByteArray::fromStdString(client.Get("/api/multi/mine")->body));
    ASSERT_TRUE(multis);
    ASSERT_GE(multis->size(), 3);
    // At least one multireddit must have a subreddit list that is present but empty, which differs
    // from having no list.
    EXPECT_TRUE(std::any_of(multis->begin(), multis->end(), [](const auto &m) {
        return m.data && m.data->subreddits && m.data->subreddits->isEmpty();
    }));

    // Search by name or title, any case, the text taken as one value.
    const struct { const char *target; QStringList names; } searches[] = {
        {"/search/?q=PIC&type=sr&limit=100", {"EarthPorn", "gifs", "pics"}}, // names and titles
        {"/search/.json?q=animals&type=sr&limit=100", {"aww"}},
        {"/search/.json?q=a%26b%23c%2B&type=sr&limit=100", {}},
        {"/search/.json?q=pics&type=link", {}},
    };
    // "a%26b%23c%2B" decodes to "a&b#c+". Had the value been cut at the ampersand, the search
    // would be for "a" and find subreddits, so the empty result shows that it stayed whole. "pics"
    // finds nothing under type=link because subreddits are not of that type.
    for (const auto &s : searches) {
        SCOPED_TRACE(s.target);
        const auto found = RecordReaders::ReadSubRedditList(QByteArray::fromStdString(client.Get(s.target)->body));
        ASSERT_TRUE(found && found->data && found->data->children);
        QStringList names;
        for (const auto &child : *found->data->children)
            names << child.data->display_name;
        // Compares the order as well as the names.
        EXPECT_EQ(names, s.names);
    }

    const auto subscribed = client.Post("/api/subscribe", "action=sub&sr=t5_pics", "application/x-www-form-urlencoded");
    ASSERT_TRUE(subscribed);
    EXPECT_EQ(subscribed->status, 200);
    EXPECT_EQ(client.Post("/api/subscribe", "action=maybe", "application/x-www-form-urlencoded")->status, 400);
    // Restricted to POST and to one use, so it hits the next subscribe call and is then spent.
    service.AddFault({.method = "POST", .path = "/api/subscribe", .status = 500, .times = 1});
    EXPECT_EQ(client.Post("/api/subscribe", "action=unsub&sr=t5_pics", "application/x-www-form-urlencoded")->status, 500);
    const auto journal = service.Requests("/api/subscribe");
    // Three entries for a success, a 400 and an injected 500: refused and faulted requests are
    // recorded too.
    ASSERT_EQ(journal.size(), 3u);
    EXPECT_EQ(journal[0].body, "action=sub&sr=t5_pics");
}

// Reads comment pages by several addresses and sorts, then checks that marks set through the API
// show up in pages fetched afterwards. The steps share one service, so the later ones see the
// changes of the earlier ones.
TEST(FakeServiceDemo, CommentPagesInEveryFormWithTheRunsMarks)
{
    fakeservice::Options options;
    options.dataDir = Demo().toStdString();
    fakeservice::FakeService service(options);
    ASSERT_GT(service.Start(), 0);
    httplib::Client client("127.0.0.1", service.Port());
    client.set_default_headers(kAgent);
    // The generated long thread takes a while to build under the sanitizers on a busy machine.
    client.set_read_timeout(60, 0);
    // Turns a page into pairs of comment id and depth in display order. A missing reply or a
    // status other than 200 gives an empty list, which the check for an unknown comment relies on.
    const auto rowsOf = [&client](const std::string &target) {
        std::vector<std::pair<std::string, int>> rows;
        const auto reply = client.Get(target);
        if (!reply || reply->status != 200)
            return rows;
        // rfind with position 0 can match at the start only, so this tests the beginning of the
        // body: an array opening with the post's listing.
        EXPECT_EQ(reply->body.rfind(R"([{"kind": "Listing")", 0), 0u) << target;
        const auto page = RecordReaders::ReadCommentPage(QByteArray::fromStdString(reply->body));
        EXPECT_TRUE(page) << target;
        if (page)
            for (const auto &p : GetComments::Flatten(*page, std::nullopt).rows)
                rows.emplace_back(p.comment->id().toStdString(), p.depth);
        return rows;
    };

    // Every form the app asks for names the same page.
    const auto full = rowsOf("/r/askscience/comments/as400/.json");
    ASSERT_GE(full.size(), 10u);
    // The thread starts with a single chain, so entry 4 must be dp4 at depth 4.
    for (int depth = 0; depth < 10; ++depth)
        EXPECT_EQ(full[size_t(depth)], std::make_pair("dp" + std::to_string(depth), depth));
    for (const char *form : {"/r/askscience/comments/as400", "/r/askscience/comments/as400/any_slug/?Limit=200&sort=confidence",
                             "/r/askscience/comments/as400/any_slug/.json?Limit=200&sort=confidence"})
        EXPECT_EQ(rowsOf(form), full) << form;
    // A comment in its context: three parents, the first of them without its own in the reply.
    const std::vector<std::pair<std::string, int>> context = {{"dp2", 0}, {"dp3", 1}, {"dp4", 2}, {"dp5", 3}, {"dp6", 4},
                                                               {"dp7", 5}, {"dp8", 6}, {"dp9", 7}};
    // Depth is counted from the first comment shown. For dp5 with context=3 the page begins three
    // parents up, at dp2 with depth 0; dp5 itself is at 3 and its replies run on to dp9 at 7.
    EXPECT_EQ(rowsOf("/r/askscience/comments/as400/_/dp5/.json?context=3"), context);
    EXPECT_EQ(rowsOf("/r/askscience/comments/as400/slug/dp5/?context=3&Limit=200&sort=new"), context);
    EXPECT_EQ(rowsOf("/r/askscience/comments/as400/slug/nosuch/").size(), 0u);
    // The generated long thread: a few thousand comments, nested, read in full.
    const auto generatedRows = rowsOf("/r/askscience/comments/as401/.json");
    // Flattening must bring out all generated comments, so the number is exact; the next check
    // asks for at least one at depth 3 or deeper, which rules out a flat list.
    EXPECT_EQ(generatedRows.size(), 3000u);
    EXPECT_TRUE(std::any_of(generatedRows.begin(), generatedRows.end(), [](const auto &row) { return row.second >= 3; }));
    // "new" and "top" reorder each level.
    const auto newest = rowsOf("/r/pics/comments/pi000/.json?sort=new");
    const auto top = rowsOf("/r/pics/comments/pi000/.json?sort=top");
    ASSERT_FALSE(newest.empty());
    EXPECT_EQ(newest.front().first, "sh12");
    EXPECT_EQ(top.front().first, "sh1");
    // A post the demo does not hold has no page.
    EXPECT_EQ(client.Get("/r/pics/comments/nosuchpost/.json")->status, 404);

    // Votes, saves and deletions hold for the run.
    const char *form = "application/x-www-form-urlencoded";
    ASSERT_EQ(client.Post("/api/vote", "id=t1_sh4&dir=1", form)->status, 200);
    ASSERT_EQ(client.Post("/api/save", "id=t1_sh4", form)->status, 200);
    ASSERT_EQ(client.Post("/api/del", "id=t1_sh10", form)->status, 200);
    // A vote that names no target is a bad request and not silently accepted.
    ASSERT_EQ(client.Post("/api/vote", "dir=1", form)->status, 400);
    const auto page = RecordReaders::ReadCommentPage(QByteArray::fromStdString(client.Get("/r/pics/comments/pi000/.json")->body));
    ASSERT_TRUE(page);
    const auto rows = GetComments::Flatten(*page, std::nullopt).rows;
    // Gives an empty pointer for an id that is not on the page, so both ids are asserted below
    // before anything is read through them.
    const auto find = [&rows](const char *id) {
        for (const auto &p : rows)
            if (p.comment->id() == QLatin1String(id))
                return p.comment;
        return std::shared_ptr<modelComments::Data2>();
    };
    ASSERT_TRUE(find("sh4") && find("sh10"));
    // The vote is an optional bool: true for dir=1, and empty when there is no vote.
    EXPECT_EQ(find("sh4")->likes(), std::optional<bool>(true));
    EXPECT_TRUE(find("sh4")->saved());
    // A deleted comment keeps its row in the tree and loses its author's name; had it been
    // removed, the lookup above would have failed.
    EXPECT_EQ(find("sh10")->author(), QStringLiteral("[deleted]"));
    ASSERT_EQ(client.Post("/api/unsave", "id=t1_sh4", form)->status, 200);
    ASSERT_EQ(client.Post("/api/vote", "id=t1_sh4&dir=0", form)->status, 200);
    const auto again = RecordReaders::ReadCommentPage(QByteArray::fromStdString(client.Get("/r/pics/comments/pi000/.json")->body));
    ASSERT_TRUE(again);
    for (const auto &p : GetComments::Flatten(*again, std::nullopt).rows)
        if (p.comment->id() == QLatin1String("sh4")) {
            // Tests that the optional is empty, not that it holds false. A down vote would hold
            // false and still count as set, so this line tells "cleared" from "voted down".
            EXPECT_FALSE(p.comment->likes());
            EXPECT_FALSE(p.comment->saved());
        }

    // The video host's short links lead to a demo post, or off the service.
    const QUrl video(QString::fromStdString(service.MediaOrigin("v.redd.it")));
    httplib::Client host("127.0.0.1", video.port());
    host.set_default_headers(kAgent);
    // The httplib client does not follow redirects by default, so the 302 and its Location header
    // can be examined here.
    const auto toPost = host.Get("/v.redd.it/to-demo-post");
    ASSERT_TRUE(toPost);
    EXPECT_EQ(toPost->status, 302);
    EXPECT_EQ(toPost->get_header_value("Location"), service.BaseUrl() + "/r/linux/comments/li200/");
    // The top-level name .invalid is reserved and does not resolve, so following this link could
    // not reach a real host.
    EXPECT_EQ(host.Get("/v.redd.it/off-service")->get_header_value("Location").rfind("https://elsewhere.invalid/", 0), 0u);
}

// A refused write still has HTTP status 200, so a caller learns of the refusal from the "success"
// field of the body. The cases run in order on one service, and some depend on that: the second
// submission of an address is refused because the first was accepted.
TEST(FakeServiceDemo, WritesAreRefusedWithStatus200AsTheServiceDoes)
{
    fakeservice::Options options;
    options.dataDir = Demo().toStdString();
    fakeservice::FakeService service(options);
    ASSERT_GT(service.Start(), 0);
    httplib::Client client("127.0.0.1", service.Port());
    client.set_default_headers(kAgent);
    const char *form = "application/x-www-form-urlencoded";
    const struct {
        const char *path;
        const char *body;
        bool success;
        // Null for the cases that do not check a text, including several that are refused.
        const char *reason = nullptr; // shown by the jquery calls
    } cases[] = {
        {"/api/comment", "text=hi&thing_id=t3_as400", true},
        {"/api/comment", "text=hi&thing_id=t1_dp4", true},
        {"/api/comment", "text=hi&thing_id=t3_nosuchpost", false},
        {"/api/comment", "text=hi&thing_id=t1_nosuchcomment", false},
        {"/api/comment", "text=&thing_id=t3_as400", false},
        {"/api/submit", "app=Brindlecap&kind=self&sendreplies=True&sr=linux&text=b&title=t", true},
        {"/api/submit", "app=Brindlecap&kind=link&sendreplies=True&sr=nosuchsub&url=https%3A%2F%2Fx&title=t", false},
        {"/api/submit", "app=Brindlecap&kind=link&sendreplies=True&sr=linux&url=&title=t", false},
        {"/api/submit", "app=Brindlecap&kind=link&sendreplies=True&sr=linux&url=https%3A%2F%2Fnew.example%2F&title=t", true},
        // The same address again: refused, with the service's reason.
        {"/api/submit", "app=Brindlecap&kind=link&sendreplies=True&sr=linux&url=https%3A%2F%2Fnew.example%2F&title=t", false,
         "that link has already been submitted"},
        {"/api/editusertext", "text=new&thing_id=t1_dp4", true},
        {"/api/editusertext", "text=new&thing_id=t3_li209", true},
        {"/api/editusertext", "text=new&thing_id=t1_nosuchcomment", false},
        {"/api/compose", "subject=s&text=t&to=quietfern", true},
        {"/api/compose", "subject=s&text=t&to=nobody_at_all", false},
        {"/api/compose", "subject=&text=t&to=quietfern", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + c.body);
        const auto reply = client.Post(c.path, c.body, form);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, 200);
        const QJsonObject answer = QJsonDocument::fromJson(QByteArray::fromStdString(reply->body)).object();
        EXPECT_TRUE(answer.value(QLatin1String("jquery")).isArray());
        EXPECT_EQ(answer.value(QLatin1String("success")).toBool(), c.success);
        // The reason stands in the reply as an array with one string, so the search includes the
        // brackets and quotes around it.
        if (c.reason)
            EXPECT_NE(reply->body.find(std::string("[\"") + c.reason + "\"]"), std::string::npos) << reply->body;
    }
    // Of the three compose calls, the unknown recipient and the empty subject were refused; the
    // accepted one is kept exactly as it was posted.
    EXPECT_EQ(service.Messages(), std::vector<std::string>{"subject=s&text=t&to=quietfern"});
    // The edit shows on the post's page and the submitted post leads its subreddit's listing.
    const QString page = QString::fromStdString(client.Get("/r/linux/comments/li209/.json")->body);
    EXPECT_TRUE(page.contains(QLatin1String("\"selftext\":\"new\""))) << page.left(400).toStdString();
    const QString listing = QString::fromStdString(client.Get("/r/linux/hot.json")->body);
    // Posts come in display order, so an earlier position in the text means a higher place in the
    // listing. indexOf gives -1 for a missing title, which would also pass this comparison, hence
    // the check for 0 or more after it.
    EXPECT_LT(listing.indexOf(QLatin1String("\"title\":\"t\"")), listing.indexOf(QLatin1String("\"id\":\"li200\"")));
    EXPECT_GE(listing.indexOf(QLatin1String("\"title\":\"t\"")), 0);
    service.Reset();
    EXPECT_TRUE(service.Messages().empty());
}

TEST(FakeServiceDemo, HiddenPostsLeaveLaterListings)
{
    fakeservice::Options options;
    options.dataDir = Demo().toStdString();
    fakeservice::FakeService service(options);
    ASSERT_GT(service.Start(), 0);
    httplib::Client client("127.0.0.1", service.Port());
    client.set_default_headers(kAgent);
    // Lists the full names of the posts in order. A key missing anywhere along the path gives an
    // empty value, so a malformed reply ends as an empty list and fails the comparisons.
    const auto names = [&client](const std::string &target) {
        std::vector<std::string> out;
        const auto reply = client.Get(target);
        EXPECT_TRUE(reply && reply->status == 200) << target;
        if (reply)
            for (const QJsonValue &child : QJsonDocument::fromJson(QByteArray::fromStdString(reply->body))
                                               .object().value("data").toObject().value("children").toArray())
                out.push_back(child.toObject().value("data").toObject().value("name").toString().toStdString());
        return out;
    };
    const auto before = names("/r/pics/hot.json");
    // With three posts, the second has a neighbour on both sides, so hiding it also shows that the
    // rest close up in order.
    ASSERT_GE(before.size(), 3u);
    ASSERT_EQ(client.Post("/api/hide", "id=" + before[1], "application/x-www-form-urlencoded")->status, 200);
    auto expected = before;
    expected.erase(expected.begin() + 1);
    // Three addresses of the same listing; a post hidden for one of them must be gone from the
    // others.
    for (const char *form : {"/r/pics/hot.json", "/r/pics/", "/r/pics.json"})
        EXPECT_EQ(names(form), expected) << form;
    // Other replies of the data folder are served as they are.
    EXPECT_EQ(client.Get("/r/pics/about.json")->status, 200);
}

TEST(FakeServiceDemo, InboxUsersAndPostSearch)
{
    fakeservice::Options options;
    options.dataDir = Demo().toStdString();
    fakeservice::FakeService service(options);
    ASSERT_GT(service.Start(), 0);
    httplib::Client client("127.0.0.1", service.Port());
    client.set_default_headers(kAgent);
    // Dereferences the reply without a check, so it suits targets that answer. A body that is not
    // JSON becomes a null document and yields empty lists further on.
    auto json = [&client](const std::string &target) { return QJsonDocument::fromJson(QByteArray::fromStdString(client.Get(target)->body)); };
    auto children = [](const QJsonDocument &doc) { return doc.object().value("data").toObject().value("children").toArray(); };
    auto names = [&children](const QJsonDocument &doc) {
        QStringList out;
        for (const QJsonValue &c : children(doc))
            out << c.toObject().value("data").toObject().value("name").toString();
        return out;
    };

    // Search: titles and self texts in any case, 10 a page, "new" newest first, "top" by score.
    const auto first = json("/search.json?q=CLIP&sort=top&t=week");
    const QStringList page1 = names(first);
    ASSERT_EQ(page1.size(), 10);
    // Starts above any real score, so the first post passes and each later one is held against the
    // one before it.
    double last = 1e300;
    for (const QJsonValue &c : children(first)) {
        const double score = c.toObject().value("data").toObject().value("score").toDouble();
        EXPECT_LE(score, last);
        last = score;
    }
    const std::string after = first.object().value("data").toObject().value("after").toString().toStdString();
    EXPECT_EQ(after, page1.last().toStdString());
    // Continues after the last post of the first page; any name found on both pages would mean
    // that the cursor did not move past it.
    const QStringList page2 = names(json("/search.json?q=CLIP&sort=top&t=week&count=10&after=" + after));
    EXPECT_FALSE(page2.isEmpty());
    for (const QString &name : page2)
        EXPECT_FALSE(page1.contains(name));
    EXPECT_TRUE(names(json("/search.json?q=zebra&sort=new&t=all")).isEmpty());

    // Users: known ones with and without ".json", paged; an unknown one is 404 on every page.
    for (const char *target : {"/user/harrow_k/about", "/user/harrow_k/about.json"})
        EXPECT_EQ(json(target).object().value("data").toObject().value("name"), "harrow_k");
    const QStringList submitted = names(json("/user/demo_user/submitted/"));
    ASSERT_FALSE(submitted.isEmpty());
    EXPECT_FALSE(names(json("/user/demo_user/submitted/.json?count=6&after=" + submitted.last().toStdString())).isEmpty());
    EXPECT_FALSE(names(json("/user/quietfern/comments.json")).isEmpty());
    for (const char *target : {"/user/nobody/about.json", "/user/nobody/submitted/", "/user/nobody/comments"})
        EXPECT_EQ(client.Get(target)->status, 404) << target;

    // Marking all read shows in every later reply and in the account.
    auto unread = [&](const std::string &target) {
        int count = 0;
        std::function<void(const QJsonArray &)> walk = [&](const QJsonArray &items) {
            for (const QJsonValue &c : items) {
                const QJsonObject d = c.toObject().value("data").toObject();
                // The bool adds as 0 or 1.
                count += d.value("new").toBool();
                // Descends only where the field holds an object; an entry may have something else
                // there, or nothing.
                if (d.value("replies").isObject())
                    walk(d.value("replies").toObject().value("data").toObject().value("children").toArray());
            }
        };
        walk(children(json(target)));
        return count;
    };
    // Something must be unread beforehand, or the zeros checked after the call would prove
    // nothing.
    EXPECT_GT(unread("/message/messages/.json") + unread("/message/selfreply/.json") + unread("/message/comments/.json"), 0);
    EXPECT_EQ(client.Post("/api/read_all_messages", "", "application/x-www-form-urlencoded")->status, 202);
    for (const char *target : {"/message/messages/.json", "/message/selfreply/.json", "/message/comments/.json"})
        EXPECT_EQ(unread(target), 0) << target;
    EXPECT_EQ(json("/api/v1/me").object().value("inbox_count"), 0);
    // Reading all messages changed the run's state and not the data files, so after a reset the
    // account reports its three unread messages again.
    service.Reset();
    EXPECT_EQ(json("/api/v1/me").object().value("inbox_count"), 3);
}

// The limit is set to three requests in 600 seconds so that a few calls use it up. The order of
// the calls matters, because a further counted request before the limit is raised would shift
// which one is refused.
TEST(FakeServiceDemo, HoldsClientsToTheServicesRules)
{
    fakeservice::Options options;
    options.dataDir = Demo().toStdString();
    options.rateLimitRequests = 3;
    options.rateLimitWindowSeconds = 600;
    fakeservice::FakeService service(options);
    ASSERT_GT(service.Start(), 0);
    httplib::Client bare("127.0.0.1", service.Port());
    httplib::Client client("127.0.0.1", service.Port());
    client.set_default_headers(kAgent);
    const char *form = "application/x-www-form-urlencoded";

    // A generic agent is throttled; an empty bearer is refused; pictures and pages ask neither.
    EXPECT_EQ(bare.Get("/r/pics/about.json")->status, 429);
    EXPECT_EQ(bare.Get("/icons/pics.png")->status, 200);
    // Copied from the accepted agent so that the empty bearer is what gets refused and not the
    // agent.
    httplib::Headers emptyBearer = kAgent;
    emptyBearer.emplace("Authorization", "bearer ");
    EXPECT_EQ(client.Get("/r/pics/about.json", emptyBearer)->status, 401);

    // A comment id needs a title segment before it.
    EXPECT_EQ(client.Get("/r/askscience/comments/as400//dp3/.json?context=3")->status, 404);
    auto inContext = client.Get("/r/askscience/comments/as400/_/dp3/.json?context=3");
    ASSERT_TRUE(inContext);
    EXPECT_EQ(inContext->status, 200);

    // Two comment pages counted so far (the refused agent and bearer and the picture are not);
    // the third request takes the last of the budget, the fourth is refused until the reset.
    auto last = client.Get("/r/pics/about.json");
    EXPECT_EQ(last->get_header_value("X-Ratelimit-Remaining"), "0.0");
    // The remaining time is the 600-second window less what the earlier calls took, so the bound
    // leaves them almost ten seconds.
    EXPECT_GT(std::stoi(last->get_header_value("X-Ratelimit-Reset")), 590);
    auto limited = client.Get("/r/pics/about.json");
    EXPECT_EQ(limited->status, 429);
    EXPECT_GT(std::stoi(limited->get_header_value("Retry-After")), 590);
    // One and not two: the 429 for the generic agent is not counted as a hit on the limit.
    EXPECT_EQ(service.RateLimited(), 1);
    // The budget is spent at this point; without a higher limit the requests below would be
    // answered with 429.
    service.SetRateLimit(100, 600);

    // Texts written come back escaped, as every text the service sends.
    ASSERT_EQ(client.Post("/api/comment", "text=Tom%20%26%20Jerry%20%3C3%20%3E%20quote&thing_id=t3_as400", form)->status, 200);
    const std::string page = client.Get("/r/askscience/comments/as400/.json")->body;
    // The form text decodes to "Tom & Jerry <3 > quote" and is sent back with the ampersand and
    // both angle brackets as HTML entities.
    EXPECT_NE(page.find(R"("body":"Tom &amp; Jerry &lt;3 &gt; quote")"), std::string::npos);

    // A refresh rotates the refresh token; the one given up no longer works.
    const std::string basic = "Basic " + QByteArray("Qw7xKp2LzT4mYe:").toBase64().toStdString();
    httplib::Headers token = kAgent;
    token.emplace("Authorization", basic);
    auto first = client.Post("/api/v1/access_token", token, "grant_type=refresh_token&refresh_token=r1", form);
    ASSERT_EQ(first->status, 200);
    const std::string rotated = QJsonDocument::fromJson(QByteArray::fromStdString(first->body)).object().value("refresh_token").toString().toStdString();
    EXPECT_EQ(rotated, service.LastRefreshToken());
    EXPECT_NE(rotated, "r1");
    // The old token is tried after the exchange and refused. That failed attempt must not spoil
    // the new token, which the next line uses.
    EXPECT_EQ(client.Post("/api/v1/access_token", token, "grant_type=refresh_token&refresh_token=r1", form)->status, 400);
    EXPECT_EQ(client.Post("/api/v1/access_token", token, "grant_type=refresh_token&refresh_token=" + rotated, form)->status, 200);
}

// Tests the shift first as a plain function on short texts, then through the running program by
// comparing served pages with the stored files.
TEST(FakeServiceDemo, TimesFromNowMoveTheDataAndNothingMadeSince)
{
    // The shift, on the forms the data writes (spaces, integers, exponents) and on what is not a time.
    const struct {
        const char *name;
        std::string json;
        std::string shifted;
    } cases[] = {
        {"post", R"({"created": 1000.0, "created_utc": 1000.0})", R"({"created": 4600.0, "created_utc": 4600.0})"},
        {"tight", R"({"created_utc":999})", R"({"created_utc":4599.0})"},
        {"made while running", R"({"created_utc": 5000.0})", R"({"created_utc": 5000.0})"},
        {"other numbers", R"({"score": 1000, "title": "created_utc"})", R"({"score": 1000, "title": "created_utc"})"},
        {"not a number", R"({"created": null})", R"({"created": null})"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Times up to 1000 move by 3600, so 1000 becomes 4600 and the integer 999 becomes 4599.0.
        // A time of 5000 lies past the newest stored one and stays. Only numbers under the two
        // time keys change: a score of 1000, a null and a title that reads "created_utc" are left
        // as they are.
        EXPECT_EQ(fakeservice::ShiftedTimes(c.json, 1000, 3600), c.shifted);
    }

    // The demo program: its newest post reads as minutes ago, older ones keep their distance.
    QProcess process;
    const int port = StartProgram(process, {QStringLiteral("--data"), Demo(), QStringLiteral("--times-from-now")});
    ASSERT_GT(port, 0);
    httplib::Client client("127.0.0.1", port);
    client.set_default_headers(kAgent);
    // Taken over the whole data folder, so the newest post need not be on the page fetched below.
    const double newest = fakeservice::NewestCreatedTime(Demo().toStdString());
    ASSERT_GT(newest, 0);
    const auto page = client.Get("/r/pics/hot.json");
    ASSERT_TRUE(page && page->status == 200);
    const QJsonArray children = QJsonDocument::fromJson(QByteArray::fromStdString(page->body))["data"]["children"].toArray();
    const QJsonArray stored = QJsonDocument::fromJson(ReadFile(Demo() + QStringLiteral("/r/pics/posts/page1.json")))["data"]["children"].toArray();
    ASSERT_FALSE(children.isEmpty());
    // The two lists are compared by index, which makes sense only if both hold the same number of
    // posts.
    ASSERT_EQ(children.size(), stored.size());
    const double now = double(QDateTime::currentSecsSinceEpoch());
    // The program does not report its shift, so it is worked out from the first post as served
    // time less stored time.
    const double shift = children[0]["data"]["created_utc"].toDouble() - stored[0]["data"]["created_utc"].toDouble();
    // The newest time should land 15 minutes before the start: with 1000 as newest and a start at
    // 10000, the shift is 8100 and the result 9100, which is 900 seconds earlier. The 120 seconds
    // allow for the time between launch and this check.
    EXPECT_NEAR(newest + shift, now - 15 * 60, 120);
    // All posts must have moved by the same amount, which keeps their distances; one second is
    // allowed for rounding.
    for (qsizetype i = 0; i < children.size(); ++i)
        EXPECT_NEAR(children[i]["data"]["created_utc"].toDouble() - stored[i]["data"]["created_utc"].toDouble(), shift, 1) << i;
    // A reply whose times grow longer (integers in the data) still arrives whole.
    const auto thread = client.Get("/comments/fs00.json");
    // Shifting can lengthen the text, as 999 turning into 4599.0 does. A body length taken before
    // the shift would cut off the end, and the parse below would report an error.
    ASSERT_TRUE(thread && thread->status == 200);
    QJsonParseError error;
    QJsonDocument::fromJson(QByteArray::fromStdString(thread->body), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    process.terminate();
    ASSERT_TRUE(process.waitForFinished(5000));
}
