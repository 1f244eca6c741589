/*
 * Checks the reply dumper both in the test's own process, through RecordDump::Dump, and as a built
 * program, run with QProcess for its exit code, output and error text. A dump is a header line
 * with the kind and the number of items, followed by one JSON object per item. With --posts the
 * program prints one JSON object per post instead, which RunPosts parses for the last test. Input
 * that cannot be used must give a failure with a one-line message.
 */
#include "RecordDump.h"
#include "TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QSet>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <gtest/gtest.h>

namespace {
QByteArray Fixture(const QString &name)
{
    QFile file(testsupport::FixturePath(QStringLiteral("replies/") + name));
    // EXPECT and not ASSERT, as ASSERT needs a function returning void. A missing fixture fails
    // the test here and yields empty bytes.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}
} // namespace

TEST(RecordDump, MapsEveryFixture)
{
    // `items` leaves out the header line, so an empty listing has 0 items but still one line.
    const struct
    {
        const char *file;
        const char *kind;
        int items;
    } expected[] = {
        {"listing_subreddit.json", "listing", 6},
        {"listing_empty.json", "listing", 0},
        {"listing_kinds.json", "listing", 20},
        {"listing_saved_mixed.json", "listing", 3},
        {"listing_bad_posts.json", "listing", 3},
        {"comments_page.json", "comment page", 4},
        {"messages_inbox.json", "messages", 3},
        {"account_me.json", "account", 1},
        {"user_about.json", "profile", 1},
        {"subreddit_about.json", "subreddit about", 1},
        {"subreddits_mine.json", "subreddit list", 3},
        {"multireddits.json", "multireddits", 2},
        {"multireddits_empty.json", "multireddits", 0},
        {"flairselector.json", "flair choices", 1},
        {"imgur_album.json", "album", 1},
        {"access_token.json", "token", 1},
    };
    // Read from the folder itself, so a fixture without a row in the table shows up as a
    // difference in size.
    const QStringList all = QDir(testsupport::FixturePath(QStringLiteral("replies"))).entryList({"*.json"}, QDir::Files);
    EXPECT_EQ(all.size(), int(std::size(expected))); // a new fixture gets a row here
    for (const auto &e : expected) {
        SCOPED_TRACE(e.file);
        const auto result = RecordDump::Dump(Fixture(QString::fromLatin1(e.file)));
        // ASSERT ends the whole test at the first reply that does not map, because the checks
        // below index into its lines.
        ASSERT_TRUE(result.ok) << result.error.toStdString();
        EXPECT_EQ(result.kind, QString::fromLatin1(e.kind));
        // The header comes on top of the items: listing_subreddit.json has 6 items and so 7 lines.
        ASSERT_EQ(result.lines.size(), e.items + 1);
        const QJsonObject header = QJsonDocument::fromJson(result.lines[0].toUtf8()).object();
        EXPECT_EQ(header.value("reply").toString(), QString::fromLatin1(e.kind));
        EXPECT_EQ(header.value("items").toInt(), e.items);
        for (const QString &line : result.lines)
            EXPECT_TRUE(QJsonDocument::fromJson(line.toUtf8()).isObject()) << line.toStdString();
    }
    // Mapped fields appear under their service names, nested records included.
    const auto listing = RecordDump::Dump(Fixture("listing_subreddit.json"));
    // Index 0 is the header, so index 4 is the fourth post. The loop above has already proved that
    // this fixture gives 7 lines.
    const QJsonObject video = QJsonDocument::fromJson(listing.lines[4].toUtf8()).object().value("data").toObject();
    EXPECT_EQ(video.value("media").toObject().value("reddit_video").toObject().value("fallback_url").toString(),
              "https://v.redd.it/9yq2k1m8c37c1/DASH_720.mp4?source=fallback");
    const auto token = RecordDump::Dump(Fixture("access_token.json"));
    // The token reply is mapped and counted like the others, but the token's value must not appear
    // in the dump.
    EXPECT_FALSE(token.lines.join('\n').contains("fake-access-token"));
}

TEST(RecordDump, RejectsWhatItCannotMap)
{
    const QByteArray listing = Fixture("listing_subreddit.json");
    // The rows fail at different stages: the first three do not parse, the fourth is valid JSON of
    // no known shape, and the last is recognised by its kind but holds a null where a date
    // belongs. There the message must name the path of the key.
    const struct
    {
        const char *name;
        QByteArray bytes;
        const char *message;
    } bad[] = {
        {"truncated", listing.left(listing.size() / 2), "not JSON"},
        {"not JSON", "<html><body>Too Many Requests</body></html>", "not JSON"},
        {"empty", "", "not JSON"},
        {"unknown shape", R"({"message":"Forbidden","error":403})", "no known reply kind"},
        {"null date", R"({"kind":"t5","data":{"created":null}})", "subreddit about reply does not map: cannot map key data.created"},
    };
    for (const auto &b : bad) {
        SCOPED_TRACE(b.name);
        const auto result = RecordDump::Dump(b.bytes);
        EXPECT_FALSE(result.ok);
        EXPECT_TRUE(result.error.contains(QLatin1String(b.message))) << result.error.toStdString();
        // The message has to fit on one line, as the tests of the program count the line breaks in
        // its error output.
        EXPECT_FALSE(result.error.contains('\n'));
    }
}

TEST(RecordDump, ProgramExitStatus)
{
    QProcess ok;
    ok.start(QStringLiteral(RECORD_DUMP_BINARY), {testsupport::FixturePath("replies/comments_page.json")});
    // Also false when the program could not be started, so a missing binary fails here and not in
    // the checks after it.
    ASSERT_TRUE(ok.waitForFinished(30000));
    EXPECT_EQ(ok.exitCode(), 0);
    // Four items and the header, each line with its own line break.
    EXPECT_EQ(ok.readAllStandardOutput().count('\n'), 5);

    QProcess bad;
    // Without an argument the program takes the reply from its standard input.
    bad.start(QStringLiteral(RECORD_DUMP_BINARY));
    ASSERT_TRUE(bad.waitForStarted());
    bad.write(R"({"kind": "Listing", "data": {"children": [)");
    // Marks the end of the input. Without it the program would go on waiting for the rest of the
    // cut-off JSON until the timeout.
    bad.closeWriteChannel();
    ASSERT_TRUE(bad.waitForFinished(30000));
    // Tells a crash from an orderly refusal, since the exit code means something only after a
    // normal exit.
    EXPECT_EQ(bad.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(bad.exitCode(), 1);
    const QByteArray err = bad.readAllStandardError();
    EXPECT_TRUE(err.startsWith("record-dump: not JSON")) << err.toStdString();
    EXPECT_EQ(err.count('\n'), 1);
    EXPECT_TRUE(bad.readAllStandardOutput().isEmpty());
}

namespace {
// Runs the program with --posts on a file and returns its output as one object per line. The exit
// code is always handed back; the error text only if the caller gives a place for it.
QList<QJsonObject> RunPosts(const QString &file, int *exitCode, QByteArray *err = nullptr)
{
    QProcess p;
    p.start(QStringLiteral(RECORD_DUMP_BINARY), {QStringLiteral("--posts"), file});
    EXPECT_TRUE(p.waitForFinished(30000));
    *exitCode = p.exitCode();
    if (err)
        *err = p.readAllStandardError();
    QList<QJsonObject> lines;
    // The last line break leaves an empty piece, which is skipped. A line that is not a JSON
    // object becomes an empty object and still counts, so the callers' checks of its fields catch
    // it.
    for (const QByteArray &line : p.readAllStandardOutput().split('\n'))
        if (!line.isEmpty())
            lines << QJsonDocument::fromJson(line).object();
    return lines;
}
} // namespace

TEST(RecordDump, PostsOfFixturesAndDemoListings)
{
    // Counts posts, not items, so some numbers are lower than in MapsEveryFixture:
    // listing_saved_mixed.json has 3 items but 2 posts, and comments_page.json has 4 items but 1
    // post.
    const struct { const char *file; int posts; } fixtures[] = {
        {"listing_kinds.json", 20}, {"listing_saved_mixed.json", 2}, {"listing_bad_posts.json", 1},
        {"listing_subreddit.json", 6}, {"comments_page.json", 1}, {"listing_empty.json", 0}};
    for (const auto &f : fixtures) {
        SCOPED_TRACE(f.file);
        int code = -1;
        const auto lines = RunPosts(testsupport::FixturePath(QStringLiteral("replies/") + QLatin1String(f.file)), &code);
        EXPECT_EQ(code, 0);
        ASSERT_EQ(lines.size(), f.posts);
        for (const auto &line : lines) {
            EXPECT_FALSE(line.value("article").toString().isEmpty());
            // Only the presence of the keys is checked, as false or an empty value is a valid
            // answer for a post.
            EXPECT_TRUE(line.contains("isLinkedPost") && line.contains("nsfw") && line.contains("previewUrl"));
        }
    }

    // The demo listings between them show every kind, a linked post and an over-18 post.
    QSet<QString> kinds;
    // Gathered over all files, since no single listing has to show every case.
    bool linked = false, nsfw = false;
    int files = 0;
    QDirIterator it(QStringLiteral(DEMO_DATA_DIR), {QStringLiteral("page*.json")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Subreddit lists, the inbox and users' comments are no post listings.
        if (path.contains(QLatin1String("/subreddits/")) || path.contains(QLatin1String("/message/"))
            || (path.contains(QLatin1String("/user/")) && path.contains(QLatin1String("/comments/"))))
            continue;
        SCOPED_TRACE(path.toStdString());
        ++files;
        int code = -1;
        const auto lines = RunPosts(path, &code);
        EXPECT_EQ(code, 0);
        EXPECT_FALSE(lines.isEmpty());
        for (const auto &line : lines) {
            kinds << line.value("postType").toString();
            linked |= line.value("isLinkedPost").toBool();
            nsfw |= line.value("nsfw").toBool();
        }
    }
    // A lower bound, so more demo pages can be added freely while a missing or wrong folder is
    // noticed.
    EXPECT_GE(files, 18);
    // Compared as whole sets: a kind outside these six fails as much as one that no demo post
    // shows.
    EXPECT_EQ(kinds, (QSet<QString>{"video", "gif", "image", "album", "self", "link"}));
    EXPECT_TRUE(linked);
    EXPECT_TRUE(nsfw);

    int code = -1;
    QByteArray err;
    // This reply maps in a plain dump, as an account, but holds no posts, so --posts must refuse
    // it with exit code 1 and print nothing on standard output.
    const auto none = RunPosts(testsupport::FixturePath("replies/account_me.json"), &code, &err);
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(none.isEmpty());
    EXPECT_TRUE(err.startsWith("record-dump: neither a listing")) << err.toStdString();
    EXPECT_EQ(err.count('\n'), 1);
}
