/*
 * Checks how a parsed listing turns into the posts that the views show, along with the entity
 * decoder and the marking of posts already viewed. A JSON fixture is read into records, Build
 * derives a collection of posts from them under the settings in a PostBuildState, and the tests
 * look posts up by article id to compare kind, links and flags. Build also writes into the listing
 * it is given, so a test that builds repeatedly reads the fixture again for each build.
 */
#include "core/models/PostCollectionBuilder.h"
#include "core/models/RecordReaders.h"
#include "core/text/HtmlEntities.h"
#include "TestSupport.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <gtest/gtest.h>

namespace {
// Parses the file afresh on each call, so a caller may change the result freely. The checks are
// EXPECT because gtest's ASSERT macros return without a value, which a function with a result
// cannot do. A fixture that fails to parse is reported here and comes back as an empty SubPosts.
SubRedditPostsModel::SubPosts Listing(const char *name)
{
    QFile file(testsupport::FixturePath(QStringLiteral("replies/") + QLatin1String(name)));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    auto listing = RecordReaders::ReadListing(file.readAll());
    EXPECT_TRUE(listing) << RecordReaders::LastError().toStdString();
    return listing ? *listing : SubRedditPostsModel::SubPosts{};
}

// Gives the first post with this article id, or null when none matches. The returned pointer
// shares ownership, so the post outlives the collection it came from.
std::shared_ptr<SubRedditPost> Find(const PostCollectionBuilder::PostList &posts, const QString &article)
{
    for (const auto &post : posts)
        if (post->article() == article)
            return post;
    return nullptr;
}

// The content flags that are set, in a fixed order.
std::string Flags(const SubRedditPost &p)
{
    std::string out;
    // Several flags may hold at once, and the order of this table fixes the order of the words:
    // isLink and isSelfPost together give "link self".
    const std::pair<bool, const char *> flags[] = {
        {p.isVideo(), "video"}, {p.isYoutube(), "youtube"}, {p.isGif(), "gif"},       {p.isImage(), "image"},
        {p.isAlbum(), "album"}, {p.isLink(), "link"},       {p.isLinkedPost(), "linked"}, {p.isSelfPost(), "self"},
        {p.canPeek(), "peek"}};
    for (const auto &[on, name] : flags)
        if (on)
            out += out.empty() ? name : std::string(" ") + name;
    return out;
}

const QString kPreview = QStringLiteral("https://preview.redd.it/");
} // namespace

