// What one reply may make: replies small on the wire that would make millions of records fail the
// read with a reason; replies of the largest real shapes still map, on one thread and on several.
#include "CommentGen.h"
#include "core/models/RecordReaders.h"
#include "TestSupport.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtConcurrent/QtConcurrentRun>
#include <functional>
#include <gtest/gtest.h>

namespace {
// Compared for equality with the reader's error, so a hostile reply that fails for another cause,
// such as malformed JSON, does not pass the test.
const QString kTooMany = QStringLiteral("reply makes more records than any real one");

// A file that cannot be opened fails the test by name, but the helper still goes on and returns
// empty bytes.
QByteArray Fixture(const char *name)
{
    QFile file(testsupport::FixturePath(QStringLiteral("replies/") + QLatin1String(name)));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

// Joins the copies with commas and leaves none at the end, so the result can be put straight
// between brackets. A count of 0 gives empty bytes, which makes an empty list.
QByteArray Repeat(const QByteArray &item, int count)
{
    QByteArray out;
    // One byte is set aside for each comma, so the buffer is allocated once: four million "{}"
    // reserve 12,000,000 bytes and use 11,999,999.
    out.reserve(qsizetype(item.size() + 1) * count);
    for (int i = 0; i < count; ++i) {
        if (i)
            out += ',';
        out += item;
    }
    return out;
}

// The children are pasted in as raw JSON. They must already be separated by commas, or be empty.
QByteArray Listing(const QByteArray &children)
{
    return R"({"kind":"Listing","data":{"after":null,"children":[)" + children + "]}}";
}

// A comment page whose comment listing holds `children`.
QByteArray CommentPage(const QByteArray &children)
{
    // The reply is an array of two listings, the post first and the comments second, which is why
    // the tests below look for comments at index 1.
    return "[" + Listing(R"({"kind":"t3","data":{"id":"p","title":"t"}})") + "," + Listing(children) + "]";
}

// The members follow a comma inside the comment's data, so at least one must be given; an empty
// argument would leave a trailing comma and invalid JSON.
QByteArray OneComment(const QByteArray &members)
{
    return CommentPage(R"({"kind":"t1","data":{"id":"c","body":"b",)" + members + "}}");
}

// The children of a fixture listing, repeated until there are `count`.
QByteArray RepeatedChildren(const QByteArray &listing, int count)
{
    // The listing must hold at least one child, because its size is the divisor when the index
    // wraps below.
    const QJsonArray children = QJsonDocument::fromJson(listing).object()["data"].toObject()["children"].toArray();
    QByteArray out;
    for (int i = 0; i < count; ++i) {
        if (i)
            out += ',';
        // The index wraps round the fixture: with 3 children, copy 4 is child 1 again. Each child
        // is written back compactly, so the size comes from the record and not from the fixture's
        // layout.
        out += QJsonDocument(children.at(i % children.size()).toObject()).toJson(QJsonDocument::Compact);
    }
    return out;
}

enum class Reader { Listing, CommentPage, Messages, SubredditList };

// Reads with the app's reader for the kind; answers whether it mapped.
bool Read(Reader reader, const QByteArray &bytes)
{
    switch (reader) {
    case Reader::Listing:
        return bool(RecordReaders::ReadListing(bytes));
    case Reader::CommentPage:
        return bool(RecordReaders::ReadCommentPage(bytes));
    case Reader::Messages:
        return bool(RecordReaders::ReadMessages(bytes));
    case Reader::SubredditList:
        return bool(RecordReaders::ReadSubRedditList(bytes));
    }
    return false;
}

// Saves both mapping settings when built and puts them back when it goes out of scope, however the
// test ends. It has to be built before the first setter call, or it would save the test's own
// values.
struct ThreadsGuard
{
    int saved = jsonmap::MapThreads();
    qsizetype savedMinBytes = jsonmap::ParallelMinBytes();
    ~ThreadsGuard()
    {
        jsonmap::SetMapThreads(saved);
        jsonmap::SetParallelMinBytes(savedMinBytes);
    }
};
} // namespace

TEST(ReplyAllowance, HostileRepliesFailWithAReasonAndRealOnesStillMap)
{
    const QByteArray kinds = Fixture("listing_kinds.json");
    // Ten hostile replies and six real-shaped ones. Every one is built once here and then read
    // four times, because building the large ones is itself costly.
    const struct
    {
        const char *name;
        Reader reader;
        QByteArray bytes;
        // When false, the read must fail and its error must be exactly kTooMany; when true, only
        // the mapping is checked.
        bool maps;
    } cases[] = {
        // Hostile: each a few MB on the wire, each gigabytes or hundreds of MB as records.
        {"200,000 empty posts", Reader::Listing, Listing(Repeat(R"({"kind":"t3","data":{}})", 200000)), false},
        {"four million empty listing children", Reader::Listing, Listing(Repeat("{}", 4000000)), false},
        {"four million empty reports on one post", Reader::Listing,
         Listing(R"({"kind":"t3","data":{"user_reports":[)" + Repeat("[]", 4000000) + "]}}"), false},
        {"four million empty awards on one post", Reader::Listing,
         Listing(R"({"kind":"t3","data":{"all_awardings":[)" + Repeat("{}", 4000000) + "]}}"), false},
        {"100,000 empty comments", Reader::CommentPage, CommentPage(Repeat(R"({"kind":"t1","data":{}})", 100000)), false},
        {"a comment's media of three million empty lists", Reader::CommentPage, OneComment(R"("media":[)" + Repeat("[]", 3000000) + "]"),
         false},
        {"a comment's media of millions of members", Reader::CommentPage,
         OneComment(R"("media":{)" + Repeat(R"("a":[])", 3000000) + "}"), false},
        {"a comment's media nested lists", Reader::CommentPage,
         OneComment(R"("media":[)" + Repeat("[" + Repeat("[]", 1000) + "]", 3000) + "]"), false},
        {"300,000 empty messages", Reader::Messages, Listing(Repeat(R"({"kind":"t4","data":{}})", 300000)), false},
        {"400,000 empty subreddits", Reader::SubredditList, Listing(Repeat(R"({"kind":"t5","data":{}})", 400000)), false},
        // The largest real shapes.
        {"a listing of 100 posts of every kind", Reader::Listing, Listing(RepeatedChildren(kinds, 100)), true},
        {"the deep 5,000-comment page", Reader::CommentPage, commentgen::Reply(0), true},
        {"a real-shaped 5,000-comment page", Reader::CommentPage, commentgen::Reply(5000), true},
        {"a \"more\" stub of 50,000 children", Reader::CommentPage,
         CommentPage(R"({"kind":"more","data":{"count":50000,"name":"t1_m","id":"m","parent_id":"t3_p","depth":0,"children":[)"
                     + Repeat(R"("k1a2b3c")", 50000) + "]}}"),
         true},
        {"a page of 100 subreddits", Reader::SubredditList, Listing(RepeatedChildren(Fixture("subreddits_mine.json"), 100)), true},
        {"a page of 100 messages", Reader::Messages, Listing(RepeatedChildren(Fixture("messages_inbox.json"), 100)), true},
    };
    ThreadsGuard guard;
    // With the minimum at zero, no reply is too small for the parallel path, so the four-thread
    // rounds are not limited to the big cases.
    jsonmap::SetParallelMinBytes(0);
    // Two thread counts, each from the calling thread and from a pool thread, give four rounds of
    // the 16 cases, 64 reads in all.
    for (int threads : {1, 4}) {
        jsonmap::SetMapThreads(threads);
        for (bool onPool : {false, true}) {
            for (const auto &c : cases) {
                SCOPED_TRACE(testing::Message() << c.name << ", " << threads << " threads" << (onPool ? ", on the pool" : ""));
                // The outcome and the error are taken together, on the thread that made the read,
                // so the error belongs to this read.
                auto read = [&c] {
                    const bool mapped = Read(c.reader, c.bytes);
                    return std::make_pair(mapped, RecordReaders::LastError());
                };
                // Waiting for result() keeps the case, captured by reference, alive until the pool
                // has finished with it.
                const auto [mapped, error] = onPool ? QtConcurrent::run(read).result() : read();
                EXPECT_EQ(mapped, c.maps) << error.toStdString();
                if (!c.maps)
                    EXPECT_EQ(error, kTooMany);
            }
        }
    }
}

// An object of many members is built in key order; of equal keys the last wins, as sent.
TEST(ReplyAllowance, LongObjectsKeepEveryKeyAndTheLastOfEqualOnes)
{
    // The key "same" is sent first and again at the very end, with 200,000 other members between,
    // so the two equal keys are far apart when the object is built.
    QByteArray members = R"("same":1)";
    // Counting down sends k200000 first and k1 last, so the members do not arrive in key order.
    for (int i = 200000; i > 0; --i)
        members += ",\"k" + QByteArray::number(i) + "\":" + QByteArray::number(i);
    members += R"(,"same":2)";
    const auto page = RecordReaders::ReadCommentPage(OneComment(R"("media":{)" + members + "}"));
    ASSERT_TRUE(page) << RecordReaders::LastError().toStdString();
    // Goes from the second listing to its only comment and takes the media object that was sent.
    const QJsonObject media = page->at(1).data->children->at(0).data->media().toObject();
    // 200,002 members were sent: 200,000 numbered ones and "same" twice, which counts as one key.
    EXPECT_EQ(media.size(), 200001);
    EXPECT_EQ(media["same"].toInt(), 2);
    // The numbered keys checked are the last one sent, the first one sent and one from the middle.
    EXPECT_EQ(media["k1"].toInt(), 1);
    EXPECT_EQ(media["k200000"].toInt(), 200000);
    EXPECT_EQ(media["k77777"].toInt(), 77777);
}

// A thread nested far past the parser's depth is read cut, on the pool's smaller stacks too.
TEST(ReplyAllowance, ThreadsNestedPastTheParsersDepthAreReadCut)
{
    // The innermost comment has an empty string for its replies, which ends the chain.
    QByteArray chain = R"("")";
    // Each pass wraps the chain in one more comment, so c0 ends up innermost and c1999 outermost.
    // One level adds five nested containers (listing, data, children, comment, data), so 2,000
    // comments nest about 10,000 deep.
    for (int i = 0; i < 2000; ++i)
        chain = Listing(R"({"kind":"t1","data":{"id":"c)" + QByteArray::number(i) + R"(","body":"b","replies":)" + chain + "}}");
    const QByteArray page = "[" + Listing(R"({"kind":"t3","data":{"id":"p"}})") + "," + chain + "]";
    for (bool onPool : {false, true}) {
        SCOPED_TRACE(onPool ? "on the pool" : "on the main thread");
        auto read = [&page] {
            auto comments = RecordReaders::ReadCommentPage(page);
            // Counts the comments that survived by following the first child of each listing.
            // Missing replies or an empty children list end the walk, and a failed read leaves the
            // count at 0.
            int depth = 0;
            if (comments) {
                auto data = comments->at(1).data;
                while (data && data->children && !data->children->isEmpty()) {
                    ++depth;
                    const auto replies = data->children->at(0).data->replies();
                    data = replies ? replies->data : nullptr;
                }
            }
            return std::make_pair(comments.has_value(), depth);
        };
        const auto [mapped, depth] = onPool ? QtConcurrent::run(read).result() : read();
        ASSERT_TRUE(mapped) << RecordReaders::LastError().toStdString();
        // The bounds are loose on purpose of the check: above 100 shows that a long part of the
        // thread was kept, below 2,000 that it was cut. The exact depth is not fixed here.
        EXPECT_GT(depth, 100);
        EXPECT_LT(depth, 2000);
    }
}
