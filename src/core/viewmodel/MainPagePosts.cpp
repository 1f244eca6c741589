// The post list: the first page of a listing, further pages, the side bar and the history marks.
#include "core/viewmodel/MainPageViewModel.h"

#include "core/app/App.h"
#include "core/app/Navigation.h"
#include "core/models/PostCollectionBuilder.h"
#include "core/service/FormBody.h"
#include "core/service/GetSideBarInfo.h"
#include "core/service/GetSubRedditPosts.h"
#include "core/session/ServiceHosts.h"
#include "core/viewmodel/Session.h"
#include "platform/Delay.h"

#include <QPointer>

using namespace std::chrono_literals;

// Fills the main post list from a subreddit listing, appends further pages to it and loads the
// side bar. LoadPosts takes a new number from m_postGeneration and compares it after its waits, so
// only the newest load writes to m_PostList; LoadMorePosts reads the number without raising it and
// drops its page once a newer load has begun. Both turn a reply into posts through
// CreatePostCollection, and NoteListingEnd remembers the generation whose listing has no further
// page.
std::shared_ptr<SubRedditPostCollection> MainPageViewModel::CreatePostCollection(SubRedditPostsModel::SubPosts &subs,
                                                                                 bool filterNsfw) const
{
    PostBuildState state;
    state.isFrontPage = isFrontPage;
    state.isAllPage = isAllPage;
    // With nothing selected, as during a search, this is false.
    state.selectedIsMulti = m_SelectedSubReddit && m_SelectedSubReddit->IsMulti();
    state.filterNsfwArgument = filterNsfw;
    state.filterNsfwSetting = m_AppSettings && m_AppSettings->FilterNSFW();
    state.trimPostTitle = m_AppSettings && m_AppSettings->TrimPostTitle();
    state.accountName = vmsession::AccountName().value_or(QString());
    state.hosts.imageHostName = ServiceHosts::ServiceImageHostName();
    state.hosts.videoHostName = ServiceHosts::ServiceVideoHostName();
    state.hosts.uploadHostLabel = ServiceHosts::UploadHostLabel();
    state.hosts.webDomain = ServiceHosts::WebDomain();
    return PostCollectionBuilder::Build(subs, state);
}

// Storing the generation instead of a flag makes the mark lapse by itself: an end noted at 5 stops
// paging while m_postGeneration is 5, and the next load raises it to 6, so paging works again.
void MainPageViewModel::NoteListingEnd(const SubRedditPostsModel::SubPosts &page, quint64 generation)
{
    // A failed read (no data) is no end: the next scroll to the end asks again.
    if (page.data && page.data->after.isEmpty() && generation == m_postGeneration)
        m_postsEndedAt = generation;
}

// Tells the caller whether it may go on. False means that the view model is gone or a newer load
// has started during the waits; true comes at once, without a delay, when the flip page is not
// showing.
QCoro::Task<bool> MainPageViewModel::LeaveFlipPageFor(quint64 generation)
{
    QPointer<MainPageViewModel> self(this);
    if (vmsession::CurrentPageType() != u"FlipviewMainView")
        co_return true;
    co_await platform::Delay(200ms);
    if (!self || generation != m_postGeneration)
        co_return false;
    if (Navigation *nav = vmsession::NavService())
        co_await nav->NavigateBack();
    co_await platform::Delay(200ms);
    co_return self && generation == m_postGeneration;
}

QCoro::Task<> MainPageViewModel::LoadPosts(std::shared_ptr<SubRedditInfo> sub)
{
    // The coroutine can outlive the view model. The guard turns null on destruction, so it is
    // tested after a wait before a member is touched.
    QPointer<MainPageViewModel> self(this);
    // Newest wins: running loads and paging drop their posts once this one starts.
    const auto generation = ++m_postGeneration;
    SetShowPostListAppBarButtons(true);
    if (!sub)
        co_return;
    if (sub->Name() == u"saved" && !vmsession::AccountName()) {
        co_await App::ShowDialog(QStringLiteral("You must be logged in to view saved posts."));
        co_return;
    }
    bool failed = false;
    const bool current = co_await LeaveFlipPageFor(generation);
    if (!self || !current)
        co_return;
    SetIsSubLoading(true);
    // The list is emptied only after the flip page is left and this load is still the newest, so a
    // superseded load clears nothing.
    m_PostList->Clear();
    auto listing = co_await GetSubRedditPosts::Load(sub, m_CurrentSortMode);
    if (!self || generation != m_postGeneration)
        co_return;
    NoteListingEnd(listing, generation);
    // Both flags must be set before CreatePostCollection, which copies them into the build state.
    isFrontPage = sub->Name() == u"frontpage";
    isAllPage = sub->Name() == u"all";
    const auto posts = CreatePostCollection(listing, m_AppSettings && m_AppSettings->FilterNSFW());
    // No collection counts as a failure and leads to the question below; a collection without
    // posts does not.
    if (posts) {
        const PostCollectionBuilder::ViewedHistory viewed(m_ViewedPostList ? *m_ViewedPostList : StoredListXml::ViewedPostList{});
        for (const auto &post : *posts)
            viewed.Mark(*post);
        m_PostList->AddRange(posts->Items());
    } else {
        failed = true;
    }
    SetIsSubLoading(false);
    if (!failed)
        co_return;
    const QString answer =
        co_await App::ShowYesNoDialog(QStringLiteral("There was an error loading the subreddit. Would you like to try again?"));
    // The retry is a full new load with its own generation. The check keeps a late answer from
    // replacing a listing opened while the dialog was up.
    if (self && generation == m_postGeneration && answer == u"Yes")
        co_await LoadPosts(sub);
}

