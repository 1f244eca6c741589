// The real tool against the demo data on loopback.
#include "FakeServiceSetup.h"
#include "TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <gtest/gtest.h>

namespace {
// Each Dump call runs the tool as a separate process against one service shared by the whole
// suite. What the tool holds in memory is gone after a call, while the service object lives on
// from test to test.
class ViewModelDump : public ::testing::Test
{
protected:
    // Dump and Base both dereference the service, so it has to be up before the first test body
    // runs.
    static void SetUpTestSuite()
    {
        service = testsupport::StartFakeService(DEMO_DATA_DIR);
        ASSERT_TRUE(service);
    }
    // Destroys the service while the test program is still running instead of leaving it to static
    // destruction.
    static void TearDownTestSuite() { service.reset(); }

    struct Result {
        int code = -1;
        // One object for each non-empty line of standard output, in print order. The tests rely on
        // that order, since they read the view model with last().
        QList<QJsonObject> lines;
        QString errors;
    };
    // Puts the host option before the given arguments, runs the tool to its end and reads both
    // output streams. {"link", "/r/linux"} becomes {"--host", base address, "link", "/r/linux"};
    // the address is prepended first because each prepend pushes the earlier one back.
    static Result Dump(QStringList args)
    {
        args.prepend(QString::fromStdString(service->BaseUrl()));
        args.prepend(QStringLiteral("--host"));
        QProcess process;
        process.start(QStringLiteral(VIEWMODEL_DUMP_BINARY), args);
        // EXPECT rather than ASSERT, because the fatal form returns without a value and cannot be
        // used in a function that returns a Result.
        EXPECT_TRUE(process.waitForFinished(120000));
        Result result;
        result.code = process.exitCode();
        result.errors = QString::fromUtf8(process.readAllStandardError());
        // Splitting after a final newline yields an empty last piece, which is skipped rather than
        // parsed as bad JSON.
        for (const QByteArray &line : process.readAllStandardOutput().split('\n'))
            if (!line.isEmpty()) {
                QJsonParseError error;
                const QJsonDocument document = QJsonDocument::fromJson(line, &error);
                // A line that is not an object fails the test but still adds an empty object, so
                // the number of entries matches the lines printed.
                EXPECT_TRUE(document.isObject()) << line.toStdString();
                result.lines << document.object();
            }
        return result;
    }
    static QString Base() { return QString::fromStdString(service->BaseUrl()); }
    static inline std::unique_ptr<fakeservice::FakeService> service;
};
} // namespace

TEST_F(ViewModelDump, DeepThreadRowsThenTheViewModel)
{
    const Result r = Dump({"comments", Base() + "/r/askscience/comments/as400/comet_at_first_light/"});
    ASSERT_EQ(r.code, 0) << r.errors.toStdString();
    ASSERT_GE(r.lines.size(), 12);
    // The first ten rows are one chain of replies, so a row's index is also its depth: t1_dp0 at 0
    // down to t1_dp9 at 9.
    for (int depth = 0; depth < 10; ++depth) {
        const QJsonObject &row = r.lines.at(depth);
        EXPECT_EQ(row.value("type"), "Data2");
        EXPECT_EQ(row.value("list"), "commentList");
        EXPECT_EQ(row.value("name"), QStringLiteral("t1_dp%1").arg(depth));
        EXPECT_EQ(row.value("commentDepth"), depth);
    }
    const QJsonObject last = r.lines.last();
    EXPECT_EQ(last.value("type"), "MainPageViewModel");
    EXPECT_EQ(last.value("UserAccountName"), "Log In");
    EXPECT_EQ(last.value("IsSubLoading"), false);
    EXPECT_FALSE(last.contains("PostList")); // bool and text properties only
}