TEST(PostCollectionBuilder, EveryFixtureKind)
{
    auto listing = Listing("listing_kinds.json");
    PostBuildState state;
    state.filterNsfwSetting = true;
    const auto posts = PostCollectionBuilder::Build(listing, state);
    ASSERT_TRUE(posts);
    // Fatal mode ends the program at the first breach of the item model rules. Declared after the
    // collection, the tester is destroyed before it.
    QAbstractItemModelTester tester(posts.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(posts->Count(), 20);

    const struct {
        const char *article, *postType, *flags;
        // Rows may stop early: fields left out become null strings and count as empty. videoUrl is
        // the exception to the rule on this line, as it is compared in every row.
        QString imgUrl, previewUrl, gifUrl, videoUrl, postUrl; // empty: not checked (postUrl: unchanged)
    } cases[] = {
        {"up5", "image", "image peek", kPreview + "up5.jpg?width=1200&s=src", kPreview + "up5.jpg?width=640&s=r640", "", "",
         "https://i.reddituploads.com/9f2c1a?fit=max&h=1536"},
        {"ir2", "image", "image peek", kPreview + "ir2.jpg?width=1200&s=src", kPreview + "ir2.jpg?width=216&s=r216"},
        {"imgnoext", "image", "image peek", "https://imgur.com/Qx7Zb2.jpg", "https://imgur.com/Qx7Zb2.jpg"},
        {"imgpng", "image", "image peek", "https://i.imgur.com/Qx7Zb3.png", "https://i.imgur.com/Qx7Zb3.png"},
        {"imgquery", "image", "image peek", kPreview + "imgquery.jpg?width=1200&s=src", "", "", "",
         "https://i.imgur.com/Qx7Zb4.jpg"},
        {"gifv", "gif", "gif peek", "https://i.imgur.com/Gv3Kqm.png", kPreview + "gifv.jpg?width=1200&s=src",
         "https://i.imgur.com/Gv3Kq.gifv"},
        {"irgif", "gif", "gif peek", kPreview + "irgif.jpg?width=1200&s=src", kPreview + "irgif.jpg?width=640&s=r640",
         kPreview + "irgif.gif?format=mp4&s=mp4"},
        {"webm", "gif", "gif peek", "https://i.imgur.com/Wv9Lp.mp4", "", "https://i.imgur.com/Wv9Lp.mp4", "",
         "https://i.imgur.com/Wv9Lp.mp4"},
        {"vmedia", "video", "video peek", "", "", "", "https://v.redd.it/hk2v9/DASH_720.mp4?source=fallback"},
        {"vnomedia", "link", "linked"},
        {"yt", "video", "video youtube peek", "", "", "", "https://www.youtube.com/watch?v=dQw4w9WgXcQ"},
        {"strm", "video", "video peek", "", "", "", "https://streamable.com/k2j4h"},
        {"album", "album", "album"},
        {"igallery", "album", "album"},
        {"gallery", "link", "linked"},
        {"self", "self", "link self"},
        {"web", "link", "link", kPreview + "web.jpg?width=1200&s=src", "", "", "", "https://www.example.org/notes?id=1&ref=feed"},
        {"xpost", "link", "linked", "", "", "", "", "/r/aww/comments/xp1/a_kitten/"},
        {"nsfw", "image", "image peek"},
        {"ent", "image", "image peek"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.article);
        const auto post = Find(*posts, QString::fromLatin1(c.article));
        ASSERT_TRUE(post);
        EXPECT_EQ(post->postType(), QLatin1String(c.postType));
        EXPECT_EQ(Flags(*post), c.flags);
        if (!c.imgUrl.isEmpty())
            EXPECT_EQ(post->imgUrl(), c.imgUrl);
        if (!c.previewUrl.isEmpty())
            EXPECT_EQ(post->previewUrl(), c.previewUrl);
        if (!c.gifUrl.isEmpty())
            EXPECT_EQ(post->gifUrl(), c.gifUrl);
        // Compared without a test for emptiness, so a post that is not a video must have an empty
        // youTubeUrl. The method also gives links of other video hosts, as for vmedia and strm.
        EXPECT_EQ(post->youTubeUrl(), c.videoUrl);
        if (!c.postUrl.isEmpty())
            EXPECT_EQ(post->postUrl(), c.postUrl);
        // The position in the collection serves as the position in the listing, which holds only
        // while Build keeps the order and drops nothing from this fixture. With no page flag set
        // in the state, the post shows the record's own domain.
        EXPECT_EQ(post->domain(), listing.data->children->at(posts->Items().indexOf(post)).data->domain);
        EXPECT_FALSE(post->IsRead());
        EXPECT_TRUE(post->loadingContent());
    }

    // Written back: the cleaned link and the hint the rules gave.
    const auto &webm = *listing.data->children->at(7).data;
    EXPECT_EQ(webm.url, "https://i.imgur.com/Wv9Lp.mp4");
    EXPECT_EQ(webm.post_hint, "rich:video");
    EXPECT_EQ(listing.data->children->at(0).data->post_hint, "link");

    const auto ent = Find(*posts, QStringLiteral("ent"));
    EXPECT_EQ(ent->title(), QStringLiteral("Tom & Jerry <3 '90s!"));
    EXPECT_EQ(ent->linkFlair(), QStringLiteral("Art & Craft"));
    EXPECT_TRUE(ent->isLinkFlairPresent());
    EXPECT_TRUE(ent->isGilded());
    EXPECT_TRUE(ent->isSticky());
    EXPECT_FALSE(Find(*posts, QStringLiteral("up5"))->isLinkFlairPresent());
    EXPECT_EQ(Find(*posts, QStringLiteral("self"))->selfPostText(), QStringLiteral("Rayleigh & friends <3"));

    // likes: true, false, null, absent.
    const struct { const char *article; bool up, down; } votes[] = {
        {"up5", true, false}, {"ir2", false, true}, {"ent", false, false}, {"web", false, false}};
    for (const auto &v : votes) {
        SCOPED_TRACE(v.article);
        const auto post = Find(*posts, QString::fromLatin1(v.article));
        // The accessor gives an optional, and an unset one would not equal optional(false). Null
        // and absent likes must therefore both yield a definite false for up and down.
        EXPECT_EQ(post->upvoted(), std::optional<bool>(v.up));
        EXPECT_EQ(post->downvoted(), std::optional<bool>(v.down));
    }
}

TEST(PostCollectionBuilder, StateItReads)
{
    // Preview of an over-18 post follows the setting; the argument is only stored.
    for (const bool filter : {true, false}) {
        SCOPED_TRACE(filter);
        auto listing = Listing("listing_kinds.json");
        PostBuildState state;
        state.filterNsfwSetting = filter;
        // The argument is the opposite of the setting so that the two cannot be confused. With the
        // setting true, hasPreview must be false because the setting hides the preview, and
        // filternsfw must be false because it returns the argument.
        state.filterNsfwArgument = !filter;
        const auto posts = PostCollectionBuilder::Build(listing, state);
        EXPECT_EQ(Find(*posts, QStringLiteral("nsfw"))->hasPreview(), !filter);
        EXPECT_EQ(Find(*posts, QStringLiteral("nsfw"))->filternsfw(), !filter);
        EXPECT_TRUE(Find(*posts, QStringLiteral("ir2"))->hasPreview());
        EXPECT_FALSE(Find(*posts, QStringLiteral("album"))->hasPreview());
    }

    // Shown source: the subreddit on the front page, "all" and a multireddit; else the domain.
    const struct { const char *name; bool front, all, multi; const char *shown; } sources[] = {
        {"front page", true, false, false, "pics"},
        {"all", false, true, false, "pics"},
        {"multireddit", false, false, true, "pics"},
        {"subreddit", false, false, false, "i.redd.it"}};
    for (const auto &s : sources) {
        SCOPED_TRACE(s.name);
        auto listing = Listing("listing_kinds.json");
        PostBuildState state;
        state.isFrontPage = s.front;
        state.isAllPage = s.all;
        state.selectedIsMulti = s.multi;
        state.trimPostTitle = true;
        // This name matches the author of ent but not that of ir2. Although ent is the account's
        // own post, it is an image, and canEditSelfPostText stays false.
        state.accountName = QStringLiteral("demo_user");
        const auto posts = PostCollectionBuilder::Build(listing, state);
        const auto ir2 = Find(*posts, QStringLiteral("ir2"));
        EXPECT_EQ(ir2->domain(), QLatin1String(s.shown));
        EXPECT_TRUE(ir2->TrimTitle());
        EXPECT_FALSE(ir2->isOP());
        EXPECT_TRUE(Find(*posts, QStringLiteral("ent"))->isOP());
        EXPECT_FALSE(Find(*posts, QStringLiteral("ent"))->canEditSelfPostText());
    }

    // Hosts are settings: another video host makes the clip without media a plain link.
    auto listing = Listing("listing_kinds.json");
    PostBuildState state;
    state.hosts.videoHostName = QStringLiteral("clips.example");
    // Under the default hosts this post is "linked". The collection is a temporary that may end
    // with this statement, but the pointer from Find keeps the post alive.
    const auto vnomedia = Find(*PostCollectionBuilder::Build(listing, state), QStringLiteral("vnomedia"));
    EXPECT_EQ(Flags(*vnomedia), "link");
}

TEST(PostCollectionBuilder, CrosspostsToAServicePathAreLinkedPostsWhateverTheDomain)
{
    // A crosspost's link may be the service's own path with an empty domain; a protocol-relative
    // link is another host.
    const struct { const char *url, *domain, *flags; } cases[] = {
        {"/r/aww/comments/xp1/a_kitten/", "", "linked"},
        {"/user/quiet/comments/xp1/a_kitten/", "", "linked"},
        {"//elsewhere.example/r/aww/comments/xp1/", "", "link"},
        {"https://www.example.org/r/aww/comments/xp1/", "example.org", "link"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.url) + " " + c.domain);
        auto listing = Listing("listing_kinds.json");
        // The records are altered before Build runs, since it derives the flags from url and
        // domain. A child may come without data, hence the null check.
        for (auto &child : *listing.data->children)
            if (child.data && child.data->id == u"xpost") {
                child.data->url = QString::fromLatin1(c.url);
                child.data->domain = QString::fromLatin1(c.domain);
            }
        const auto posts = PostCollectionBuilder::Build(listing, PostBuildState{});
        const auto xpost = Find(*posts, QStringLiteral("xpost"));
        ASSERT_TRUE(xpost);
        // A leading slash alone does not make a service path: the third link starts with one too,
        // but its second slash makes elsewhere.example the host. Nor is a path of the right shape
        // enough, as the fourth link shows.
        EXPECT_EQ(Flags(*xpost), c.flags);
        EXPECT_EQ(xpost->postType(), QStringLiteral("link"));
    }
}

