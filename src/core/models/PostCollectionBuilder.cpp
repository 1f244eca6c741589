/*
 * Turns a decoded listing into the post records the views show, and marks posts the user has seen
 * before. Build walks the children and hands each post to BuildPost, which first cleans the link,
 * then finds video and gif links, then sets the type flags, and last fills the record. Those steps
 * depend on each other's results, so their order matters. ViewedHistory works apart from this: it
 * indexes the history by article once, and Mark then updates finished records from it.
 */
#include "core/models/PostCollectionBuilder.h"

#include "core/text/HtmlEntities.h"

#include <QUrl>

namespace PostCollectionBuilder {

namespace {
using namespace SubRedditPostsModel;

// Case-sensitive and blind to position: ".jpg" is found in the middle of a link, but not in
// "A.JPG".
bool Has(const QString &text, QStringView part)
{
    return text.contains(part);
}

// Works on its own copy, so the caller's text keeps its value.
QString Replaced(QString text, QLatin1StringView from, QLatin1StringView to)
{
    return text.replace(from, to);
}

// The link read as an absolute address, or an invalid one (a relative crosspost link).
QUrl AbsoluteUrl(const QString &link)
{
    QUrl url(link, QUrl::TolerantMode);
    // A link such as "/r/x/comments/1" is relative and has no host, so it comes back invalid.
    if (!url.isValid() || url.isRelative() || url.host().isEmpty())
        return {};
    return url;
}

// The host name without its top-level label ("v.redd.it" -> "v.redd").
QString WithoutTopLevel(const QString &host)
{
    const qsizetype dot = host.lastIndexOf(u'.');
    // A host without a dot, or with just a leading one, is returned whole rather than cut to
    // nothing.
    return dot > 0 ? host.left(dot) : host;
}

// Returns a null text when any step of the path to the first image's mp4 is missing, which the
// caller tests with isNull. Removing "amp;" turns "&amp;" into "&".
QString AnimatedPreview(const Data2 &post)
{
    if (!post.preview || !post.preview->images || post.preview->images->isEmpty())
        return {};
    const Image &first = post.preview->images->first();
    if (!first.variants || !first.variants->mp4 || !first.variants->mp4->source)
        return {};
    return Replaced(first.variants->mp4->source->url, QLatin1StringView("amp;"), QLatin1StringView(""));
}

// Flair arrives as raw JSON: 2.5 becomes "2.5" and true becomes "True". Null, arrays and objects
// give a null text, which later counts as no flair.
QString FlairText(const QJsonValue &flair)
{
    if (flair.isString())
        return flair.toString();
    if (flair.isDouble())
        return QString::number(flair.toDouble());
    if (flair.isBool())
        return flair.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    return {};
}
} // namespace

// Changes the post it is given: url and post_hint are rewritten in place, and later steps read the
// new values. Returns null for a post without a url.
std::shared_ptr<SubRedditPost> BuildPost(Data2 &post, const PostBuildState &state)
{
    if (post.url.isNull())
        return nullptr;
    const PostBuildHosts &hosts = state.hosts;

    // Done first, because every later test and the record itself use this text.
    post.url.replace(QLatin1StringView("&amp;"), QLatin1StringView("&"));

    QString sourcePicture;
    QString previewPicture;
    const bool hasPreview = bool(post.preview);
    if (hasPreview && post.preview->images) {
        // Each round overwrites both pictures, so the last image in the list decides them.
        for (const Image &image : *post.preview->images) {
            sourcePicture = image.source ? image.source->url : QString();
            const qsizetype count = image.resolutions ? image.resolutions->size() : 0;
            // With five sizes the fourth is taken, with two the second, and with none the source
            // picture.
            if (count > 3)
                previewPicture = (*image.resolutions)[3].url;
            else if (count > 0)
                previewPicture = image.resolutions->last().url;
            else
                previewPicture = sourcePicture;
        }
        sourcePicture.replace(QLatin1StringView("&amp;"), QLatin1StringView("&"));
        previewPicture.replace(QLatin1StringView("&amp;"), QLatin1StringView("&"));
    }

    if (Has(post.url, u"imgur") && Has(post.url, u"?")) {
        // The query as written (from "?" to any "#"), only when the link is an absolute address.
        if (AbsoluteUrl(post.url).isValid()) {
            const qsizetype start = post.url.indexOf(u'?');
            const qsizetype hash = post.url.indexOf(u'#', start);
            post.url.remove(post.url.mid(start, hash < 0 ? -1 : hash - start));
        }
    }

    QString videoLink;
    if (Has(post.url, u"youtu")) {
        const QUrl url = AbsoluteUrl(post.url);
        // The host is checked as well, so another site's link that merely has "youtu" in its path
        // or query is not taken as a video.
        if (url.isValid() && url.host().contains(u"youtu"))
            videoLink = post.url;
    }
    // The post's link is a page, so the playable address comes from the media record. Without one,
    // videoLink stays as it was.
    if (Has(post.url, WithoutTopLevel(hosts.videoHostName)) && post.media) {
        if (post.media->reddit_video && !post.media->reddit_video->fallback_url.isNull())
            videoLink = post.media->reddit_video->fallback_url;
    }
    if (Has(post.url, u"streamable"))
        videoLink = post.url;

    if (post.post_hint.isNull())
        post.post_hint = QStringLiteral("link");
    // Runs after the default is set, so a picture link overrides both "link" and any hint the
    // service sent.
    if (Has(post.url, u".jpg") || Has(post.url, u".png"))
        post.post_hint = QStringLiteral("image");

    QString gifLink;
    if (post.post_hint == u"rich:video" && Has(post.url, u"imgur"))
        gifLink = post.url;
    if (Has(post.url, u".gif") || Has(post.url, u"gfy") || (Has(post.url, u"imgur") && Has(post.url, u".mp4"))) {
        gifLink = Replaced(post.url, QLatin1StringView(".webm"), QLatin1StringView(".mp4"));
        // On the image host the mp4 rendition from the preview is preferred; without one the link
        // found above stays.
        if (Has(post.url, hosts.imageHostName) && Has(post.url, u".gif")) {
            const QString animated = AnimatedPreview(post);
            if (!animated.isNull())
                gifLink = animated;
        }
    }
    if (Has(post.url, u".webm")) {
        post.url.replace(QLatin1StringView("webm"), QLatin1StringView("mp4"));
        gifLink = post.url;
        if (post.post_hint == u"link")
            post.post_hint = QStringLiteral("rich:video");
    }

    // Both are references into the post and are taken after the last rewrite, so the tests below
    // see the final texts.
    const QString &link = post.url;
    const QString &hint = post.post_hint;
    const bool isVideo = !videoLink.isEmpty();
    const bool isYoutube = Has(link, u"youtu");
    // The two cases differ: with a preview "gfy" is enough, without one the link must contain
    // "gfycat".
    bool isGif = hasPreview
        ? !gifLink.isEmpty() && (Has(gifLink, u"imgu") || Has(gifLink, u"gfy") || Has(gifLink, u".gif"))
        : Has(gifLink, u"imgu") || Has(gifLink, u"gfycat") || Has(gifLink, u".gif");
    if (Has(link, hosts.imageHostName) && Has(link, u".gif"))
        isGif = true;

    // The first matching test wins. An imgur link hinted "link" is refused at the top, which
    // leaves album pages free to be recognised below.
    bool isImage;
    if (hint == u"link" && Has(link, u"imgur"))
        isImage = false;
    else if (hint == u"image")
        isImage = !Has(link, u".gif");
    else if (isGif)
        isImage = false;
    else if (Has(link, u"imgur"))
        isImage = !Has(link, u"/a/") && !Has(link, u"/gallery/");
    else if (Has(link, hosts.uploadHostLabel))
        isImage = true;
    else if (Has(link, hosts.imageHostName) && (Has(link, u".jpg") || Has(link, u".png")))
        isImage = true;
    else
        isImage = link.endsWith(u".jpg");

    bool isLink = !isImage && !isGif && !isVideo && hint == u"link";
    bool isAlbum = false;
    // An album gives up isLink, so it skips the linked-post test further down.
    if (isLink && Has(link, u"imgur") && (Has(link, u"/a/") || Has(link, u"/album/") || Has(link, u"/gallery/"))) {
        isAlbum = true;
        isLink = false;
    }

    QString postType;
    QString imgUrl = sourcePicture;
    QString previewUrl = previewPicture;
    const bool imgurImageWithoutExtension = Has(link, u"imgur") && !Has(link, u".jpg") && !Has(link, u".png")
        && !Has(link, u".gif") && !Has(link, u".webm") && !Has(link, u".mp4") && !Has(link, u"/a/")
        && !Has(link, u"/gallery/");
    // The order ranks the types: a video that also looks like a gif is shown as "video", and a
    // picture wins over a self post. The flags themselves are not changed to match.
    if (isVideo) {
        postType = QStringLiteral("video");
    } else if (isGif && Has(link, u"imgur")) {
        postType = QStringLiteral("gif");
        imgUrl = Replaced(link, QLatin1StringView(".gif"), QLatin1StringView("m.png"));
        while (imgUrl.endsWith(u'v'))
            imgUrl.chop(1);
    } else if (isGif) {
        postType = QStringLiteral("gif");
    } else if (isImage && !hasPreview) {
        postType = QStringLiteral("image");
        imgUrl = link;
        if (Has(link, u"imgur") && !Has(link, u".jpg") && !Has(link, u".png"))
            imgUrl += QStringLiteral(".jpg");
        previewUrl = imgUrl;
    } else if (isImage && imgurImageWithoutExtension) {
        postType = QStringLiteral("image");
        imgUrl = link;
    } else if (isImage) {
        postType = QStringLiteral("image");
    } else if (post.is_self) {
        postType = QStringLiteral("self");
    } else if (isAlbum) {
        postType = QStringLiteral("album");
    } else if (Has(post.domain, u"self.")) {
        postType = QStringLiteral("self");
    } else {
        postType = QStringLiteral("link");
        if (hint == u"image")
            imgUrl = post.thumbnail;
        // Posts with another hint, such as an unrecognised "rich:video", arrive here with isLink
        // still false. Setting it lets the next block test them as linked posts.
        isLink = true;
    }

    bool isLinkedPost = false;
    if (isLink) {
        // A crosspost may link the service's own path ("/r/x/comments/..."), with an empty domain.
        const bool servicePath = link.startsWith(u'/') && !link.startsWith(u"//");
        // Links back to the service count as linked posts: its own paths, its web domain, and its
        // video host when no playable file was found. IsLink and IsLinkedPost are therefore never
        // both true.
        if (servicePath || Has(post.domain, hosts.webDomain)
            || (Has(post.domain, hosts.videoHostName) && videoLink.isEmpty())) {
            isLink = false;
            isLinkedPost = true;
        }
    }

    // Pages that mix subreddits show the subreddit's name where a single one shows the link's
    // domain.
    const bool subredditShown = state.isFrontPage || state.isAllPage || state.selectedIsMulti;
    const QString flair = FlairText(post.link_flair_text);
    // The empty test keeps a post with an empty author from matching when no account name is set.
    const bool isOP = !state.accountName.isEmpty() && post.author == state.accountName;

    auto record = std::make_shared<SubRedditPost>();
    record->setLoadingContent(true);
    record->setLoadingComments(false);
    record->setNsfw(post.over_18);
    record->setFilternsfw(state.filterNsfwArgument);
    record->setImgUrl(imgUrl);
    record->setPreviewUrl(previewUrl);
    record->setTitle(HtmlEntities::Decode(post.title));
    record->setCreated(post.created_utc);
    record->setAuthor(post.author);
    record->setDomain(subredditShown ? post.subreddit : post.domain);
    record->setScore(post.score);
    record->setNum_comments(post.num_comments);
    // Uses the filter setting, while Filternsfw above takes the argument, so the two can differ.
    // The picture addresses stay filled even when HasPreview is false.
    record->setHasPreview(hasPreview && !(post.over_18 && state.filterNsfwSetting));
    record->setYouTubeUrl(videoLink);
    record->setGifUrl(gifLink);
    record->setPostType(postType);
    record->setPostUrl(post.url);
    record->setIsVideo(isVideo);
    record->setIsYoutube(isYoutube);
    record->setIsGif(isGif);
    record->setIsImage(isImage);
    record->setIsAlbum(isAlbum);
    record->setIsLink(isLink);
    record->setIsLinkedPost(isLinkedPost);
    record->setIsGilded(post.gilded > 0);
    record->setIsSelfPost(post.is_self);
    record->setIsSticky(post.stickied);
    record->setSelfPostText(HtmlEntities::Decode(post.selftext));
    record->setLinkFlair(HtmlEntities::Decode(flair));
    record->setIsLinkFlairPresent(!flair.isEmpty());
    record->setCanPeek(isVideo || isGif || isImage);
    record->setSubReddit(post.subreddit);
    record->setArticle(post.id);
    record->setSaved(post.saved);
    record->setUpvoted(post.likes.has_value() && *post.likes);
    // Tested apart from Upvoted, so a post without a vote has both flags false.
    record->setDownvoted(post.likes.has_value() && !*post.likes);
    record->setPermalink(post.permalink);
    record->setIsOP(isOP);
    record->setCanEditSelfPostText(isOP && post.is_self);
    record->setLoadContent(false);
    record->setViewingComments(false);
    record->setTrimTitle(state.trimPostTitle);
    record->setCommentList(std::make_shared<ObservableCollection<modelComments::Data2>>());
    record->setCollapsedComments({});
    // The record gets its own copy of the awards; with none sent, its list is left as it was
    // created.
    if (post.all_awardings)
        record->setAll_awardings(std::make_shared<QList<AllAwardsModel>>(*post.all_awardings));
    return record;
}

// Returns null when the reply has no body, but an empty list when it has no children, so callers
// can tell the two apart. The posts inside subs are changed on the way, as BuildPost describes.
std::shared_ptr<PostList> Build(SubPosts &subs, const PostBuildState &state)
{
    if (!subs.data)
        return nullptr;
    QList<std::shared_ptr<SubRedditPost>> posts;
    if (subs.data->children) {
        posts.reserve(subs.data->children->size());
        for (Child &child : *subs.data->children) {
            // Comments ("t1") and entries without data are passed over, so the result can be
            // shorter than the listing and positions need not match.
            if (child.kind == u"t1" || !child.data)
                continue;
            if (auto post = BuildPost(*child.data, state))
                posts.append(std::move(post));
        }
    }
    return std::make_shared<PostList>(std::move(posts));
}

// Empty entries are skipped, and the first entry for an article wins over later duplicates, so the
// order of the history matters.
ViewedHistory::ViewedHistory(const QList<std::optional<ViewedPostModel>> &history)
{
    m_byArticle.reserve(history.size());
    for (const auto &entry : history) {
        if (entry && !m_byArticle.contains(entry->Article))
            m_byArticle.insert(entry->Article, *entry);
    }
}

// The pointer leads into the index, so it must not outlive this object. Null means the post was
// never viewed.
const ViewedPostModel *ViewedHistory::Find(const QString &article) const
{
    const auto it = m_byArticle.constFind(article);
    return it == m_byArticle.cend() ? nullptr : &it.value();
}

void ViewedHistory::MarkNewComments(SubRedditPost &post, const ViewedPostModel &viewed) const
{
    const bool added = viewed.CommentCount < post.num_comments();
    // Viewed at 10 comments and now at 14 gives "4" and true; a fall to 8 gives "0" and false.
    // Widening to 64 bits before subtracting keeps the difference from overflowing.
    post.setNewCommentCount(added ? QString::number(qint64(post.num_comments()) - viewed.CommentCount) : QStringLiteral("0"));
    post.setHasNewComments(added);
}

// A post missing from the history is left untouched, so marks set earlier are not cleared here.
void ViewedHistory::Mark(SubRedditPost &post) const
{
    const ViewedPostModel *viewed = Find(post.article());
    if (!viewed)
        return;
    post.setIsRead(true);
    MarkNewComments(post, *viewed);
}

} // namespace PostCollectionBuilder