QCoro::Task<> MainPageViewModel::LoadMorePosts()
{
    // One page at a time; a second request while paging is ignored, as is one past the last page.
    if (m_paging || m_postsEndedAt == m_postGeneration)
        co_return;
    QPointer<MainPageViewModel> self(this);
    const auto generation = m_postGeneration;
    m_paging = true;
    SetLoadingMorePosts(true);
    // The destructor resets both paging flags on every way out, exceptions included; without it
    // one early return would block paging for good.
    struct Done {
        QPointer<MainPageViewModel> vm;
        ~Done()
        {
            if (vm) {
                vm->m_paging = false;
                vm->SetLoadingMorePosts(false);
            }
        }
    } done{self};
    // The header text decides what is paged: LoadSearchPosts sets this text, and the values stored
    // by StartSearch repeat the same search.
    if (m_HeaderText == u"Search Results") {
        co_await LoadSearchPosts(_searchValue, _sort, _time, true);
        co_return;
    }
    if (!m_PostList || m_PostList->IsEmpty())
        co_return;
    const auto last = m_PostList->Items().last();
    auto sub = m_SelectedSubReddit;
    if (!sub) {
        // Without a selection the listing is rebuilt from its path: "/r/pics" gives the name
        // "pics" and the address "/r/pics".
        sub = std::make_shared<SubRedditInfo>();
        sub->setName(QString(m_CurrentSubReddit).remove(QStringLiteral("/r/")));
        sub->setUrl(m_CurrentSubReddit);
    }
    // The cursor is the service's id as it came: one that is not an id asks for nothing more.
    const QString after = FormBody::PageAfter(m_PostList->Count(), QLatin1StringView("t3_"), last->article());
    if (after.isNull())
        co_return;
    const QString query = QLatin1Char('?') + after;
    auto listing = co_await GetSubRedditPosts::LoadMore(sub, m_CurrentSortMode, query);
    if (!self || generation != m_postGeneration)
        co_return;
    NoteListingEnd(listing, generation);
    const auto posts = CreatePostCollection(listing, m_AppSettings && m_AppSettings->FilterNSFW());
    if (!posts)
        co_return;
    const PostCollectionBuilder::ViewedHistory viewed(m_ViewedPostList ? *m_ViewedPostList : StoredListXml::ViewedPostList{});
    // Articles join the set as they are added, so repeats inside the new page are dropped too:
    // with a and b listed, a page of b, c, c adds one c.
    QSet<QString> shown;
    for (const auto &post : *m_PostList)
        shown.insert(post->article());
    QList<std::shared_ptr<SubRedditPost>> added;
    for (const auto &post : *posts) {
        const ViewedPostModel *seen = viewed.Find(post->article());
        if (seen)
            post->setIsRead(true);
        // A post already listed stays where it is, as it is.
        if (shown.contains(post->article()))
            continue;
        if (seen)
            viewed.MarkNewComments(*post, *seen);
        shown.insert(post->article());
        added << post;
    }
    if (!added.isEmpty())
        m_PostList->AddRange(added);
}

QCoro::Task<> MainPageViewModel::LoadSideBar(std::shared_ptr<SubRedditInfo> sub)
{
    QPointer<MainPageViewModel> self(this);
    if (!sub)
        co_return;
    // A multi gets an empty side bar without a request.
    if (sub->IsMulti()) {
        SetCurrentSubSideBar(std::make_shared<SideBar::SubInfo>());
        co_return;
    }
    auto about = std::make_shared<SideBar::SubInfo>(co_await GetSideBarInfo::Load(sub));
    // A reply without data leaves the present side bar in place.
    if (!self || !about->data)
        co_return;
    if (about->data->title().isNull()) {
        SetCurrentSubSideBar(std::make_shared<SideBar::SubInfo>());
        co_return;
    }
    // A blank link label gets visible text: "[ ](/r/pics)" becomes "[link](/r/pics)".
    about->data->setDescription(about->data->description().replace(QStringLiteral("[ ]"), QStringLiteral("[link]")));
    SetCurrentSubSideBar(about);
}
