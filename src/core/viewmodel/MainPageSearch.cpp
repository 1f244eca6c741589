// The search bar's searches: posts into the main list (paged through the paging command), a
// user's profile, and subreddits handed to the subreddit search.
#include "core/viewmodel/MainPageViewModel.h"

#include "core/app/Navigation.h"
#include "core/models/PostCollectionBuilder.h"
#include "core/models/RecordReaders.h"
#include "core/service/FormBody.h"
#include "core/service/RedditAPICalls.h"
#include "core/service/ReadOnPool.h"
#include "core/session/Prompts.h"
#include "core/session/ServiceLog.h"
#include "core/viewmodel/Session.h"
#include "platform/Delay.h"

#include <QPointer>
#include <QUrl>

using namespace std::chrono_literals;

namespace {
// Runs the searches for posts, users and subreddits. StartSearch stores the search values and
// picks the search by type. LoadSearchPosts shares m_postGeneration with the subreddit listings,
// so a new search and a new listing supersede each other, and LoadMorePosts calls it again for
// further pages. SearchForProfile goes through profile, navigation, submissions and comments in
// turn, and gives up when m_profileGeneration has moved on. Failure messages run detached, so a
// search does not wait for a dialog to be closed.
QCoro::Task<> ShowMessage(QString text)
{
    auto shown = prompts::ShowDialog(std::move(text));
    co_await std::move(shown);
}
} // namespace

QString MainPageViewModel::SearchTimeValue(const QString &timeWindow)
{
    static const QHash<QString, QString> values{
        {QStringLiteral("Past Hour"), QStringLiteral("hour")},   {QStringLiteral("Past Day"), QStringLiteral("day")},
        {QStringLiteral("Past Week"), QStringLiteral("week")},   {QStringLiteral("Past Month"), QStringLiteral("month")},
        {QStringLiteral("Past Year"), QStringLiteral("year")},   {QStringLiteral("All Time"), QStringLiteral("all")},
    };
    // Text that is not in the table comes back unchanged: "Past Week" gives "week", and "week"
    // stays "week".
    return values.value(timeWindow, timeWindow);
}

QCoro::Task<> MainPageViewModel::StartSearch(QString searchType, QString searchValue, QString sort, QString time)
{
    QPointer<MainPageViewModel> self(this);
    // Kept because LoadMorePosts passes value, sort and time back to LoadSearchPosts for the next
    // page.
    _searchType = searchType;
    _searchValue = searchValue;
    _sort = sort;
    _time = time;
    // Only the newest search ends the searching state, however it ends.
    const quint64 generation = ++m_startSearchGeneration;
    SetIsSearching(true);
    struct Done
    {
        QPointer<MainPageViewModel> vm;
        quint64 generation;
        ~Done()
        {
            // If search 1 ends while search 2 runs, 1 differs from 2 and the searching state stays
            // on until search 2 ends.
            if (vm && vm->m_startSearchGeneration == generation)
                vm->SetIsSearching(false);
        }
    } done{self, generation};
    // A type other than these three starts nothing; the searching state is then cleared on return.
    if (searchType == u"User")
        co_await SearchForProfile(searchValue);
    else if (searchType == u"Post")
        co_await LoadSearchPosts(searchValue, sort, time, false);
    else if (searchType == u"SubReddit")
        co_await SearchForSubReddits(searchValue);
}