TEST(PostCollectionBuilder, CommentsAndBadPostsAreLeftOut)
{
    auto saved = Listing("listing_saved_mixed.json");
    const auto posts = PostCollectionBuilder::Build(saved, {});
    ASSERT_TRUE(posts);
    ASSERT_EQ(posts->Count(), 2);
    EXPECT_EQ(posts->At(0)->article(), "ir2");
    EXPECT_EQ(posts->At(1)->article(), "self");

    // One child without data, one without url: skipped, the third built.
    auto bad = Listing("listing_bad_posts.json");
    const auto built = PostCollectionBuilder::Build(bad, {});
    ASSERT_TRUE(built);
    ASSERT_EQ(built->Count(), 1);
    EXPECT_EQ(built->At(0)->article(), "self");

    // A listing with no data at all gives null, not an empty collection, so callers have to check
    // the result before using it.
    SubRedditPostsModel::SubPosts noData;
    EXPECT_FALSE(PostCollectionBuilder::Build(noData, {}));
}

TEST(HtmlEntities, DecodesNamedAndNumericReferences)
{
    // The last row pins down that decoding is a single pass: "&amp;amp;" becomes "&amp;" and not
    // "&". In the row before it, an ampersand that starts no reference must not swallow the one
    // that follows. Of the impossible numbers, 0xD800 is half of a surrogate pair and 99999999
    // lies beyond 0x10FFFF, the last Unicode code point.
    const struct { const char16_t *in, *out; } cases[] = {
        {u"plain", u"plain"},
        {u"a &amp; b &lt;c&gt; &quot;d&quot; &apos;e&#39;", u"a & b <c> \"d\" 'e'"},
        {u"&#x1F600; &#X41; &#65;", u"\U0001F600 A A"},
        {u"&eacute;t&eacute; &nbsp;", u"\u00e9t\u00e9 \u00a0"},
        // Unknown, unterminated, empty or impossible references stay.
        {u"&bogus; & &amp &; &#; &#xD800; &#0; &#99999999;", u"&bogus; & &amp &; &#; &#xD800; &#0; &#99999999;"},
        {u"&&amp;&", u"&&&"},
        {u"&amp;amp;", u"&amp;"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.in).toStdString());
        EXPECT_EQ(HtmlEntities::Decode(QString::fromUtf16(c.in)), QString::fromUtf16(c.out));
    }
}

