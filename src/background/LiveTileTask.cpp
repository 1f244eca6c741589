/*
 * Builds the tile's content afresh in each run and hands it over in one go. Run reads the settings
 * and the account, asks the service for the account's karma and then for the posts of the chosen
 * listing, and collects the notifications in m_tile through Add before the one Update at the end.
 * Being switched off or signed out clears the tile, and an unreadable account reply leaves it
 * alone. A failed listing does change it: a message takes the place of the posts.
 */
#include "background/LiveTileTask.h"

#include "core/session/ReplyDocument.h"
#include "core/session/ServiceNames.h"
#include "platform/ApplicationData.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace background {
namespace {
bool BoolSetting(const char *key, bool fallback)
{
    const auto value = platform::ApplicationData::LocalSettings().Lookup(QString::fromLatin1(key));
    return value && value->typeId() == QMetaType::Bool ? value->toBool() : fallback;
}

// A number or text member as text; null when absent.
QString AsText(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    // The fallback cuts a fraction off, so 12.7 becomes "12", while a whole number such as 1234
    // keeps its integer value.
    if (value.isDouble())
        return QString::number(value.toInteger(qint64(value.toDouble())));
    return {};
}
} // namespace

bool LiveTileTask::GetIsLiveTileEnabled()
{
    return BoolSetting("ShowLiveTile", true);
}

void LiveTileTask::GetLiveTileSettings()
{
    liveTileSubReddit = platform::ApplicationData::LocalSettings().LookupText(QStringLiteral("LiveTileSubReddit"));
    if (liveTileSubReddit.isNull())
        liveTileSubReddit = QStringLiteral("EarthPorn");
    includeStickyPosts = BoolSetting("IncludeStickyPostsInLiveTile", false);
    showKarma = BoolSetting("ShowKarmaInLiveTile", false);
}

QString LiveTileTask::ListingPath() const
{
    // Both special choices lead to /hot/ and are tested before the name check. Of other names,
    // "pics" gives "/r/pics/", while "pics/new" gives a null path for its slash, which
    // GetPostsAndAddToTile reports as a failure.
    if (liveTileSubReddit == QLatin1String("frontpage") || liveTileSubReddit == QLatin1String("saved"))
        return QStringLiteral("/hot/");
    if (!ServiceNames::IsSubRedditName(liveTileSubReddit) || liveTileSubReddit.contains(QLatin1Char('/')))
        return {};
    return QStringLiteral("/r/") + liveTileSubReddit + QLatin1Char('/');
}

QCoro::Task<> LiveTileTask::Run()
{
    if (!GetIsLiveTileEnabled()) {
        platform::TileUpdater::Clear();
        co_return;
    }
    GetLiveTileSettings();
    m_client.GetAccountInfo();
    m_tile.clear();
    auto me = m_client.GetAsync(QStringLiteral("/api/v1/me"));
    const QString reply = co_await std::move(me);
    // This text has to match the one GetAsync returns without an account. Its other fixed text,
    // "Failed", is no JSON, so the name below is null and the run ends with the tile untouched.
    if (reply == QLatin1String("Not logged in.")) {
        platform::TileUpdater::Clear();
        co_return;
    }
    const QJsonObject account = service::ReplyDocument(reply.toUtf8()).object();
    const QString name = AsText(account.value(QLatin1String("name")));
    const QString link = AsText(account.value(QLatin1String("link_karma")));
    const QString comment = AsText(account.value(QLatin1String("comment_karma")));
    if (name.isNull() || link.isNull() || comment.isNull())
        co_return;
    if (showKarma)
        AddKarmaToTile(name, link, comment);
    auto posts = GetPostsAndAddToTile();
    if (!co_await std::move(posts)) {
        // Said on the tile, which would otherwise go on showing the posts of an earlier run.
        AddPostToTile(QStringLiteral("The posts of r/%1 could not be loaded for the tile.").arg(liveTileSubReddit));
    }
    platform::TileUpdater::Update(m_tile);
}

void LiveTileTask::Add(const char *templateName, QStringList texts, const QString &image)
{
    // A full list drops further entries silently, so order decides what stays, and karma goes in
    // first. The callers make at most six: two posts at three sizes each, or karma at two sizes
    // plus one post at three, which is five.
    if (m_tile.size() < platform::TileUpdater::MaxNotifications)
        m_tile.append({QString::fromLatin1(templateName), std::move(texts), image});
}

void LiveTileTask::AddKarmaToTile(const QString &user, const QString &linkKarma, const QString &commentKarma)
{
    Add("TileSquareText01", {user, linkKarma, commentKarma});
    Add("TileWideText01", {user, QStringLiteral("Link karma: ") + linkKarma, QStringLiteral("Comment karma: ") + commentKarma});
}

void LiveTileTask::AddPostWithImageToTile(const QString &title, const QString &selfText, const QString &image)
{
    Add("TileSquarePeekImageAndText04", {title}, image);
    Add("TileWidePeekImageAndText01", {title}, image);
    Add("TileSquare310x310ImageAndTextOverlay02", {title, selfText}, image);
}

void LiveTileTask::AddPostToTile(const QString &title)
{
    Add("TileSquareText04", {title});
    Add("TileWideText04", {title});
    Add("TileSquare310x310TextList02", {title});
}

QCoro::Task<bool> LiveTileTask::GetPostsAndAddToTile()
{
    const QString path = ListingPath();
    if (path.isEmpty())
        co_return false;
    auto get = m_client.GetAsync(path);
    const QString reply = co_await std::move(get);
    const QJsonDocument doc = service::ReplyDocument(reply.toUtf8());
    const QJsonValue children = doc.object().value(QLatin1String("data")).toObject().value(QLatin1String("children"));
    if (!children.isArray())
        co_return false;
    const int wanted = showKarma ? 1 : 2;
    int shown = 0;
    for (const QJsonValue &child : children.toArray()) {
        if (shown == wanted)
            break;
        const QJsonObject data = child.toObject().value(QLatin1String("data")).toObject();
        // A skipped sticky post does not use up a place, because shown is raised only at the end
        // of the loop.
        if (data.value(QLatin1String("stickied")).toBool() && !includeStickyPosts)
            continue;
        const QString title = data.value(QLatin1String("title")).toString();
        const QString thumbnail = data.value(QLatin1String("thumbnail")).toString();
        if (thumbnail.contains(QLatin1String("http"))) {
            // The third resolution is wanted. Qt's JSON arrays answer an index past the end with
            // an undefined value, so a post with fewer than three ends in an empty text and falls
            // back to the thumbnail.
            const QJsonArray resolutions = data.value(QLatin1String("preview")).toObject().value(QLatin1String("images"))
                                               .toArray().at(0).toObject().value(QLatin1String("resolutions")).toArray();
            QString image = resolutions.at(2).toObject().value(QLatin1String("url")).toString();
            // The address arrives escaped: "?a=1&amp;b=2" has to become "?a=1&b=2".
            image.replace(QLatin1String("&amp;"), QLatin1String("&"));
            AddPostWithImageToTile(title, data.value(QLatin1String("selftext")).toString(), image.isEmpty() ? thumbnail : image);
        } else {
            AddPostToTile(title);
        }
        ++shown;
    }
    // An empty listing is still a success; false is kept for an empty path or a reply that is no
    // listing.
    co_return true;
}

} // namespace background