TEST_F(ViewModelDump, LinksAndCommandsPrintTheOverlayDialogsAndViewModel)
{
    // Returns the first line of that type; an empty list name accepts any list. Without a match
    // the result is an empty object, so the comparisons that follow fail instead of crashing.
    const auto find = [](const Result &r, const QString &type, const QString &list = {}) {
        for (const QJsonObject &line : r.lines)
            if (line.value("type") == type && (list.isEmpty() || line.value("list") == list))
                return line;
        return QJsonObject();
    };
    // Answered "Yes": the subreddit is opened; the default "No" leaves it.
    Result r = Dump({"--answer", "Yes", "link", "/r/linux"});
    ASSERT_EQ(r.code, 0) << r.errors.toStdString();
    EXPECT_EQ(find(r, "dialog").value("text"), "Would you like to go to /r/linux?");
    EXPECT_EQ(r.lines.last().value("type"), "MainPageViewModel");
    EXPECT_EQ(r.lines.last().value("CurrentSubReddit"), "/r/linux");
    r = Dump({"link", "/r/linux"});
    EXPECT_EQ(r.lines.last().value("CurrentSubReddit"), "frontpage");

    // The overlay gets the playable address, not the one tapped: http becomes https and .gifv
    // becomes .mp4, with "gif" as the link type.
    r = Dump({"link", "http://example.com/a.gifv"});
    const QJsonObject overlay = find(r, "TappedLink", "TappedLink");
    EXPECT_EQ(overlay.value("LinkType"), "gif");
    EXPECT_EQ(overlay.value("Url"), "https://example.com/a.mp4");

    // A mail link asks first; answered, it is printed, never handed to a mail program.
    r = Dump({"--answer", "Yes", "link", "mailto:someone@example.com?attach=/etc/passwd"});
    // Both the question and the launched address have lost everything from the question mark on,
    // so the attach parameter reaches neither.
    EXPECT_EQ(find(r, "dialog").value("text"), "Would you like to write to someone@example.com in your mail program?");
    EXPECT_EQ(find(r, "launch").value("uri"), "mailto:someone@example.com");

    r = Dump({"--account", "demo_user", "command", "selftextpost"});
    EXPECT_EQ(find(r, "TappedLink", "TappedLink").value("LinkType"), "selftextpost");
    EXPECT_EQ(r.lines.last().value("UserAccountName"), "demo_user");
    // The same kind of command without an account ends in a dialog instead of an overlay.
    r = Dump({"command", "linkpost"});
    EXPECT_EQ(find(r, "dialog").value("text"), "You must log in to submit a post.");
}

TEST_F(ViewModelDump, WrongArgumentsExitWithUsage)
{
    // An unknown verb, a missing value, an unknown command word and a surplus value share one
    // outcome: exit code 2 and the usage text on standard error.
    for (const QStringList &args : {QStringList{"nosuch"}, QStringList{"comments"}, QStringList{"command", "nosuchword"},
                                    QStringList{"single", "a", "b"}})
    {
        const Result r = Dump(args);
        EXPECT_EQ(r.code, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(r.errors.contains("usage: viewmodel-dump")) << args.join(' ').toStdString();
    }
}

TEST_F(ViewModelDump, InboxProfileAndSearchOverTheDemoData)
{
    auto byList = [](const Result &r, const QString &list) {
        QList<QJsonObject> out;
        for (const QJsonObject &line : r.lines)
            if (line.value("list") == list)
                out << line;
        return out;
    };
    const Result inbox = Dump({"--account", "demo_user", "inbox", "--pages", "2"});
    ASSERT_EQ(inbox.code, 0) << inbox.errors.toStdString();
    const auto threads = byList(inbox, "PrivateMessageList");
    EXPECT_EQ(threads.size(), 50);
    EXPECT_EQ(byList(inbox, "InboxPostReplies").size(), 12);
    EXPECT_EQ(byList(inbox, "InboxCommentReplies").size(), 12);
    QStringList toUsers;
    // Joins user and message count so that one lookup checks both: "harrow_k/4" is a thread with
    // harrow_k holding four messages.
    for (const QJsonObject &t : threads)
        toUsers << t.value("ToUser").toString() + "/" + QString::number(t.value("MessagesList").toArray().size());
    EXPECT_TRUE(toUsers.contains("harrow_k/4")) << toUsers.join(' ').toStdString();
    EXPECT_TRUE(toUsers.contains("linux/1")) << toUsers.join(' ').toStdString();
    EXPECT_EQ(inbox.lines.last().value("HasUnreadMessages"), false);

    const Result profile = Dump({"profile", "demo_user", "--pages", "2"});
    ASSERT_EQ(profile.code, 0) << profile.errors.toStdString();
    const auto posts = byList(profile, "UserSubmittedPosts");
    EXPECT_EQ(posts.size(), 12);
    for (const QJsonObject &p : posts)
        EXPECT_EQ(p.value("domain"), p.value("subReddit"));
    EXPECT_EQ(byList(profile, "UserSubmittedComments").size(), 12);
    // The whole object is compared, so an extra property would fail too. For an unknown user the
    // name is printed as null, not left out.
    EXPECT_TRUE(profile.lines.contains(QJsonObject{{"type", "ProfileModel"}, {"name", "demo_user"}}));
    const Result unknown = Dump({"profile", "nobody"});
    EXPECT_TRUE(unknown.lines.contains(QJsonObject{{"type", "ProfileModel"}, {"name", QJsonValue::Null}}));

    // The arguments go to the process as a list without a shell, so "Past Week" stays one value
    // despite its space.
    const Result search = Dump({"search", "Post", "clip", "--sort", "New", "--time", "Past Week", "--pages", "3"});
    ASSERT_EQ(search.code, 0) << search.errors.toStdString();
    EXPECT_GT(byList(search, "PostList").size(), 20);
    EXPECT_EQ(search.lines.last().value("HeaderText"), "Search Results");
    const Result none = Dump({"search", "User", "nobody"});
    EXPECT_TRUE(none.lines.contains(QJsonObject{{"type", "dialog"}, {"text", "User nobody not found."}}));
}
