// The listing, side-bar and subreddit-list loaders: build the path, read it, parse on the pool.
#include "core/service/GetSideBarInfo.h"
#include "core/service/GetSubRedditPosts.h"
#include "core/service/GetSubReddits.h"

#include "core/models/RecordReaders.h"
#include "core/models/StoredListXml.h"
#include "core/service/RedditAPICalls.h"
#include "core/service/ReadOnPool.h"
#include "core/session/ServiceLog.h"
#include "core/session/Prompts.h"
#include "core/session/ServiceNames.h"
#include "core/session/Session.h"

#include <QSet>

namespace {
// The window being null or merely empty matters: the callers test isNull() to decide whether a
// sort query is added at all.
struct Sort {
    QString sort;
    QString window; // null: no time window
};

// Splits a sort choice at "*": "top*week" gives {"top", "week"}, while "hot" gives {"hot", null}.
// A third part is dropped, so "a*b*c" reads as {"a", "b"}.
Sort SplitSort(const QString &currentSort)
{
    if (!currentSort.contains(QLatin1Char('*')))
        return {currentSort, QString()};
    const QStringList parts = currentSort.split(QLatin1Char('*'));
    return {parts.value(0), parts.value(1, QStringLiteral(""))};
}

// Lets the callers join with exactly one "/": "/r/pics/" becomes "/r/pics", and a lone "/" becomes
// empty.
QString WithoutTrailingSlashes(QString url)
{
    while (url.endsWith(QLatin1Char('/')))
        url.chop(1);
    return url;
}

// A null path (no subreddit given) fails like an unreadable reply.
QCoro::Task<SubRedditPostsModel::SubPosts> LoadListing(QString path)
{
    std::optional<QByteArray> reply;
    // The test is for null, not empty: a null path skips the request and leaves the reply unset,
    // which leads to the same dialog as a failed read.
    if (!path.isNull()) {
        auto read = RedditAPICalls::GetBytesAsync(path);
        reply = co_await std::move(read);
    }
    if (reply) {
        // GetBytesAsync hands over the raw body; ReadOnPool applies the display fixes and repairs
        // the UTF-8 before this reader sees it.
        auto parse = service::ReadOnPool(std::move(*reply), [](const QByteArray &bytes) {
            auto posts = RecordReaders::ReadListing(bytes);
            if (!posts)
                qCInfo(lcService) << "listing reply not read:" << RecordReaders::LastError();
            return posts;
        });
        auto posts = co_await std::move(parse);
        if (posts)
            co_return std::move(*posts);
    }
    // Reached by a refused path, a failed request and an unreadable reply alike. The empty page
    // goes back only once the dialog's task has ended, so the caller stays suspended until then.
    auto shown = prompts::ShowDialog(QStringLiteral("Error loading posts."));
    co_await std::move(shown);
    co_return SubRedditPostsModel::SubPosts{};
}

QString SubListPath()
{
    if (Session::AccountName)
        return QStringLiteral("/subreddits/mine/subscriber.json");
    return QStringLiteral("/subreddits/default.json");
}
} // namespace

// With the address "/r/pics/", "top*week" asks for "/r/pics/top.json?sort=top&t=week" and "hot"
// for "/r/pics/hot.json". This is a plain function that returns LoadListing's task; the path is
// finished before that coroutine starts, so the task needs nothing from sub afterwards.
QCoro::Task<SubRedditPostsModel::SubPosts> GetSubRedditPosts::Load(std::shared_ptr<SubRedditInfo> sub, QString currentSort)
{
    const Sort sort = SplitSort(currentSort);
    const QString query = sort.window.isNull() ? QString()
                                               : QStringLiteral("?sort=") + sort.sort + QStringLiteral("&t=") + sort.window;
    // The address comes from stored lists and replies: a name that is not one fails unsent.
    if (!sub || !ServiceNames::IsListingPath(sub->Url()))
        return LoadListing(QString());
    return LoadListing(WithoutTrailingSlashes(sub->Url()) + QLatin1Char('/') + sort.sort + QStringLiteral(".json") + query);
}

// The caller's parameters follow ".json" directly and must open the query with "?", because the
// sort text added after them starts with "&". For example "?count=25&after=x" with "top*week" ends
// as "/r/pics/top/.json?count=25&after=x&sort=top&t=week".
QCoro::Task<SubRedditPostsModel::SubPosts> GetSubRedditPosts::LoadMore(std::shared_ptr<SubRedditInfo> sub, QString currentSort,
                                                                       QString parameters)
{
    const Sort sort = SplitSort(currentSort);
    const QString sortText = sort.window.isNull()
        ? QString()
        : QStringLiteral("&sort=") + sort.sort + QStringLiteral("&t=") + sort.window;
    if (!sub || !ServiceNames::IsListingPath(sub->Url()))
        return LoadListing(QString());
    QString path = WithoutTrailingSlashes(sub->Url()) + QLatin1Char('/') + sort.sort + QStringLiteral("/.json") + parameters + sortText;
    path.remove(QStringLiteral("frontpage"));
    return LoadListing(path);
}

