/*
 * Follows a comment page from the request to the rows shown. Load asks the test service for the
 * page, ReadCommentPage turns JSON into records, and Flatten walks the nested replies into one
 * list with depths. Apply has to run on that list before its comments are compared as Row values.
 * Some tests go through Load and also count requests; others build small JSON pages by hand and
 * start at the reader, which makes odd nesting and missing parts easy to write.
 */
#include "core/service/GetComments.h"
#include "core/models/RecordReaders.h"
#include "core/service/RedditAPICalls.h"
#include "ServiceFixture.h"

#include <QRegularExpression>

namespace {
using fakeservice::Fault;

// A plain copy of the fields under test, so that a whole page can be compared with one == on a
// vector, order included.
struct Row {
    std::string name;
    int depth;
    bool op, commenter, gilded;
    int vote; // 1 up, -1 down, 0 none
    std::string body;
    bool operator==(const Row &) const = default;
};

// googletest finds this overload through the namespace of Row and uses it in failure messages. The
// first row of the fixture page prints as: t1_c1 d0 op gilded v1 'top [link]'.
void PrintTo(const Row &r, std::ostream *os)
{
    *os << r.name << " d" << r.depth << (r.op ? " op" : "") << (r.commenter ? " me" : "") << (r.gilded ? " gilded" : "") << " v"
        << r.vote << " '" << r.body << "'";
}

std::vector<Row> Rows(const GetComments::Rows &rows)
{
    std::vector<Row> out;
    for (const auto &d : rows) {
        // A flag without a value counts as false, so a comment whose "likes" is null gives 0.
        const int vote = d->upvoted().value_or(false) ? 1 : d->downvoted().value_or(false) ? -1 : 0;
        out.push_back({d->name().toStdString(), d->commentDepth(), d->isOP(), d->isCommenter(), d->isGilded(), vote,
                       d->body().toStdString()});
    }
    return out;
}

// Reads the comments as they are at the time of the call, which is why Parse runs Apply before it
// hands the list back.
std::vector<Row> Rows(const GetComments::Flat &flat)
{
    GetComments::Rows rows;
    for (const auto &p : flat.rows)
        rows.append(p.comment);
    return Rows(rows);
}

// The leading slash makes field 0 of the split empty, so the article is field 4. A permalink
// without that slash would give the slug instead.
std::shared_ptr<SubRedditPost> Post(const QString &permalink)
{
    auto post = std::make_shared<SubRedditPost>();
    post->setPermalink(permalink);
    post->setArticle(permalink.section(QLatin1Char('/'), 4, 4)); // "/r/pics/comments/cm1/slug/": cm1
    // Set by hand so that FailuresGiveNone can tell whether a failed load touches the flag.
    post->setLoadingComments(true);
    return post;
}

// Every argument is pasted into the JSON as it stands, without escaping. The default for replies
// is therefore the two quote characters of an empty JSON string, while a nested Listing goes in as
// an object.
std::string Comment(const std::string &id, const std::string &parent, const std::string &author, const std::string &replies = "\"\"")
{
    return R"({"kind":"t1","data":{"id":")" + id + R"(","name":"t1_)" + id + R"(","parent_id":")" + parent + R"(","author":")" + author
        + R"(","body":"b","likes":null,"gilded":0,"replies":)" + replies + "}}";
}
// The caller puts the commas between children; an empty text gives an empty array, which is
// different from a listing that has no "children" at all.
std::string Listing(const std::string &children)
{
    return R"({"kind":"Listing","data":{"children":[)" + children + "]}}";
}

// Starts at the reader and leaves the service out. A page that cannot be read is recorded as a
// failure and gives an empty list; ASSERT_TRUE cannot be used here because it returns without a
// value.
GetComments::Flat Parse(const std::string &json, std::optional<QString> account = std::nullopt)
{
    const auto page = RecordReaders::ReadCommentPage(QByteArray::fromStdString(json));
    EXPECT_TRUE(page) << RecordReaders::LastError().toStdString();
    if (!page)
        return {};
    GetComments::Flat flat = GetComments::Flatten(*page, account);
    GetComments::Apply(flat);
    return flat;
}

