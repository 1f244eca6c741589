/*
 * Pins down the rules by which JSON becomes records, mostly with tables of short inputs and
 * expected results. Bytes go through jsonmap::Parse into an element tree and from there through
 * ReadRecord into a record, either directly by the helpers here or inside a RecordReaders call.
 * Key lookup is compared with a plain loop that spells out the rule, over random but repeatable
 * input. The last part builds large comment pages and reads them with one and with four mapping
 * threads, where results, object ownership and reported errors must not depend on the thread
 * count. Those tests change process-wide settings and restore them through a guard.
 */
#include "core/models/RecordReaders.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QSet>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>
#include <cctype>
#include <limits>
#include <map>
#include <random>
#include <gtest/gtest.h>

namespace {
// Parses the text and reads it into a fresh T; bad JSON and a failed mapping both give no value. T
// has to be movable to be returned this way, so comment records, which are QObjects, are read in
// place by other helpers.
template <typename T>
std::optional<T> Map(const char *json)
{
    jsonmap::Element root;
    if (!jsonmap::Parse(QByteArray(json), root))
        return std::nullopt;
    // The braces value-initialise the record, so a plain number or bool without a default of its
    // own starts at zero rather than at garbage.
    T record{};
    if (!jsonmap::ReadRecord(root, record))
        return std::nullopt;
    return record;
}
using Post = SubRedditPostsModel::Data2;
} // namespace