QCoro::Task<> MainPageViewModel::LoadSearchPosts(QString searchValue, QString sort, QString time, bool loadMore)
{
    QPointer<MainPageViewModel> self(this);
    // A first page supersedes running listing loads and paging, as a listing's first page does.
    const quint64 generation = loadMore ? m_postGeneration : ++m_postGeneration;
    SetShowSearchPrompt(false);
    SetShowHeaderImage(false);
    SetShowPostListAppBarButtons(false);
    // LoadMorePosts recognises a search by this exact text, so the two strings must stay the same.
    SetHeaderText(QStringLiteral("Search Results"));
    // CreatePostCollection reads the selection; clearing it keeps results from being built as
    // those of a multi.
    SetSelectedSubReddit(nullptr);
    const QString window = time.isNull() ? QString() : SearchTimeValue(time);
    const bool current = co_await LeaveFlipPageFor(generation);
    if (!self || !current)
        co_return;
    QString paging;
    if (!loadMore) {
        SetIsSubLoading(true);
        m_PostList->Clear();
    } else {
        // A further page continues after the last listed post, so an empty list has nothing to
        // continue from.
        if (m_PostList->IsEmpty())
            co_return;
        const QString after = FormBody::PageAfter(m_PostList->Count(), QLatin1StringView("t3_"), m_PostList->Items().last()->article());
        if (after.isNull())
            co_return;
        // The path already has a query, so the cursor is joined with "&", where a listing starts
        // its query with "?".
        paging = QLatin1Char('&') + after;
    }
    // Clears the loading state on each exit from here on, but only while this search is the
    // newest; otherwise the state belongs to the load that replaced it.
    struct Loaded
    {
        QPointer<MainPageViewModel> vm;
        quint64 generation;
        ~Loaded()
        {
            if (vm && vm->m_postGeneration == generation)
                vm->SetIsSubLoading(false);
        }
    } loaded{self, generation};
    // Encoding keeps typed characters from splitting the query: "cats & dogs", "New" and "Past
    // Week" give "/search.json?q=cats%20%26%20dogs&sort=new&t=week".
    const QString path = QStringLiteral("/search.json?q=") + QString::fromLatin1(QUrl::toPercentEncoding(searchValue))
        + QStringLiteral("&sort=") + QString::fromLatin1(QUrl::toPercentEncoding(sort.toLower())) + QStringLiteral("&t=") + QString::fromLatin1(QUrl::toPercentEncoding(window))
        + paging;
    auto reply = RedditAPICalls::GetBytesAsync(path);
    std::optional<QByteArray> bytes = co_await std::move(reply);
    if (!self || generation != m_postGeneration)
        co_return;
    if (!bytes) {
        SetIsSubLoading(false);
        StartDetached(ShowMessage(QStringLiteral("Error loading search results.")));
        co_return;
    }
    auto parse = service::ReadOnPool(std::move(*bytes), [](const QByteArray &json) {
        auto listing = RecordReaders::ReadListing(json);
        if (!listing)
            qCInfo(lcService) << "search results not read:" << RecordReaders::LastError();
        return listing;
    });
    std::optional<SubRedditPostsModel::SubPosts> listing = co_await std::move(parse);
    if (!self || generation != m_postGeneration || !listing)
        co_return;
    // Without this note a scroll past the last result would ask for another page.
    NoteListingEnd(*listing, generation);
    const auto posts = CreatePostCollection(*listing, m_AppSettings && m_AppSettings->FilterNSFW());
    if (!posts)
        co_return;
    const PostCollectionBuilder::ViewedHistory viewed(m_ViewedPostList ? *m_ViewedPostList : StoredListXml::ViewedPostList{});
    for (const auto &post : *posts)
        viewed.Mark(*post);
    // Repeats of posts already shown stay: a search page is appended as the service sends it.
    m_PostList->AddRange(posts->Items());
}

// Loads and checks the profile first, so a name that is not found neither navigates nor touches
// the lists of submissions and comments.
QCoro::Task<> MainPageViewModel::SearchForProfile(QString userName)
{
    QPointer<MainPageViewModel> self(this);
    // The profile read takes its number as it starts; a newer profile read drops this search.
    auto info = GetProfileInfo(userName);
    // Must be read after the call: if the number was 4, GetProfileInfo has already raised it to 5,
    // and a 4 read earlier would make this search drop itself.
    const quint64 generation = m_profileGeneration;
    co_await std::move(info);
    if (!self || generation != m_profileGeneration)
        co_return;
    // GetProfileInfo sets a fresh model on failure, so missing data is what marks an unknown user.
    if (!m_Profile || !m_Profile->data()) {
        StartDetached(ShowMessage(QStringLiteral("User ") + userName + QStringLiteral(" not found.")));
        co_return;
    }
    // When the profile view is already showing, its content is replaced without navigating again.
    if (vmsession::CurrentPageType() != u"ProfileView") {
        if (Navigation *nav = vmsession::NavService())
            StartDetached(nav->NavigateTo(QStringLiteral("ProfileView"), {}));
    }
    SetHeaderMode(Mode::Hidden);
    co_await platform::Delay(250ms);
    // The pauses let another search in, so the number is compared again after each one.
    if (!self || generation != m_profileGeneration)
        co_return;
    SetShowSearchPrompt(false);
    co_await platform::Delay(100ms);
    if (!self || generation != m_profileGeneration)
        co_return;
    // The empty query asks for a first page, which also clears the former user's posts.
    co_await GetUserSubmissions(userName, QString());
    if (!self || generation != m_profileGeneration)
        co_return;
    co_await platform::Delay(100ms);
    if (!self || generation != m_profileGeneration)
        co_return;
    co_await GetUserComments(userName, QString());
}