class GetCommentsTest : public ServiceTest
{
};
} // namespace

// The fixture page: nested replies, "more" at both levels, OP at depth, "[deleted]", three votes,
// "[]" and "[ ]" bodies (the client itself writes "[ ]" as "[LINK]"); signed in as "someone" and signed out.
TEST_F(GetCommentsTest, LoadFlattensThePageSignedInAndOut)
{
    // The signed-in round leaves its account name behind, so the second round has to reset it
    // before it loads.
    for (const bool signedIn : {true, false}) {
        SCOPED_TRACE(signedIn);
        // Without this the second round would still count the first round's request and the
        // expected 1 would be 2.
        service->ClearRequests();
        if (signedIn)
            SignIn();
        else
            Session::AccountName.reset();
        auto post = Post(QStringLiteral("/r/pics/comments/cm1/slug/"));
        const auto flat = testsupport::Run(GetComments::Load(post, QStringLiteral("confidence")));
        ASSERT_TRUE(flat);
        ASSERT_TRUE(flat->complete);
        // The "more" entries give no row. The upper-case [LINK] of t1_c2 was written before the
        // JSON was parsed; the lower-case [link] of t1_c1 comes from the walk, because the display
        // fixes leave "[]" alone. Only the commenter flag of t1_c2 depends on who is signed in.
        const std::vector<Row> expected = {
            {"t1_c1", 0, true, false, true, 1, "top [link]"},   {"t1_c2", 1, false, signedIn, false, -1, "[LINK] reply"},
            {"t1_c3", 2, true, false, false, 0, "deep"},        {"t1_c4", 1, false, false, false, 0, "[deleted]"},
            {"t1_c5", 0, false, false, false, 0, "later"},
        };
        EXPECT_EQ(Rows(GetComments::Apply(*flat)), expected);
        const auto requests = service->Requests();
        ASSERT_EQ(requests.size(), 1u);
        // Signed in, the permalink is asked for as it is; signed out, ".json" is added to the
        // path, ahead of the query.
        EXPECT_EQ(requests[0].target, signedIn ? "/r/pics/comments/cm1/slug/?Limit=200&sort=confidence"
                                               : "/r/pics/comments/cm1/slug/.json?Limit=200&sort=confidence");
    }
}

// The service's own context form: the first row's parent is not in the reply, so it starts at 0.
TEST_F(GetCommentsTest, ContextPageAndSortOrder)
{
    auto post = Post(QStringLiteral("/r/pics/comments/cm1/slug/"));
    const auto newest = testsupport::Run(GetComments::Load(post, QStringLiteral("new")));
    ASSERT_TRUE(newest && !newest->rows.isEmpty());
    // Sorted by "confidence" the same page starts with t1_c1, so this shows that the sort argument
    // reaches the service.
    EXPECT_EQ(newest->rows.first().comment->name(), QStringLiteral("t1_c5"));

    // Read without the client's display fixes: the walk itself writes "[ ]" as "[link]".
    const auto page = testsupport::Run(RedditAPICalls::GetBytesAsync(QStringLiteral("/r/pics/comments/cm1/slug/c3/.json?context=1")));
    ASSERT_TRUE(page);
    const auto records = RecordReaders::ReadCommentPage(*page);
    ASSERT_TRUE(records);
    const auto parsed = GetComments::Flatten(*records, std::nullopt);
    GetComments::Apply(parsed);
    // On the whole page these two comments stand at depths 1 and 2. Here t1_c2 starts at 0 and
    // t1_c3 follows at 1, because depth is counted from the parents present.
    const std::vector<Row> expected = {{"t1_c2", 0, false, false, false, -1, "[link] reply"}, {"t1_c3", 1, true, false, false, 0, "deep"}};
    EXPECT_EQ(Rows(parsed), expected);
}

