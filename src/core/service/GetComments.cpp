// The comment page loader and its flattening walk.
#include "core/service/GetComments.h"

#include "core/models/RecordReaders.h"
#include "core/service/ReadOnPool.h"
#include "core/service/RedditAPICalls.h"
#include "core/session/ServiceLog.h"
#include "core/session/Session.h"

#include <QHash>
#include <QUrl>

namespace {
// An author reading this is not marked as the poster: on a post whose own author is "[deleted]",
// every deleted comment would otherwise match.
const QString kDeleted = QStringLiteral("[deleted]");

// Whether the body holds "[]" or "[ ]": one vectorised look for each '[' rather than two searches
// of the whole body.
bool HasEmptyLink(QStringView body)
{
    for (qsizetype at = body.indexOf(u'['); at >= 0; at = body.indexOf(u'[', at + 1)) {
        // A "[" at the very end leaves an empty view, which matches neither form.
        const QStringView rest = body.sliced(at + 1);
        if (rest.startsWith(u']') || rest.startsWith(u" ]"))
            return true;
    }
    return false;
}

// Whether link with every "t3_" taken out reads article, without building that text.
// `plainArticle`: article holds no "t3_", so "t3_" and article read it (most links are that).
bool IsArticle(QStringView link, QStringView article, bool plainArticle)
{
    if (plainArticle && link.size() == article.size() + 3 && link.startsWith(u"t3_") && link.sliced(3) == article)
        return true;
    // Walks link once, stepping over each "t3_" and counting in `matched` the characters of
    // article met so far. With article "abc", the link "abc" also passes here, while "t3_abcd"
    // fails at "d", where article is used up.
    qsizetype matched = 0;
    for (qsizetype i = 0; i < link.size();) {
        if (link.sliced(i).startsWith(u"t3_")) {
            i += 3;
            continue;
        }
        // The size test must come first, as it keeps article[matched] in range.
        if (matched == article.size() || link[i] != article[matched])
            return false;
        ++i;
        ++matched;
    }
    return matched == article.size();
}

struct Walk {
    GetComments::Flat flat;
    // Fullname to depth + 1 of each placed comment: a reply's depth is its parent's entry, or 0. The
    // names are the records' own, which outlive the walk.
    QHash<QStringView, qint32> depths;
    QString originalPoster;
    std::optional<QString> account;

    // Places a comment and then its replies, depth first, so a parent's entry is in `depths`
    // before its replies look it up. False means a malformed entry and ends the whole walk,
    // through every level of the recursion; rows already appended stay.
    bool Place(const modelComments::Child &child)
    {
        const auto &d = child.data;
        if (!d)
            return false;
        if (child.kind != QLatin1String("more")) {
            GetComments::Placed placed;
            placed.comment = d;
            // A parent not in the table, such as the post itself, gives 0. So a top comment "t1_a"
            // gets depth 0 and entry 1, its reply "t1_b" reads that 1 as its depth and stores 2,
            // and a reply to "t1_b" gets depth 2.
            placed.depth = depths.value(d->parent_id(), 0);
            // The first placing of a name decides its replies' depth. Entries are never 0, so a 0 is
            // the entry just made: one lookup instead of two.
            if (qint32 &entry = depths[d->name()]; entry == 0)
                entry = placed.depth + 1;
            placed.gilded = d->gilded() > 0;
            // The reader saw it in the bytes, while they were in the cache: a second look would read
            // every body again.
            const std::optional<bool> emptyLink = d->bodyHasEmptyLink();
            if (emptyLink ? *emptyLink : HasEmptyLink(d->body()))
                placed.body = GetComments::FixEmptyLinks(d->body());
            const QString &author = d->author();
            // With no poster known, the empty test keeps comments with an empty author from being
            // marked.
            placed.op = !originalPoster.isEmpty() && author != kDeleted && author == originalPoster;
            placed.commenter = account && author == *account;
            placed.likes = d->likes();
            flat.rows.append(std::move(placed));
        }
        // No replies at all is an ordinary leaf, but replies without data or children count as
        // malformed.
        const auto &replies = d->replies();
        if (!replies)
            return true;
        if (!replies->data || !replies->data->children)
            return false;
        for (const auto &reply : *replies->data->children) {
            if (reply.kind == QLatin1String("more"))
                continue;
            if (!Place(reply))
                return false;
        }
        return true;
    }
};
} // namespace

