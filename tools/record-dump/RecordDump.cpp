/*
 * Turns the raw bytes of one service reply into lines of compact JSON. Both entry points first
 * parse the bytes and work out the kind of reply from its shape, and that kind then picks the
 * record reader. Dump renders what the reader mapped and puts a header with the item count in
 * front, while DumpPosts sends a listing through the post builder and renders the built posts
 * without a header. Failures travel inside the Result, as ok == false with one line of error text,
 * so a caller must test ok before using the lines.
 */
#include "RecordDump.h"

#include "core/models/PostCollectionBuilder.h"
#include "core/models/RecordReaders.h"

#include <QJsonDocument>
#include <string_view>

namespace RecordDump {

namespace {
// A missing key, a value that is not a string and an element that is not an object all give an
// empty view, so callers can compare the result without checking for errors. The view points into
// the parsed document and must not outlive it.
std::string_view StringMember(simdjson::dom::element e, const char *key)
{
    std::string_view s;
    if (e[key].get(s) != simdjson::SUCCESS)
        return {};
    return s;
}

// Only presence counts: a member whose value is null is still found.
bool HasMember(simdjson::dom::element e, const char *key)
{
    return e.is_object() && e[key].error() == simdjson::SUCCESS;
}

// Takes the unchecked result of a lookup such as child["data"], so that a failed first step reads
// as "no such member".
bool HasMember(simdjson::simdjson_result<simdjson::dom::element> e, const char *key)
{
    return e.error() == simdjson::SUCCESS && HasMember(e.value_unsafe(), key);
}

// The kind of reply, told from its shape alone.
QString Classify(simdjson::dom::element root)
{
    // The order of the tests matters, since the first match wins. An empty array has no element to
    // look at and is taken for an empty list of multireddits. An empty string means the kind is
    // unknown.
    if (root.is_array()) {
        simdjson::dom::array items;
        if (root.get(items) != simdjson::SUCCESS)
            return {};
        if (items.size() == 0)
            return QStringLiteral("multireddits");
        // Reading without an error check is sound here only because the size was tested just
        // above.
        simdjson::dom::element first = items.at(0).value_unsafe();
        if (StringMember(first, "kind") == "Listing")
            return QStringLiteral("comment page");
        if (StringMember(first, "kind") == "LabeledMulti")
            return QStringLiteral("multireddits");
        return {};
    }
    if (!root.is_object())
        return {};
    const std::string_view kind = StringMember(root, "kind");
    if (kind == "Listing") {
        simdjson::dom::array children;
        // A listing envelope is shared by several replies, so the children decide. A "t1" child
        // whose data has was_comment makes it "messages", while a "t1" child without it decides
        // nothing and the loop goes on. With no deciding child, an empty list or no children array
        // at all, the answer stays "listing".
        if (root["data"]["children"].get(children) == simdjson::SUCCESS) {
            for (simdjson::dom::element child : children) {
                const std::string_view childKind = StringMember(child, "kind");
                if (childKind == "t4" || HasMember(child["data"], "was_comment"))
                    return QStringLiteral("messages");
                if (childKind == "t5")
                    return QStringLiteral("subreddit list");
            }
        }
        return QStringLiteral("listing");
    }
    if (kind == "t5")
        return QStringLiteral("subreddit about");
    if (kind == "t2")
        return QStringLiteral("profile");
    // From here on the replies have no telling "kind", so they are recognised by members they
    // carry at the top level.
    if (HasMember(root, "choices"))
        return QStringLiteral("flair choices");
    if (HasMember(root, "access_token"))
        return QStringLiteral("token");
    if (HasMember(root, "link_karma") && HasMember(root, "name"))
        return QStringLiteral("account");
    simdjson::dom::element data;
    // A "data" member alone is too common to prove an album; it needs "images" inside it or
    // "success" beside it.
    if (root["data"].get(data) == simdjson::SUCCESS && (HasMember(data, "images") || HasMember(root, "success")))
        return QStringLiteral("album");
    return {};
}

// Compact output keeps each value on a single line, because line breaks inside strings are
// escaped. A value that is neither array nor object comes out as {}.
QString Line(const QJsonValue &value)
{
    const QJsonDocument doc = value.isArray() ? QJsonDocument(value.toArray()) : QJsonDocument(value.toObject());
    return QString::fromUtf8(doc.toJson(QJsonDocument::Compact));
}

// Appends one line per item in list order. A list that is absent adds nothing and is not an error.
template <typename T>
void AddItems(Result &result, const std::optional<QList<T>> &items)
{
    if (!items)
        return;
    for (const auto &item : *items)
        result.lines << Line(jsonmap::ToJson(item));
}

// Leaves the kind and any lines already collected in place, so the kind can still be read after a
// failure.
void Fail(Result &result, const QString &what)
{
    result.ok = false;
    result.error = what;
}

// Parses the bytes and tells their kind; false (and the failure in `result`) when not JSON.
bool ParseAndClassify(const QByteArray &bytes, jsonmap::Element &root, Result &result)
{
    // An unknown kind still returns true here with kind left empty; each caller decides what to
    // make of that.
    if (!jsonmap::Parse(bytes, root)) {
        Fail(result, QStringLiteral("not JSON (empty, cut off or malformed)"));
        return false;
    }
    result.kind = Classify(root);
    return true;
}
} // namespace

// The parsed root serves only to find the kind; the readers are handed the original bytes. Each
// kind that Classify can return needs its own branch below, otherwise it would end as a success
// with no items.
Result Dump(const QByteArray &bytes)
{
    Result result;
    jsonmap::Element root;
    if (!ParseAndClassify(bytes, root, result))
        return result;
    if (result.kind.isEmpty()) {
        Fail(result, QStringLiteral("JSON of no known reply kind"));
        return result;
    }
    // Must run straight after the reader that failed, because it picks up that reader's message
    // from RecordReaders::LastError().
    auto failed = [&] {
        Fail(result, QStringLiteral("%1 reply does not map: %2").arg(result.kind, RecordReaders::LastError()));
        return result;
    };
    if (result.kind == u"listing") {
        const auto r = RecordReaders::ReadListing(bytes);
        if (!r)
            return failed();
        // A listing that mapped but has no data is a success with zero items, not a failure.
        if (r->data)
            AddItems(result, r->data->children);
    } else if (result.kind == u"comment page") {
        const auto r = RecordReaders::ReadCommentPage(bytes);
        if (!r)
            return failed();
        // The items of all listings on the page go into one run of lines, so the header's count is
        // their sum.
        for (const auto &listing : *r) {
            if (listing.data)
                AddItems(result, listing.data->children);
        }
    } else if (result.kind == u"messages") {
        const auto r = RecordReaders::ReadMessages(bytes);
        if (!r)
            return failed();
        if (r->data)
            AddItems(result, r->data->children);
    } else if (result.kind == u"subreddit list") {
        const auto r = RecordReaders::ReadSubRedditList(bytes);
        if (!r)
            return failed();
        if (r->data)
            AddItems(result, r->data->children);
    } else if (result.kind == u"multireddits") {
        const auto r = RecordReaders::ReadMultiReddits(bytes);
        if (!r)
            return failed();
        AddItems(result, r);
    } else if (result.kind == u"subreddit about") {
        const auto r = RecordReaders::ReadSideBar(bytes);
        if (!r)
            return failed();
        result.lines << Line(jsonmap::ToJson(*r));
    } else if (result.kind == u"profile") {
        const auto r = RecordReaders::ReadProfile(bytes);
        if (!r)
            return failed();
        result.lines << Line(jsonmap::ToJson(*r));
    } else if (result.kind == u"flair choices") {
        const auto r = RecordReaders::ReadFlairSelector(bytes);
        if (!r)
            return failed();
        result.lines << Line(jsonmap::ToJson(*r));
    } else if (result.kind == u"token") {
        const auto r = RecordReaders::ReadAccessToken(bytes);
        if (!r)
            return failed();
        // Masking works on a copy in JSON form. Only string values are replaced: a token "abc"
        // shows as "(hidden)", while an absent or null one stays as it is, so the output still
        // tells whether the reply carried one.
        QJsonObject shown = jsonmap::ToJson(*r).toObject();
        // Secrets are never printed.
        for (const char *secret : {"access_token", "refresh_token"}) {
            if (shown.value(QLatin1String(secret)).isString())
                shown.insert(QLatin1String(secret), QStringLiteral("(hidden)"));
        }
        result.lines << Line(shown);
    } else if (result.kind == u"account") {
        const auto r = RecordReaders::ReadAccount(bytes);
        if (!r)
            return failed();
        result.lines << Line(jsonmap::ToJson(*r));
    } else if (result.kind == u"album") {
        const auto r = RecordReaders::ReadAlbum(bytes);
        if (!r)
            return failed();
        result.lines << Line(jsonmap::ToJson(*r));
    }
    // Built last, when the number of lines equals the number of items, and only then put in front.
    // Three mapped posts give {"items":3,"reply":"listing"} and four lines in all.
    const QJsonObject header{{QStringLiteral("reply"), result.kind}, {QStringLiteral("items"), int(result.lines.size())}};
    result.lines.prepend(Line(header));
    result.ok = true;
    return result;
}

// Accepts only the two kinds that hold posts; an empty kind falls into the same error as a known
// but unsuitable one.
Result DumpPosts(const QByteArray &bytes)
{
    Result result;
    jsonmap::Element root;
    if (!ParseAndClassify(bytes, root, result))
        return result;
    std::optional<SubRedditPostsModel::SubPosts> listing;
    if (result.kind == u"listing") {
        listing = RecordReaders::ReadListing(bytes);
    } else if (result.kind == u"comment page") {
        // The page's first element is a listing holding the post; read it as a post listing.
        simdjson::dom::array items;
        // The element belongs to the document behind root, which therefore has to live until Read
        // has filled the record. If the array is empty or Read fails, listing stays unset and the
        // check after the branches reports it.
        if (root.get(items) == simdjson::SUCCESS && items.size() > 0) {
            SubRedditPostsModel::SubPosts first;
            if (RecordReaders::Read(items.at(0).value_unsafe(), first))
                listing = std::move(first);
        }
    } else {
        Fail(result, QStringLiteral("neither a listing nor a comment page"));
        return result;
    }
    // Stricter than Dump: a listing without data is an error here, because the builder needs one
    // to work on.
    if (!listing || !listing->data) {
        Fail(result, QStringLiteral("%1 reply does not map: %2").arg(result.kind, RecordReaders::LastError()));
        return result;
    }
    PostBuildState state;
    state.filterNsfwArgument = true;
    state.filterNsfwSetting = true;
    const auto posts = PostCollectionBuilder::Build(*listing, state);
    for (const auto &post : *posts) {
        // QJsonObject orders its keys by name, so the order written here does not show in the
        // output.
        result.lines << Line(QJsonObject{
            {QStringLiteral("article"), post->article()},
            {QStringLiteral("postType"), post->postType()},
            {QStringLiteral("nsfw"), post->nsfw()},
            {QStringLiteral("isVideo"), post->isVideo()},
            {QStringLiteral("isYoutube"), post->isYoutube()},
            {QStringLiteral("isGif"), post->isGif()},
            {QStringLiteral("isImage"), post->isImage()},
            {QStringLiteral("isAlbum"), post->isAlbum()},
            {QStringLiteral("isLink"), post->isLink()},
            {QStringLiteral("isLinkedPost"), post->isLinkedPost()},
            {QStringLiteral("isSelfPost"), post->isSelfPost()},
            {QStringLiteral("isGilded"), post->isGilded()},
            {QStringLiteral("isSticky"), post->isSticky()},
            {QStringLiteral("hasPreview"), post->hasPreview()},
            {QStringLiteral("imgUrl"), post->imgUrl()},
            {QStringLiteral("previewUrl"), post->previewUrl()},
            {QStringLiteral("gifUrl"), post->gifUrl()},
            {QStringLiteral("youTubeUrl"), post->youTubeUrl()},
            {QStringLiteral("postUrl"), post->postUrl()},
            {QStringLiteral("domain"), post->domain()},
        });
    }
    result.ok = true;
    return result;
}

} // namespace RecordDump