TEST_F(GetCommentsTest, WalkEdges)
{
    // The post's author is "[deleted]": nobody is OP; a top-level "more" does not change the OP.
    auto flat = Parse("[" + Listing(R"({"kind":"t3","data":{"author":"[deleted]"}})") + ","
                      + Listing(Comment("a", "t3_p", "[deleted]") + R"(,{"kind":"more","data":{"count":1}},)" + Comment("b", "t3_p", "x"))
                      + "]");
    // Comment "a" has the same author text as the post, so comparing names alone would mark it as
    // OP. "[deleted]" has to be left out of that comparison.
    EXPECT_TRUE(flat.complete);
    EXPECT_EQ(Rows(flat), (std::vector<Row>{{"t1_a", 0, false, false, false, 0, "b"}, {"t1_b", 0, false, false, false, 0, "b"}}));

    flat = Parse("[" + Listing(R"({"kind":"t3","data":{"author":"op"}})") + ","
                 + Listing(Comment("a", "t3_p", "x") + R"(,{"kind":"more","data":{"count":1}},)" + Comment("b", "t3_p", "op")) + "]");
    // Comment "b" is row 1, not row 2, as the "more" entry between the two takes no place in the
    // list.
    EXPECT_TRUE(flat.rows.at(1).comment->isOP());

    // A reply listing without children stops the walk; the rows before it stay.
    flat = Parse("[" + Listing(R"({"kind":"t3","data":{"author":"op"}})") + ","
                 + Listing(Comment("a", "t3_p", "x") + "," + Comment("b", "t3_p", "y", R"({"kind":"Listing","data":{}})") + ","
                           + Comment("c", "t3_p", "z"))
                 + "]");
    // Comment "b" is placed before its replies are walked, so it stays with "a" and makes two
    // rows. The walk ends there and "c" is never reached; complete is what tells the caller that
    // rows are lacking.
    EXPECT_FALSE(flat.complete);
    EXPECT_EQ(flat.rows.size(), 2);

    // No comments: no rows, complete.
    flat = Parse("[" + Listing(R"({"kind":"t3","data":{"author":"op"}})") + "," + Listing("") + "]");
    // An empty "children" array is a valid page, so the row count alone cannot tell a post without
    // comments from a walk that stopped.
    EXPECT_TRUE(flat.complete);
    EXPECT_TRUE(flat.rows.isEmpty());
}

// A comment's depth is one more than that of the comment its parent_id names, as first placed; a
// parent not placed (the post, one not sent) gives 0, whatever the nesting.
TEST_F(GetCommentsTest, DepthsFollowTheParentsName)
{
    // "c" is nested under "b" but names "a" as its parent, and "h" names a comment that is not on
    // the page. Both would get depth 2 if nesting decided.
    const std::string b = Comment("b", "t1_a", "x", Listing(Comment("c", "t1_a", "x") + "," + Comment("h", "t1_zz", "x")));
    const std::string page = "[" + Listing(R"({"kind":"t3","data":{"author":"op"}})") + ","
                             + Listing(Comment("a", "t3_p", "x", Listing(b)) + "," + Comment("d", "t1_b", "x") + ","
                                       + Comment("a", "t1_b", "x", Listing(Comment("e", "t1_a", "x"))) + "," + Comment("f", "t1_a", "x"))
                             + "]";
    const auto flat = Parse(page);
    EXPECT_TRUE(flat.complete);
    // All bodies and most other fields are alike on this page, so only names and depths are
    // compared.
    std::vector<std::pair<std::string, int>> depths;
    for (const Row &row : Rows(flat))
        depths.push_back({row.name, row.depth});
    // The walk goes depth first: a, b, c, h, then d, the second "a", e and f. "d" names "b" at
    // depth 1 and gets 2. The second "a" is placed at 2 but does not replace the first in the
    // lookup, so "e", nested inside it, gets 0 + 1 = 1 and not 3.
    EXPECT_EQ(depths, (std::vector<std::pair<std::string, int>>{
                          {"t1_a", 0}, {"t1_b", 1}, {"t1_c", 1}, {"t1_h", 0}, {"t1_d", 2}, {"t1_a", 2}, {"t1_e", 1}, {"t1_f", 1}}));
}