// Works on its own copy, so the record's body stays as it was until Apply: "[](/a) [ ](/b)" gives
// "[link](/a) [link](/b)". HasEmptyLink must look for the same two forms, or a body needing this
// is passed over.
QString GetComments::FixEmptyLinks(QString body)
{
    body.replace(QLatin1String("[]"), QLatin1String("[link]"));
    body.replace(QLatin1String("[ ]"), QLatin1String("[link]"));
    return body;
}

// A search of the text, made before the reply is parsed: from each "kind" it steps back over white
// space to "{" and forward over ":" to "Listing". The marker may stand anywhere in the reply, but
// "kind" must be the first key of its object.
bool GetComments::HasListingMarker(const QByteArray &reply)
{
    // {"kind": "Listing" with any JSON white space between the tokens (pretty-printed replies too).
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    static const QByteArray kind = QByteArrayLiteral("\"kind\"");
    static const QByteArray listing = QByteArrayLiteral("\"Listing\"");
    const QByteArrayView all(reply);
    for (qsizetype at = all.indexOf(kind); at >= 0; at = all.indexOf(kind, at + 1)) {
        qsizetype before = at - 1;
        while (before >= 0 && isSpace(all[before]))
            --before;
        if (before < 0 || all[before] != '{')
            continue;
        qsizetype i = at + kind.size();
        while (i < all.size() && isSpace(all[i]))
            ++i;
        if (i >= all.size() || all[i] != ':')
            continue;
        ++i;
        while (i < all.size() && isSpace(all[i]))
            ++i;
        // Here i may equal the size when the reply is cut off after ":"; the slice is then empty
        // and does not match.
        if (all.sliced(i).startsWith(listing))
            return true;
    }
    return false;
}

std::optional<QString> GetComments::PagePath(const QString &permalink)
{
    // A path beginning with "//" would be read as naming a host when resolved as a URL.
    if (!permalink.startsWith(QLatin1Char('/')) || permalink.startsWith(QLatin1String("//")))
        return std::nullopt;
    QStringList segments = permalink.mid(1).split(QLatin1Char('/'));
    for (QString &segment : segments) {
        // Percent-encoding leaves dots alone, so these segments would still act as steps in the
        // path and have to be refused by hand.
        if (segment == QLatin1String(".") || segment == QLatin1String(".."))
            return std::nullopt;
        segment = QString::fromLatin1(QUrl::toPercentEncoding(segment));
    }
    // Empty segments survive the split and join, so a closing "/" is kept: "/r/a/b#c/" becomes
    // "/r/a/b%23c/".
    QString path = QLatin1Char('/') + segments.join(QLatin1Char('/'));
    return path;
}

// Writes to the very records the page was read into, and the rows returned share them.
GetComments::Rows GetComments::Apply(const Flat &flat)
{
    Rows rows;
    rows.reserve(flat.rows.size());
    for (const Placed &p : flat.rows) {
        const auto &d = p.comment;
        d->setCommentDepth(p.depth);
        d->setIsGilded(p.gilded);
        if (!p.body.isNull())
            d->setBody(p.body);
        d->setIsOP(p.op);
        d->setIsCommenter(p.commenter);
        // Both marks are written each time: likes true sets up, false sets down, and none clears
        // the two.
        d->setUpvoted(p.likes.has_value() && *p.likes);
        d->setDownvoted(p.likes.has_value() && !*p.likes);
        rows.append(d);
    }
    return rows;
}