TEST(MappingRules, KeysAndValues)
{
    const struct
    {
        const char *name;
        const char *json;
        // Whether the read as a whole must succeed. One bad value fails the complete record, so
        // rows with false have no check to run.
        bool mapped;
        std::function<void(const Post &)> check;
    } cases[] = {
        {"exact key", R"({"title":"a"})", true, [](const Post &p) { EXPECT_EQ(p.title, "a"); }},
        {"key differing in case", R"({"Title":"b"})", true, [](const Post &p) { EXPECT_EQ(p.title, "b"); }},
        {"exact key wins over an earlier case-differing one", R"({"Title":"ci","title":"exact"})", true,
         [](const Post &p) { EXPECT_EQ(p.title, "exact"); }},
        {"exact key wins over a later case-differing one", R"({"title":"exact","TITLE":"ci"})", true,
         [](const Post &p) { EXPECT_EQ(p.title, "exact"); }},
        {"absent keys keep defaults", R"({"unknown_key":[1,2]})", true,
         [](const Post &p) {
             EXPECT_TRUE(p.title.isNull());
             EXPECT_EQ(p.score, 0);
             EXPECT_FALSE(p.saved);
             // Optional members stay without a value when their key is absent, which a plain bool
             // such as saved cannot express.
             EXPECT_FALSE(p.likes.has_value());
             EXPECT_EQ(p.preview, nullptr);
             EXPECT_FALSE(p.user_reports.has_value());
             EXPECT_TRUE(p.edited.isNull());
         }},
        {"null text is no string", R"({"title":null})", true, [](const Post &p) { EXPECT_TRUE(p.title.isNull()); }},
        {"empty text is an empty string", R"({"title":""})", true,
         [](const Post &p) {
             // Both checks are needed: isEmpty is also true for a null string, which is what the
             // row before expects.
             EXPECT_FALSE(p.title.isNull());
             EXPECT_TRUE(p.title.isEmpty());
         }},
        {"null object", R"({"preview":null})", true, [](const Post &p) { EXPECT_EQ(p.preview, nullptr); }},
        {"empty string for an object", R"({"media":"","preview":""})", true,
         [](const Post &p) {
             // An empty string where an object belongs counts as no object. A number in the same
             // place fails the read, as a later row shows.
             EXPECT_EQ(p.media, nullptr);
             EXPECT_EQ(p.preview, nullptr);
         }},
        {"null list", R"({"mod_reports":null})", true, [](const Post &p) { EXPECT_FALSE(p.mod_reports.has_value()); }},
        {"null for a number fails the read", R"({"score":null})", false, nullptr},
        {"null for a bool fails the read", R"({"saved":null})", false, nullptr},
        {"number for a bool", R"({"saved":2,"hidden":0,"likes":1})", true,
         [](const Post &p) {
             // Any number other than 0 should read as true, which is why the row uses 2 and not
             // just 1.
             EXPECT_TRUE(p.saved);
             EXPECT_FALSE(p.hidden);
             EXPECT_EQ(p.likes, true);
         }},
        {"null optional bool", R"({"likes":null})", true, [](const Post &p) { EXPECT_FALSE(p.likes.has_value()); }},
        {"any value: false", R"({"edited":false})", true,
         [](const Post &p) {
             // Asserted first because toBool gives false for anything that is not a bool, so the
             // second check alone would also pass for null or a number.
             ASSERT_TRUE(p.edited.isBool());
             EXPECT_FALSE(p.edited.toBool());
         }},
        {"any value: edit time", R"({"edited":1703091234.5})", true,
         [](const Post &p) { EXPECT_DOUBLE_EQ(p.edited.toDouble(), 1703091234.5); }},
        {"any value: object kept whole", R"({"distinguished":{"a":[1,"x",null]}})", true,
         [](const Post &p) {
             const QJsonArray a = p.distinguished.toObject().value("a").toArray();
             // The null inside the array counts as an element, so the size is 3 and later
             // positions do not shift.
             ASSERT_EQ(a.size(), 3);
             EXPECT_EQ(a.at(1).toString(), "x");
             EXPECT_TRUE(a.at(2).isNull());
         }},
        {"lists keep their order", R"({"mod_reports":[3,"a",null,true]})", true,
         [](const Post &p) {
             ASSERT_TRUE(p.mod_reports.has_value());
             ASSERT_EQ(p.mod_reports->size(), 4);
             EXPECT_EQ(p.mod_reports->at(0).toInt(), 3);
             EXPECT_EQ(p.mod_reports->at(1).toString(), "a");
             EXPECT_TRUE(p.mod_reports->at(2).isNull());
             EXPECT_TRUE(p.mod_reports->at(3).toBool());
         }},
        {"record lists keep their order",
         R"({"preview":{"images":[{"resolutions":[{"width":108},{"width":216},{"width":640}]}]}})", true,
         [](const Post &p) {
             const auto &r = *p.preview->images->at(0).resolutions;
             ASSERT_EQ(r.size(), 3);
             EXPECT_EQ(r[0].width, 108);
             EXPECT_EQ(r[2].width, 640);
         }},
        {"number for text gives its digits", R"({"author":42})", true, [](const Post &p) { EXPECT_EQ(p.author, "42"); }},
        {"object for text fails", R"({"title":{}})", false, nullptr},
        {"number for an object fails", R"({"preview":5})", false, nullptr},
        {"fraction for an int32 fails", R"({"score":1.5})", false, nullptr},
        {"whole float for an int32", R"({"score":12.0})", true, [](const Post &p) { EXPECT_EQ(p.score, 12); }},
        {"int32 out of range fails", R"({"score":3000000000})", false, nullptr},
        {"a failure deep inside fails the whole read", R"({"preview":{"images":[{"source":{"width":null}}]}})", false, nullptr},
        {"not an object", R"([1,2])", false, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto post = Map<Post>(c.json);
        // The row named by SCOPED_TRACE is the one that failed. Being an ASSERT in the test body,
        // it also ends the loop, so rows after it are not tried.
        ASSERT_EQ(post.has_value(), c.mapped);
        // Calling an empty std::function throws, so rows without a check have to be skipped.
        if (post && c.check)
            c.check(*post);
    }
}

TEST(MappingRules, OptionalNumbersAndEmptyChildren)
{
    const auto image = Map<ImgurAlbumJsonModel::Image>(R"({"width":null,"height":640,"title":null,"animated":0})");
    ASSERT_TRUE(image);
    // null is accepted here only because width is optional; for a plain number such as score it
    // fails the read.
    EXPECT_FALSE(image->width.has_value());
    EXPECT_EQ(image->height, 640);
    EXPECT_TRUE(image->title.isNull());
    EXPECT_EQ(image->animated, false);

    const auto titled = Map<ImgurAlbumJsonModel::Image>(R"({"title":"Glue-up"})");
    EXPECT_EQ(titled->title.toString(), "Glue-up");

    // The subreddit listing's int arrays and 32-bit floats.
    const auto sub = Map<Models::Data1>(R"({"icon_size":[256,128],"created":1201233135.0,"subscribers":null})");
    ASSERT_TRUE(sub);
    EXPECT_EQ(*sub->icon_size, (QList<qint32>{256, 128}));
    // EXPECT_FLOAT_EQ compares as 32-bit floats and allows four steps between neighbours, each 128
    // at this size, so it does not test the value to the second.
    EXPECT_FLOAT_EQ(sub->created, 1201233135.0f);
    EXPECT_FALSE(sub->subscribers.has_value());
}

TEST(MappingRules, AwardIconChoice)
{
    // Icons are picked by position and not by width: from 16, 32, 48, 64 the second, 32, is taken,
    // and a list of one gives its only icon. With no icons the url stays empty.
    const struct
    {
        const char *json;
        const char *url;
    } cases[] = {
        {R"({"resized_icons":[{"url":"one","width":16}]})", "one"},
        {R"({"resized_icons":[{"url":"16"},{"url":"32"},{"url":"48"},{"url":"64"}]})", "32"},
        {R"({"resized_icons":[]})", ""},
        {R"({"resized_icons":null})", ""},
        // An explicit url key comes after the icons in the record, so it has the last word.
        {R"({"url":"own","resized_icons":[{"url":"a"},{"url":"b"}]})", "own"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.json);
        const auto award = Map<AllAwardsModel>(c.json);
        ASSERT_TRUE(award);
        // QString treats null and empty as equal, so the rows without icons accept either.
        EXPECT_EQ(award->url, QString::fromLatin1(c.url));
    }
}

TEST(MappingRules, CommentSettersRunWhileReading)
{
    const struct
    {
        const char *json;
        bool controversial;
        const char *markAs;
        // Kept apart from markAs because comparing with an empty text cannot tell a null string
        // from an empty one. Null means that the new key was absent or null, so no button text was
        // set.
        bool markAsNull;
    } cases[] = {
        {R"({"controversiality":1,"new":true})", true, "mark as read", false},
        {R"({"controversiality":0,"New":false})", false, "mark as unread", false},
        {R"({"body":"x"})", false, "", true},
        {R"({"controversiality":null,"new":null})", false, "", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.json);
        jsonmap::Element root;
        ASSERT_TRUE(jsonmap::Parse(QByteArray(c.json), root));
        modelComments::Data2 comment;
        ASSERT_TRUE(jsonmap::ReadRecord(root, comment));
        // The derived values come from setters that run during the read: controversiality 1 gives
        // true, and new true gives "mark as read". The second row also reaches its setter through
        // a key in another case.
        EXPECT_EQ(comment.IsControversial(), c.controversial);
        EXPECT_EQ(comment.MarkAsButtonText(), QString::fromLatin1(c.markAs));
        EXPECT_EQ(comment.MarkAsButtonText().isNull(), c.markAsNull);
    }
}

namespace {
// Reads one comment on the heap, because a QObject can be neither copied nor moved out of a
// function. Null means that the bytes did not parse or did not map.
std::unique_ptr<modelComments::Data2> Comment(const char *json)
{
    jsonmap::Element root;
    auto comment = std::make_unique<modelComments::Data2>();
    // The order matters: if Parse fails, the short circuit keeps ReadRecord from working on an
    // element that was not filled.
    if (!jsonmap::Parse(QByteArray(json), root) || !jsonmap::ReadRecord(root, *comment))
        return nullptr;
    return comment;
}

// Counts the signals that name one property, since the same signal reports changes of other
// properties too; its first argument is the name.
int Notified(const QSignalSpy &spy, const QString &name)
{
    return int(std::count_if(spy.begin(), spy.end(), [&](const QList<QVariant> &args) { return args.at(0).toString() == name; }));
}
} // namespace

// An empty awards list is made only when asked for; what a comment reads, dumps and notifies is as
// if each comment had read a list object of its own.
TEST(MappingRules, CommentAwardsListsAreEachCommentsOwn)
{
    const struct
    {
        const char *json;
        int size; // -1: no list
        const char *dump;
    } cases[] = {
        {R"({"all_awardings":[]})", 0, "[]"},
        {R"({"all_awardings":[ ]})", 0, "[]"},
        {R"({"all_awardings":null})", -1, "null"},
        {R"({"all_awardings":""})", -1, "null"},
        {R"({"body":"x"})", -1, "null"},
        {R"({"all_awardings":[{"count":2,"resized_icons":[{"url":"a"}]}]})", 1, R"([{"count":2,"url":"a"}])"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.json);
        const auto comment = Comment(c.json);
        ASSERT_TRUE(comment);
        // Dumped before the list is first asked for, so the output has to be right even while an
        // empty list has not been made yet.
        const QJsonValue dumped = modelComments::Data2::JsonMap().Dump(*comment).value("all_awardings");
        // QJsonDocument holds only an array or an object at the top, so a bare null is wrapped in
        // brackets and taken out again: null becomes [null], and element 0 is the null wanted.
        const QJsonValue expected = QJsonDocument::fromJson(QByteArray("[") + c.dump + "]").array().at(0);
        // For the row with one award only the count is compared, not the whole object.
        if (expected.isArray() && c.size == 1)
            EXPECT_EQ(dumped.toArray().at(0).toObject().value("count"), 2);
        else
            EXPECT_EQ(dumped, expected);
        const auto list = comment->all_awardings();
        EXPECT_EQ(list ? int(list->size()) : -1, c.size);
        // Compares the pointers, not the contents. A new list on a second call would lose whatever
        // the first caller added to its own.
        EXPECT_EQ(comment->all_awardings(), list) << "the same list object every time";
    }
    // An object in place of the list fails the read, and so does a number where an award record
    // belongs.
    EXPECT_FALSE(Comment(R"({"all_awardings":{}})"));
    EXPECT_FALSE(Comment(R"({"all_awardings":[1]})"));

    const char *empty = R"({"all_awardings":[]})";
    const auto a = Comment(empty), b = Comment(empty);
    ASSERT_TRUE(a && b);
    // Equal contents but different objects: sharing one empty list would let an award added to one
    // comment show up in the other.
    EXPECT_NE(a->all_awardings(), b->all_awardings());

    // Setting the list: another comment's list, a new one, none, or the comment's own.
    const struct
    {
        const char *name;
        bool askFirst; // the comment's list asked for before the set
        // A function rather than a value, because the last row needs the list of the very comment
        // that the loop has just made.
        std::function<std::shared_ptr<QList<AllAwardsModel>>(modelComments::Data2 &)> value;
        // Identity decides, not content: replacing one empty list by another notifies once, and
        // setting the same object does not notify.
        int notified;
    } sets[] = {
        {"another comment's empty list", false, [&](modelComments::Data2 &) { return b->all_awardings(); }, 1},
        {"another comment's empty list, own asked for", true, [&](modelComments::Data2 &) { return b->all_awardings(); }, 1},
        {"a new empty list", false, [](modelComments::Data2 &) { return std::make_shared<QList<AllAwardsModel>>(); }, 1},
        {"no list", false, [](modelComments::Data2 &) { return nullptr; }, 1},
        {"its own list", true, [](modelComments::Data2 &c) { return c.all_awardings(); }, 0},
    };
    for (const auto &set : sets) {
        SCOPED_TRACE(set.name);
        const auto comment = Comment(empty);
        // Makes the comment's own list exist before the set, so both states of the lazily made
        // list are covered.
        if (set.askFirst)
            comment->all_awardings();
        // Attached only now, so signals raised while reading the JSON are not counted. Asking for
        // the own list in the next step happens under the spy and must stay silent.
        QSignalSpy spy(comment.get(), &ViewModelBase::PropertyChanged);
        const auto value = set.value(*comment);
        comment->setAll_awardings(value);
        EXPECT_EQ(Notified(spy, "all_awardings"), set.notified);
        EXPECT_EQ(comment->all_awardings(), value);
        comment->setAll_awardings(value);
        EXPECT_EQ(Notified(spy, "all_awardings"), set.notified) << "the same list again changes nothing";
        // A list that is present but empty dumps as [], no list as null; a default QJsonValue is
        // null.
        EXPECT_EQ(modelComments::Data2::JsonMap().Dump(*comment).value("all_awardings"), value ? QJsonValue(QJsonArray()) : QJsonValue());
    }
}

TEST(MappingRules, BadBytesGiveNoneWithAReason)
{
    // Nothing at all, plain text, JSON cut off in the middle, and bytes that are not valid UTF-8.
    // The last one gets its length explicitly.
    for (const QByteArray &bytes : {QByteArray(""), QByteArray("Failed"), QByteArray(R"({"kind":"Listing","data":{)"),
                                   QByteArray("\xff\xfe{}", 4)}) {
        SCOPED_TRACE(bytes.toStdString());
        EXPECT_FALSE(RecordReaders::ReadListing(bytes));
        EXPECT_TRUE(RecordReaders::LastError().startsWith("not JSON"));
    }
    EXPECT_FALSE(RecordReaders::ReadListing(R"({"kind":"Listing","data":{"children":[{"data":{"score":null}}]}})"));
    // The path names the keys from the root down but leaves out list positions, so it does not say
    // which child failed.
    EXPECT_EQ(RecordReaders::LastError(), "cannot map key data.children.data.score");
    // Valid JSON of the wrong shape: this reader wants an array at the top.
    EXPECT_FALSE(RecordReaders::ReadMultiReddits(R"({"kind":"LabeledMulti"})"));
}

// The key lookup against the rule it stands for: a field whose key is the member's exactly (the
// first such field), else the first whose key differs from it in letter case only. Tables and keys
// from a few letters of both cases, of every length the lookup's hash reads differently (0 to 19),
// sharing heads and tails, duplicates included.
TEST(MappingRules, KeyLookupFollowsTheRuleForEveryKey)
{
    // A fixed seed repeats the same sequence, so a failing table number can be looked at again.
    std::mt19937 rng(35);
    const auto word = [&rng](bool capitals) {
        static const char lower[] = "ab_", mixed[] = "abAB_";
        // The upper bounds are the last indexes of the two alphabets: 4 for the five characters of
        // mixed, 2 for the three of lower. They have to change together with the strings.
        std::uniform_int_distribution<int> length(0, 19), letter(0, capitals ? 4 : 2);
        std::string w;
        for (int n = length(rng); n > 0; --n)
            w += (capitals ? mixed : lower)[letter(rng)];
        return w;
    };
    const auto folded = [](std::string w) {
        // The cast matters because tolower is undefined for negative values, which a plain char
        // can have.
        for (char &c : w)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        return w;
    };
    for (int table = 0; table < 300; ++table) {
        const bool capitalKeys = table % 2 == 1;
        // Sizes run from 1 to 40 and then start over, and odd tables hold capitals: table 0 has
        // one lower-case key, table 39 has forty mixed ones.
        std::vector<std::string> keys(size_t(1 + table % 40));
        for (auto &k : keys)
            k = word(capitalKeys);
        if (keys.size() > 2)
            keys.back() = keys.front(); // a key twice: the first field takes it
        // The views point into the strings of keys, so keys must neither change nor go away while
        // the index is in use.
        const jsonmap::KeyIndex index(std::vector<std::string_view>(keys.begin(), keys.end()));
        for (int probe = 0; probe < 200; ++probe) {
            // Every fourth probe takes a key from the table, so exact hits are certain to occur;
            // random words alone would seldom match the longer keys.
            const std::string key = probe % 4 == 0 ? keys[size_t(probe) % keys.size()] : word(probe % 2 == 1);
            jsonmap::KeyIndex::Hit want;
            // An exact match ends the search, while a case-only match is kept as long as nothing
            // better comes. For keys AB, ab, ab and the probe ab, position 0 is first noted as
            // inexact, then position 1 wins as exact and position 2 is not reached.
            for (size_t i = 0; i < keys.size() && !want.exact; ++i) {
                if (keys[i] == key)
                    want = {int(i), true};
                else if (want.index < 0 && folded(keys[i]) == folded(key))
                    want = {int(i), false};
            }
            const jsonmap::KeyIndex::Hit hit = index.Find(key);
            ASSERT_EQ(hit.index, want.index) << "key \"" << key << "\" in table " << table;
            ASSERT_EQ(hit.exact, want.exact) << "key \"" << key << "\" in table " << table;
        }
    }
}

namespace {
// A record whose fields' keys differ in letter case from some members' keys.
struct Mixed
{
    QString id, name, body, kind;
    static const jsonmap::RecordMap<Mixed> &JsonMap()
    {
        // The map is built once, on first use, and shared by all reads. The key "Name" is spelled
        // with a capital, so an object's "name" is the inexact match for this field, the reverse
        // of the other three.
        static const jsonmap::RecordMap<Mixed> map{
            jsonmap::Field<&Mixed::id>("id"),
            jsonmap::Field<&Mixed::name>("Name"),
            jsonmap::Field<&Mixed::body>("body"),
            jsonmap::Field<&Mixed::kind>("kind"),
        };
        return map;
    }
};
} // namespace

// The lookups are remembered per kind of object (told apart by the first key) and per place of a
// key: objects of more kinds than are remembered, in any order, with keys left out, added or in
// other cases part way, each read as the rule reads it (an exact key's last member, else the
// first member that differs in case only).
TEST(MappingRules, ObjectsOfManyKindsReadByTheRule)
{
    // Spellings that match a field exactly, ones that differ only in case, and two words that
    // match no field and must be skipped.
    const std::vector<std::string> pool = {"id", "ID", "Id", "name", "Name", "NAME", "body", "Body", "kind", "extra", "x"};
    std::mt19937 rng(3535);
    std::vector<std::vector<std::string>> kinds;
    for (int k = 0; k < 7; ++k) {
        std::vector<std::string> keys;
        // Gives kinds of 3 to 7 keys. They are drawn with repeats, so an object can hold the same
        // key twice.
        for (int n = 3 + k % 5; n > 0; --n)
            keys.push_back(pool[size_t(rng() % pool.size())]);
        kinds.push_back(keys);
    }
    const std::vector<std::string> fieldKeys = {"id", "Name", "body", "kind"};
    const auto fold = [](std::string w) {
        for (char &c : w)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        return w;
    };
    for (int round = 0; round < 3000; ++round) {
        std::vector<std::string> keys = kinds[rng() % kinds.size()];
        // A kind has at least three keys, so the remainder is never taken by zero and the object
        // keeps at least two after the removal.
        if (round % 5 == 1)
            keys.erase(keys.begin() + long(rng() % keys.size()));
        else if (round % 5 == 2)
            keys.insert(keys.begin() + long(rng() % (keys.size() + 1)), pool[rng() % pool.size()]);
        QByteArray json = "{";
        // The value is the member's position, so the text read back tells which member won: v0 for
        // the first, v1 for the second.
        for (size_t i = 0; i < keys.size(); ++i)
            json += QByteArray(i ? "," : "") + "\"" + keys[i].c_str() + "\":\"v" + QByteArray::number(qulonglong(i)) + "\"";
        json += "}";
        std::vector<QString> want(fieldKeys.size());
        for (size_t f = 0; f < fieldKeys.size(); ++f) {
            // Among exact keys the last member wins, among inexact ones the first. For ID, id, Id,
            // id the field id notes 0 as inexact, then 1 and finally 3 as exact, and expects v3.
            int exact = -1, folded = -1;
            for (size_t i = 0; i < keys.size(); ++i) {
                if (keys[i] == fieldKeys[f])
                    exact = int(i);
                else if (folded < 0 && fold(keys[i]) == fold(fieldKeys[f]))
                    folded = int(i);
            }
            const int member = exact >= 0 ? exact : folded;
            if (member >= 0)
                want[f] = QStringLiteral("v%1").arg(member);
        }
        const auto read = Map<Mixed>(json.constData());
        ASSERT_TRUE(read) << json.constData();
        const std::vector<QString> got = {read->id, read->name, read->body, read->kind};
        for (size_t f = 0; f < fieldKeys.size(); ++f) {
            ASSERT_EQ(got[f], want[f]) << fieldKeys[f] << " of " << json.constData();
            // A field without a matching member must stay null, and the comparison above would
            // accept an empty string for it.
            ASSERT_EQ(got[f].isNull(), want[f].isNull()) << fieldKeys[f] << " of " << json.constData();
        }
    }
}

TEST(MappingRules, RepeatedTextAcrossRecords)
{
    const QString longText = QString(40, u'x');
    // Repeats sit next to each other and further apart, among them a text of forty characters, an
    // empty one and a null. The two accented entries are a trap: the first is the bytes C3 A9, and
    // the second decodes to two characters with just those code values, so mixing up bytes and
    // characters would confuse them.
    const std::vector<QString> titles = {"a", "a", "b", "a", QString::fromUtf8("\xc3\xa9"), QString::fromUtf8("\xc3\x83\xc2\xa9"),
                                         QString::fromUtf8("\xc3\xa9"), longText, longText, "", "a", QString(), "5", "a"};
    QByteArray json = R"({"kind":"Listing","data":{"children":[)";
    for (size_t i = 0; i < titles.size(); ++i) {
        if (i)
            json += ',';
        QByteArray value = titles[i].isNull() ? "null" : "\"" + titles[i].toUtf8() + "\"";
        // Sent without quotes, so a number turned into text is mixed in with real strings.
        if (titles[i] == "5")
            value = "5";
        json += R"({"kind":"t3","data":{"title":)" + value + "}}";
    }
    json += "]}}";
    auto listing = RecordReaders::ReadListing(json);
    ASSERT_TRUE(listing);
    const auto &children = *listing->data->children;
    ASSERT_EQ(children.size(), qsizetype(titles.size()));
    for (size_t i = 0; i < titles.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(children[qsizetype(i)].data->title, titles[i]);
        // The empty and the null title compare equal, so this is the check that tells them apart.
        EXPECT_EQ(children[qsizetype(i)].data->title.isNull(), titles[i].isNull());
        EXPECT_EQ(children[qsizetype(i)].kind, "t3");
    }
    // Equal titles may share storage, but changing one record's text must leave the next record's
    // alone.
    children[0].data->title.append(u'!');
    EXPECT_EQ(children[1].data->title, "a");
}

// Texts are widened sixteen bytes at a time: a character past ASCII anywhere in a block or in the
// tail, escaped or not, must still decode as UTF-8.
TEST(MappingRules, TextOfEveryLengthAndPlaceOfAWideCharacter)
{
    // Forty characters cover two full blocks of sixteen and a tail. Counted from the start of the
    // text, a two-byte character at position 15 straddles the first block's end, and one at
    // position 16 opens the second block. A wide of -1 leaves the text plain ASCII.
    for (int length = 1; length <= 40; ++length) {
        for (int wide = -1; wide < length; ++wide) {
            // A two-byte character, a three-byte one, and an escape that is itself pure ASCII in
            // the input.
            for (const char *character : {"\xc3\xa9", "\xe2\x82\xac", "\\u00e9"}) {
                SCOPED_TRACE(testing::Message() << length << " " << wide << " " << character);
                QByteArray raw;
                QString expected;
                for (int i = 0; i < length; ++i) {
                    if (i == wide) {
                        raw += character;
                        expected += character[0] == '\\' ? QString(u'\u00e9') : QString::fromUtf8(character);
                    } else {
                        raw += char('a' + i % 26);
                        expected += QLatin1Char(char('a' + i % 26));
                    }
                }
                const auto post = Map<Post>(("{\"title\":\"" + raw + "\"}").constData());
                ASSERT_TRUE(post);
                EXPECT_EQ(post->title, expected);
            }
        }
    }
}

namespace {
// A comment page with `top` top-level comments, each with two levels of replies; `broken` maps an
// index of a top-level comment to a key whose value is made null (a read failure).
QByteArray CommentPage(int top, const std::map<int, std::string> &broken = {})
{
    auto comment = [](const std::string &id, int n, const std::string &replies, const std::string &nullKey) {
        // The values are derived from n so that comments differ and a mix-up would show in the
        // dump: n = 0 gives a score of -10, n = 99 gives -8.
        std::string score = nullKey == "score" ? "null" : std::to_string(n % 97 - 10);
        std::string ups = nullKey == "ups" ? "null" : std::to_string(n % 89);
        return R"({"kind":"t1","data":{"id":")" + id + R"(","name":"t1_)" + id + R"(","author":"user_)" + std::to_string(n % 7)
               + R"(","body":"text )" + std::to_string(n) + R"( &amp; more","score":)" + score + R"(,"ups":)" + ups
               + R"(,"controversiality":)" + std::to_string(n % 2) + R"(,"new":)" + (n % 3 ? "true" : "false")
               + R"(,"edited":)" + (n % 5 ? "false" : "1703085555.0")
               + R"(,"all_awardings":[{"count":1,"resized_icons":[{"url":"a"},{"url":"b"}]}],"replies":)" + replies + "}}";
    };
    auto listing = [](const std::string &children) { return R"({"kind":"Listing","data":{"children":[)" + children + "]}}"; };
    std::string children;
    for (int i = 0; i < top; ++i) {
        const std::string id = "c" + std::to_string(i);
        // Built from the inside out, since a parent's text contains that of its replies. The
        // numbers i * 3 to i * 3 + 2 keep the three levels distinct, and the leaf's empty string
        // stands for no replies.
        const std::string leaf = comment(id + "_1_1", i * 3 + 2, "\"\"", "");
        const std::string middle = comment(id + "_1", i * 3 + 1, listing(leaf), "");
        const auto it = broken.find(i);
        children += (i ? "," : "") + comment(id, i * 3, listing(middle), it == broken.end() ? "" : it->second);
    }
    const std::string post = R"({"kind":"t3","data":{"id":"p","title":"t","score":1}})";
    // Same layout as a real comment page: the post's listing first, then the comments.
    return QByteArray::fromStdString("[" + listing(post) + "," + listing(children) + "]");
}