TEST_F(GetCommentsTest, FailuresGiveNone)
{
    struct Case {
        const char *name;
        int status;
        std::string body;
        size_t requests;
    };
    // The marker decides whether asking again makes sense. A reply that has it is final even when
    // it cannot be read, so one request is made; a 200 without it is asked for again until
    // MaxRequests. A 404 is not repeated.
    const Case cases[] = {
        {"marker, not an array", 200, R"({"kind": "Listing", "data": {"children": []}})", 1},
        {"no marker: asked again up to the bound", 200, R"({"kind":"t3"})", GetComments::MaxRequests},
        {"unreadable", 200, R"([{"kind": "Listing", "data": {"children": 5}}])", 1},
        {"404", 404, "", 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        service->ClearFaults();
        service->ClearRequests();
        service->AddFault(Reply("/r/pics/comments/cm1/slug/.json", c.status, c.body));
        auto post = Post(QStringLiteral("/r/pics/comments/cm1/slug/"));
        EXPECT_FALSE(testsupport::Run(GetComments::Load(post, QStringLiteral("top"))));
        EXPECT_EQ(service->Requests().size(), c.requests);
        // A failed load leaves the post's loading flag as it was.
        EXPECT_TRUE(post->loadingComments());
    }
}

TEST_F(GetCommentsTest, AnyWhiteSpaceMarksAListingAndExpiredRefreshesFirst)
{
    // The fixture page as the service may format it: pretty-printed, or with tabs and returns.
    const auto page = testsupport::Run(RedditAPICalls::GetBytesAsync(QStringLiteral("/r/pics/comments/cm1/slug/.json")));
    ASSERT_TRUE(page);
    // Formatted as a pretty-printer writes it ("kind" stays each object's first member).
    const QString text = QString::fromUtf8(*page);
    // The white space around the name and the colon belongs to the match, so the replacement fixes
    // the whole spacing whatever the fixture page used.
    static const QRegularExpression marker(QStringLiteral(R"(\{\s*"kind"\s*:\s*)"));
    // If nothing matched, both replacements below would change nothing and the loop would only
    // test the page as it came.
    ASSERT_TRUE(text.contains(marker));
    // replace() changes the string it is called on, so each form starts from its own copy of the
    // text.
    const QByteArray pretty = QString(text).replace(marker, QStringLiteral("{\n    \"kind\": ")).toUtf8();
    const QByteArray tabbed = QString(text).replace(marker, QStringLiteral("{\t\r\n\"kind\" \t:\n")).toUtf8();
    for (const QByteArray &body : {pretty, tabbed}) {
        SCOPED_TRACE(body.left(40).toStdString());
        EXPECT_TRUE(GetComments::HasListingMarker(body));
        service->ClearFaults();
        service->ClearRequests();
        service->AddFault(Reply("/r/pics/comments/cm1/slug/.json", 200, body.toStdString()));
        const auto flat = testsupport::Run(GetComments::Load(Post(QStringLiteral("/r/pics/comments/cm1/slug/")), QStringLiteral("top")));
        ASSERT_TRUE(flat);
        // The marker check alone could pass on a body the reader then refuses; five rows show that
        // the reformatted page was also read whole.
        EXPECT_EQ(flat->rows.size(), 5);
        EXPECT_EQ(service->Requests().size(), 1u);
    }
    // Near misses: the colon is missing, a bracket stands where the brace belongs, and "Listing"
    // is the value of another member.
    for (const char *notListing : {R"({"kind" "Listing"})", R"(["kind": "Listing"])", R"({"kind": "t3", "x": "Listing"})"})
        EXPECT_FALSE(GetComments::HasListingMarker(notListing)) << notListing;

    // "Expired": one refresh, then the page again; a refresh that fails ends the load at once.
    const struct {
        // A tokenStatus of 0 adds no fault, so the service answers the refresh itself.
        const char *name;
        int tokenStatus;
        bool loaded;
        size_t pageRequests;
    } cases[] = {{"refreshed", 0, true, 2}, {"refresh refused", 500, false, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        service->ClearFaults();
        service->ClearRequests();
        SignIn();
        // The path has no ".json" because the session is signed in here.
        fakeservice::Fault expired = Reply("/r/pics/comments/cm1/slug/", 200, "Expired");
        // Only the first page request gets "Expired"; the second one reaches the fixture page and
        // can load.
        expired.times = 1;
        service->AddFault(expired);
        if (c.tokenStatus)
            service->AddFault(Reply("/api/v1/access_token", c.tokenStatus));
        const auto flat = testsupport::Run(GetComments::Load(Post(QStringLiteral("/r/pics/comments/cm1/slug/")), QStringLiteral("top")));
        EXPECT_EQ(flat.has_value(), c.loaded);
        EXPECT_EQ(service->Requests("/r/pics/comments/cm1/slug/").size(), c.pageRequests);
        // One refresh is made in both cases, so a refused one is not tried again.
        EXPECT_EQ(service->Requests("/api/v1/access_token").size(), 1u);
    }
}

TEST(GetCommentsPaths, PermalinksBecomePlainPaths)
{
    // The entity is not decoded. Its "&", "#" and ";" are percent-encoded one by one, giving %26,
    // %23 and %3B; a bare "#" would start a fragment and cut the path short.
    EXPECT_EQ(GetComments::PagePath(QStringLiteral("/r/a/comments/x/it&#39;s_here/")), QStringLiteral("/r/a/comments/x/it%26%2339%3Bs_here/"));
    // A bare "?" would start the query in the middle of the slug.
    EXPECT_EQ(GetComments::PagePath(QStringLiteral("/r/a/comments/x/why?/")), QStringLiteral("/r/a/comments/x/why%3F/"));
    // None of these gives a path: no leading slash, two leading slashes (which a URL reads as a
    // host), ".." segments that climb out of the post, and a full URL.
    for (const char *bad : {"r/a/comments/x", "//evil.example/r/a", "/r/a/../../api/x", "https://evil.example/r/a/comments/x/"})
        EXPECT_FALSE(GetComments::PagePath(QString::fromLatin1(bad))) << bad;
    // These texts break off right after the marker, so the check works on the bytes and does not
    // need complete JSON.
    for (const char *marked : {R"([{"kind": "Listing")", R"([{"kind":"Listing")", "[{\"kind\":\n\t\"Listing\""})
        EXPECT_TRUE(GetComments::HasListingMarker(marked)) << marked;
    for (const char *unmarked : {R"({"kind": "t3"} "Listing")", R"({"kind": "Listings)", "Failed"})
        EXPECT_FALSE(GetComments::HasListingMarker(unmarked)) << unmarked;
}

// ReadPage keeps the rows of the asked post (its link id with every "t3_" taken out) and writes empty
// links wherever they stand in a body, after other brackets too.
TEST_F(GetCommentsTest, ReadPageKeepsThePostsRowsAndMendsEmptyLinks)
{
    const struct {
        const char *link;
        const char *body;
        bool kept;
        const char *shown;
    } rows[] = {
        {"t3_abc", "[x](y) and [] too", true, "[x](y) and [link] too"},
        {"t3_abc", "[[ ]", true, "[[link]"},
        {"t3_abc", "[a] [b]", true, "[a] [b]"},
        // Seen in the text as read: escapes decoded, characters past ASCII around it, near misses.
        {"t3_abc", "[ ] first", true, "[link] first"},
        {"t3_abc", "[  ] [x ] [ x] [\\u005b]", true, "[  ] [x ] [ x] [[link]"},
        {"t3_abc", "[\\u005d and [ \\u005d", true, "[link] and [link]"},
        {"t3_abc", "\xc3\xa9[]\xc3\xa9 \\\"[ ]\\\"", true, "\xc3\xa9[link]\xc3\xa9 \"[link]\""},
        {"t3_abc", "ends [", true, "ends ["},
        {"t3_abc", "ends [ ", true, "ends [ "},
        {"abc", "no prefix", true, "no prefix"},
        {"t3_abt3_c", "every t3_ goes", true, "every t3_ goes"},
        {"t3_abcd", "longer", false, ""},
        {"t3_ab", "shorter", false, ""},
        {"t3_t3_", "none left", false, ""},
        {"", "empty", false, ""},
    };
    std::string children;
    int n = 0;
    for (const auto &r : rows) {
        if (!children.empty())
            children += ',';
        // The number goes up for dropped rows too, which keeps every comment's name unique.
        const std::string id = "c" + std::to_string(n++);
        children += R"({"kind":"t1","data":{"id":")" + id + R"(","name":"t1_)" + id + R"(","parent_id":"t3_abc","link_id":")"
            + r.link + R"(","author":"a","body":")" + r.body + R"(","replies":""}})";
    }
    // The article is passed without "t3_", as a link id looks once its marks are taken out. The
    // first listing may be empty because no post record is needed for this.
    const auto flat = GetComments::ReadPage(QByteArray::fromStdString("[" + Listing("") + "," + Listing(children) + "]"),
                                            std::nullopt, QStringLiteral("abc"));
    ASSERT_TRUE(flat);
    std::vector<std::string> expected, shown;
    for (const auto &r : rows)
        if (r.kept)
            expected.push_back(r.shown);
    for (const auto &row : GetComments::Apply(*flat))
        shown.push_back(row->body().toStdString());
    EXPECT_EQ(shown, expected);

    // A body set after the read is looked at afresh.
    auto page = RecordReaders::ReadCommentPage(QByteArray::fromStdString("[" + Listing("") + "," + Listing(children) + "]"));
    ASSERT_TRUE(page);
    // This is a reference into the page, so the bodies set below are what Flatten sees afterwards.
    const auto &read = *page->at(1).data->children;
    // Row 0 loses its empty link and row 2 gains one, so a result remembered from reading would be
    // wrong in both directions.
    read.at(0).data->setBody(QStringLiteral("none now"));
    read.at(2).data->setBody(QStringLiteral("now [ ]")); // read as "[a] [b]"
    // Flatten is given no article, so rows of other posts are not dropped as ReadPage drops them.
    const GetComments::Rows again = GetComments::Apply(GetComments::Flatten(*page, std::nullopt));
    ASSERT_GE(again.size(), 3);
    EXPECT_EQ(again.at(0)->body(), "none now");
    EXPECT_EQ(again.at(2)->body(), "now [link]");

    // An article holding "t3_" itself: "t3_" before it does not read it (that "t3_" goes too).
    const std::string odd = R"({"kind":"t1","data":{"id":"o1","name":"t1_o1","parent_id":"t3_x","link_id":"t3_at3_b","body":"no"}},)"
                            R"({"kind":"t1","data":{"id":"o2","name":"t1_o2","parent_id":"t3_x","link_id":"at3t3__b","body":"yes"}})";
    // "t3_at3_b" becomes "ab" and is dropped. "at3t3__b" loses the one "t3_" it holds and becomes
    // "at3_b", which matches; the mark that forms when the ends join is not taken out again.
    const auto oddFlat = GetComments::ReadPage(QByteArray::fromStdString("[" + Listing("") + "," + Listing(odd) + "]"), std::nullopt,
                                               QStringLiteral("at3_b"));
    ASSERT_TRUE(oddFlat);
    ASSERT_EQ(oddFlat->rows.size(), 1);
    EXPECT_EQ(oddFlat->rows.at(0).comment->body(), "yes");
}