// Each early return leaves `complete` false and hands over the rows placed so far.
GetComments::Flat GetComments::Flatten(const QList<modelComments::Comments> &page, const std::optional<QString> &accountName)
{
    Walk walk;
    walk.account = accountName;
    for (const auto &listing : page) {
        if (!listing.data || !listing.data->children)
            return std::move(walk.flat);
        for (const auto &child : *listing.data->children) {
            if (!child.data)
                return std::move(walk.flat);
            // An entry with a null body gets no row. The post's entry has to come before the
            // comments, since Place compares authors with the poster known at that moment.
            if (child.data->body().isNull()) {
                if (child.kind == QLatin1String("t3"))
                    walk.originalPoster = child.data->author();
                continue;
            }
            if (!walk.Place(child))
                return std::move(walk.flat);
        }
    }
    walk.flat.complete = true;
    return std::move(walk.flat);
}

std::optional<GetComments::Flat> GetComments::ReadPage(const QByteArray &bytes, const std::optional<QString> &accountName,
                                                       const QString &article)
{
    auto page = RecordReaders::ReadCommentPage(bytes);
    if (!page) {
        qCInfo(lcService) << "comment page not read:" << RecordReaders::LastError();
        return std::nullopt;
    }
    // An incomplete walk is still returned; a caller that cares has to look at `complete`.
    Flat flat = Flatten(*page, accountName);
    const bool plainArticle = !article.contains(QLatin1String("t3_"));
    const auto otherPost = [&article, plainArticle](const Placed &p) {
        return !IsArticle(p.comment->link_id(), article, plainArticle);
    };
    // Done after the walk, so a row's depth does not depend on which rows are dropped here.
    flat.rows.removeIf(otherPost);
    return flat;
}

// Marks are set before the insert, so whatever watches the list sees finished rows. Without a
// context id, the in-context marks are left as they are.
void GetComments::Deliver(const Flat &flat, ObservableCollection<modelComments::Data2> &list, const QString &contextCommentId)
{
    Rows rows = Apply(flat);
    for (const auto &row : rows) {
        row->setShowChildren(true);
        if (!contextCommentId.isEmpty())
            row->setIsInContext(row->id() == contextCommentId);
    }
    list.AddRange(std::move(rows));
}

QCoro::Task<std::optional<GetComments::Flat>> GetComments::Load(std::shared_ptr<SubRedditPost> post, QString sort)
{
    if (!post)
        co_return std::nullopt;
    const std::optional<QString> base = PagePath(post->permalink());
    if (!base) {
        qCInfo(lcService) << "comment page path refused";
        co_return std::nullopt;
    }
    // An empty account name counts as signed out.
    const std::optional<QString> account =
        Session::AccountName && !Session::AccountName->isEmpty() ? Session::AccountName : std::nullopt;
    // Signed out, ".json" is added to the path: "/r/a/b/" with sort "top" asks for
    // "/r/a/b/.json?Limit=200&sort=top".
    const QString path = *base + (account ? QStringLiteral("?Limit=200&sort=") : QStringLiteral(".json?Limit=200&sort="))
        + QString::fromLatin1(QUrl::toPercentEncoding(sort));
    std::optional<QByteArray> reply;
    // An "Expired" reply uses up one of the requests too, so a refresh after the last one is not
    // followed by another read.
    for (int request = 0; request < MaxRequests; ++request) {
        auto read = RedditAPICalls::GetBytesAsync(path);
        reply = co_await std::move(read);
        if (!reply)
            co_return std::nullopt;
        if (*reply == "Expired") {
            auto refresh = RedditAPICalls::RefreshAccessTokenAsync();
            const QString refreshed = co_await std::move(refresh);
            if (refreshed != QLatin1String("Success"))
                co_return std::nullopt;
            // Emptied so that running out of requests leaves no reply, which the test after the
            // loop relies on.
            reply.reset();
            continue;
        }
        if (HasListingMarker(*reply))
            break;
        reply.reset();
    }
    if (!reply)
        co_return std::nullopt;
    // Copied out here so that the job on the pool holds its own strings and does not touch the
    // post.
    const QString article = post->article();
    auto parse = service::ReadOnPool(std::move(*reply), [account, article](const QByteArray &bytes) {
        return ReadPage(bytes, account, article);
    });
    co_return co_await std::move(parse);
}