// Walks the tree depth first, adding up the comments and gathering the threads that own them. A
// null listing or child list ends that branch.
void CollectThreads(const std::shared_ptr<modelComments::Data> &data, QSet<QThread *> &threads, int &count)
{
    if (!data || !data->children)
        return;
    for (const auto &child : *data->children) {
        ++count;
        threads.insert(child.data->thread());
        if (child.data->replies())
            CollectThreads(child.data->replies()->data, threads, count);
    }
}

// The test pages are small: they share out whatever their size while the guard lives.
struct MapThreadsGuard
{
    // Members are initialised before the constructor body runs, so both settings are saved before
    // the size limit is changed.
    int saved = jsonmap::MapThreads();
    qsizetype savedMinBytes = jsonmap::ParallelMinBytes();
    MapThreadsGuard() { jsonmap::SetParallelMinBytes(0); }
    ~MapThreadsGuard()
    {
        // Restoring in the destructor also covers a failed ASSERT, which leaves the test early and
        // would otherwise pass the altered settings on to later tests.
        jsonmap::SetMapThreads(saved);
        jsonmap::SetParallelMinBytes(savedMinBytes);
    }
};
} // namespace

TEST(MappingRules, LongListsMapAlikeOnSeveralThreads)
{
    MapThreadsGuard guard;
    const QByteArray bytes = CommentPage(100);
    jsonmap::SetMapThreads(1);
    // The page read with a single mapping thread is the reference for the comparison below.
    const auto serial = RecordReaders::ReadCommentPage(bytes);
    ASSERT_TRUE(serial) << RecordReaders::LastError().toStdString();
    jsonmap::SetMapThreads(4);
    for (bool onPool : {false, true}) {
        SCOPED_TRACE(onPool ? "called on a pool thread" : "called on the main thread");
        auto run = [&bytes] {
            auto page = RecordReaders::ReadCommentPage(bytes);
            QSet<QThread *> threads;
            int count = 0;
            if (page)
                CollectThreads(page->at(1).data, threads, count);
            return std::make_tuple(page, threads, count, QThread::currentThread());
        };
        // result() waits for the pool task, so both calls have finished when the checks start.
        const auto [page, threads, count, caller] = onPool ? QtConcurrent::run(run).result() : run();
        ASSERT_TRUE(page);
        // Comparing the dumps covers the whole tree; comparing the records' pointers would only
        // compare addresses.
        EXPECT_EQ(jsonmap::ToJson(*page), jsonmap::ToJson(*serial));
        // 100 top-level comments with two nested replies each.
        EXPECT_EQ(count, 300);
        // Every bindable record belongs to the application's thread, whichever thread built it.
        EXPECT_EQ(threads, QSet<QThread *>{qApp->thread()});
    }
}