TEST(ViewedHistory, MarksReadAndCountsNewComments)
{
    auto listing = Listing("listing_kinds.json");
    const auto posts = PostCollectionBuilder::Build(listing, {});
    // num_comments in the fixture: up5 14, ir2 14, self 14 (the generator's default).
    const QList<std::optional<ViewedPostModel>> history = {
        ViewedPostModel{"up5", 12, "1703000000"}, std::nullopt, ViewedPostModel{"ir2", 14, "1703000000"},
        ViewedPostModel{"up5", 1, "1703000001"}, // later duplicates do not count
        ViewedPostModel{"self", 20, "1703000000"}};
    const PostCollectionBuilder::ViewedHistory viewed(history);
    for (const auto &post : *posts)
        viewed.Mark(*post);
    const struct { const char *article; bool read; const char *count; bool hasNew; } cases[] = {
        {"up5", true, "2", true}, {"ir2", true, "0", false}, {"self", true, "0", false}, {"web", false, "", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.article);
        const auto post = Find(*posts, QString::fromLatin1(c.article));
        EXPECT_EQ(post->IsRead(), c.read);
        EXPECT_EQ(post->NewCommentCount(), QLatin1String(c.count));
        // Null and empty strings compare equal in the line above, so this check is what tells the
        // null count of an unread post from an empty one.
        EXPECT_EQ(post->NewCommentCount().isNull(), !c.read);
        EXPECT_EQ(post->HasNewComments(), c.hasNew);
    }
}