// Unlike the listing loader, this one fails without a dialog: a null sub, a refused name, a failed
// request or an unreadable reply each give a default SubInfo.
QCoro::Task<SideBar::SubInfo> GetSideBarInfo::Load(std::shared_ptr<SubRedditInfo> sub)
{
    if (!sub)
        co_return SideBar::SubInfo{};
    const QString name = sub->Name();
    // These names are answered locally with a record holding just the display name, and no request
    // is sent. The comparison is case-sensitive.
    if (name == QLatin1String("frontpage") || name == QLatin1String("all") || name == QLatin1String("saved")) {
        SideBar::SubInfo pseudo;
        pseudo.data = std::make_shared<SideBar::Data>();
        pseudo.data->setDisplay_name(name);
        co_return pseudo;
    }
    // The name is put into the path unescaped, so it has to pass this check before the request is
    // built.
    if (!ServiceNames::IsSubRedditName(name)) {
        qCInfo(lcService) << "side bar not read: not a subreddit name";
        co_return SideBar::SubInfo{};
    }
    auto read = RedditAPICalls::GetBytesAsync(QStringLiteral("/r/") + name + QStringLiteral("/about.json"));
    std::optional<QByteArray> reply = co_await std::move(read);
    if (!reply)
        co_return SideBar::SubInfo{};
    auto parsed = service::ReadOnPool(std::move(*reply), [](const QByteArray &bytes) {
        auto about = RecordReaders::ReadSideBar(bytes);
        // Qt lets an object be moved to another thread only from the thread it lives in, so the
        // records must be handed to the UI thread inside the job that made them, not after the
        // co_await.
        if (about)
            RecordReaders::MoveToUiThread(*about);
        else
            qCInfo(lcService) << "about reply not read:" << RecordReaders::LastError();
        return about;
    });
    auto about = co_await std::move(parsed);
    if (!about)
        co_return SideBar::SubInfo{};
    co_return std::move(*about);
}

// Walks the list page by page, each request needing the cursor from the reply before it. The
// result is all or nothing: a failure on a later page also discards the entries already gathered.
QCoro::Task<std::optional<GetSubReddits::List>> GetSubReddits::GetSubList()
{
    // Chosen once, so the walk stays on one endpoint even if the account name changes while a page
    // is awaited.
    const QString basePath = SubListPath();
    List list;
    QString pageSuffix;
    QSet<QString> cursorsSeen;
    bool failed = false;
    for (;;) {
        auto read = RedditAPICalls::GetBytesAsync(basePath + pageSuffix);
        std::optional<QByteArray> reply = co_await std::move(read);
        if (!reply) {
            failed = true;
            break;
        }
        auto parsed = service::ReadOnPool(std::move(*reply), [](const QByteArray &bytes) {
            auto page = RecordReaders::ReadSubRedditList(bytes);
            if (!page)
                qCInfo(lcService) << "subreddit list page not read:" << RecordReaders::LastError();
            return page;
        });
        const auto page = co_await std::move(parsed);
        // A page without its data or child list is a failure; a child list that is present but
        // empty is not.
        if (!page || !page->data || !page->data->children) {
            failed = true;
            break;
        }
        for (const auto &child : *page->data->children) {
            if (!child.data) {
                failed = true;
                // Leaves only the loop over the children; the check of failed after it ends the
                // paging.
                break;
            }
            const Models::Data1 &d = *child.data;
            auto info = std::make_shared<SubRedditInfo>();
            info->setName(d.display_name);
            info->setDescription(d.title);
            info->setIconImage(!d.icon_img.isEmpty() ? d.icon_img : d.header_img);
            info->setID(d.id);
            info->setUrl(d.url);
            info->setAlwaysTopOfList(false);
            info->setFavorite(false);
            list.append(std::move(info));
        }
        if (failed)
            break;
        // No more than a stored list may hold: a service handing out new cursors without end
        // would otherwise be walked for ever.
        if (list.size() >= StoredListXml::MaxEntries) {
            // The limit is tested after a whole page was appended, so the list can have overshot
            // it. The surplus is cut and the walk still counts as a success.
            list.resize(StoredListXml::MaxEntries);
            break;
        }
        const QString after = page->data->after;
        // A cursor met before would walk the same pages forever.
        if (after.isEmpty() || cursorsSeen.contains(after))
            break;
        cursorsSeen.insert(after);
        // The count is the total gathered so far, not the page size: after two pages of 100
        // entries it is 200. The cursor is appended after arg() has run, so a "%" sequence in it
        // is not taken for a placeholder.
        pageSuffix = QStringLiteral("?count=%1&&after=").arg(list.size()) + after;
    }
    if (failed) {
        auto shown = prompts::ShowDialog(QStringLiteral("Error loading subreddits, please check your connection."));
        co_await std::move(shown);
        // No value, as opposed to an empty list, tells the caller that loading failed rather than
        // that there are no subreddits.
        co_return std::nullopt;
    }
    co_return list;
}