TEST(MappingRules, LongListsReportTheFirstFailureInOrder)
{
    MapThreadsGuard guard;
    // Item 70 fails on "ups", item 30 on "score": a run in order stops at 30 and names "score".
    const QByteArray bytes = CommentPage(100, {{70, "ups"}, {30, "score"}});
    for (int threads : {1, 4}) {
        SCOPED_TRACE(threads);
        jsonmap::SetMapThreads(threads);
        // Which worker meets its failure first can vary between runs, so one pass could hide a
        // wrong order.
        for (int round = 0; round < 20; ++round) {
            ASSERT_FALSE(RecordReaders::ReadCommentPage(bytes));
            ASSERT_EQ(RecordReaders::LastError(), "cannot map key data.children.data.score");
        }
    }
    // The thread's reader keeps working after a failed shared list.
    EXPECT_TRUE(RecordReaders::ReadCommentPage(CommentPage(20)));
}

TEST(MappingRules, SmallRepliesMapOnTheCallingThread)
{
    MapThreadsGuard guard;
    jsonmap::SetMapThreads(4);
    const QByteArray bytes = CommentPage(100);
    jsonmap::Element root;
    // SharesOut is given only an item count, so the size it weighs is that of the bytes parsed
    // here; Parse has to come before the calls.
    ASSERT_TRUE(jsonmap::Parse(bytes, root));
    EXPECT_TRUE(jsonmap::SharesOut(100));
    // The limit is inclusive: one byte above the reply's size keeps the work on the calling
    // thread, while a limit equal to it allows sharing again.
    jsonmap::SetParallelMinBytes(bytes.size() + 1);
    EXPECT_FALSE(jsonmap::SharesOut(100));
    jsonmap::SetParallelMinBytes(bytes.size());
    EXPECT_TRUE(jsonmap::SharesOut(100));
    // Too few items are not shared even though the reply is large enough; both conditions have to
    // hold.
    EXPECT_FALSE(jsonmap::SharesOut(jsonmap::ParallelMinItems - 1));
}

TEST(MappingRules, IdsPastThirtyTwoBits)
{
    const struct
    {
        const char *value;
        // An empty optional means that the whole read must fail, not that the field stays unset.
        // The largest value shows that integers do not pass through a double, which would round
        // 9223372036854775807 up by one and out of range. A whole number written as .0 is
        // accepted, a fraction is not.
        std::optional<qint64> expected; // none: the reply does not map
    } cases[] = {
        {"6577314447", 6577314447},
        {"6577314447.0", 6577314447},
        {"9223372036854775807", std::numeric_limits<qint64>::max()},
        {"-9223372036854775808", std::numeric_limits<qint64>::min()},
        {"9223372036854775808", std::nullopt},
        {"9.3e18", std::nullopt},
        {"6577314447.5", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        const auto inbox = RecordReaders::ReadMessages(QByteArray(R"({"kind":"Listing","data":{"children":[{"kind":"t4","data":{"first_message":)")
                                                       + c.value + "}}]}}");
        ASSERT_EQ(inbox.has_value(), c.expected.has_value());
        if (inbox)
            EXPECT_EQ(inbox->data->children->at(0).data->first_message, c.expected);
    }
}
