// State, setters and the start-up sequence of the main view model.
#include "core/viewmodel/MainPageViewModel.h"

#include "core/app/App.h"
#include "core/app/Navigation.h"
#include "core/session/ServiceHosts.h"
#include "core/settings/AppSettings.h"
#include "core/storage/ListFiles.h"
#include "core/viewmodel/Session.h"
#include "platform/ApplicationData.h"
#include "platform/Delay.h"
#include "platform/DeviceInfo.h"
#include "platform/Lifecycle.h"

#include <QQmlEngine>
#include <QTimer>
#include <QCoroTimer>

using namespace std::chrono_literals;

namespace vmsession {
// Builds the main view model's state at start-up, connects view events to its handlers and changes
// its properties through setters. The constructor starts InitializeProperties, which creates the
// models and connections before its first wait and afterwards reads the history, the subreddit
// list and the home page. Setters share ownership of their objects, keep QML from taking them over
// and announce changes; raw pointers coming back from views are matched to shared entries first.
// The session functions at the top pass on what App holds.
std::optional<QString> AccountName()
{
    return App::AccountName;
}
// A name that is present but empty counts as signed out. UserPath relies on this to choose its
// suffix.
bool SignedIn()
{
    return App::AccountName && !App::AccountName->isEmpty();
}
Navigation *NavService()
{
    return App::NavService();
}
bool ShowUpdateNotes()
{
    return App::GetShowUpdateNotes();
}
// Without a navigation service the result is a null string, which matches no page name;
// LeaveFlipPageFor then has nothing to leave.
QString CurrentPageType()
{
    Navigation *nav = NavService();
    return nav ? nav->CurrentPageType() : QString();
}
void ReportUnhandled(const QString &what)
{
    App::Current_UnhandledException(what);
}
} // namespace vmsession

namespace {
// Objects QML reads through properties stay owned by C++.
void KeepCppOwned(QObject *object)
{
    // The objects belong to shared pointers. QML can take ownership of a parentless object handed
    // to it by a method and collect it, which would delete it a second time.
    if (object)
        QQmlEngine::setObjectOwnership(object, QQmlEngine::CppOwnership);
}

// Finds the list's own shared pointer for an address that came from a view. Making a new shared
// pointer from the raw one would start a second count and delete the object twice. The address is
// only compared, and a null list or an unlisted address gives null.
template <typename T>
std::shared_ptr<T> FindShared(const std::shared_ptr<ObservableCollection<T>> &list, const T *raw)
{
    if (list)
        for (const auto &item : *list)
            if (item.get() == raw)
                return item;
    return nullptr;
}

// A zero timer fires once control is back in the event loop, so whoever waits on this resumes in a
// later turn. The timer lives in the coroutine's frame and so lasts through the wait.
QCoro::Task<> NextTurn()
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(0);
    co_await timer;
}

// Nobody awaits a detached task, so an exception leaving it would reach no caller. It is caught
// here and reported; the second handler takes what does not derive from std::exception.
QCoro::Task<> Guarded(QCoro::Task<> task)
{
    try {
        co_await std::move(task);
    } catch (const std::exception &e) {
        vmsession::ReportUnhandled(QString::fromUtf8(e.what()));
    } catch (...) {
        vmsession::ReportUnhandled(QStringLiteral("unknown error"));
    }
}
} // namespace

// The task runs at once up to its first wait, then control returns to the caller. Dropping the
// returned QCoro task does not stop it, so a detached coroutine must guard its own use of the view
// model, as the QPointer checks do.
void MainPageViewModel::StartDetached(QCoro::Task<> task)
{
    Guarded(std::move(task));
}

MainPageViewModel::MainPageViewModel(QObject *parent) : ViewModelBase(parent)
{
    // 1: the fields that steer behaviour (declared with their values); 2: the base is built.
    localSettings = &platform::ApplicationData::LocalSettings();
    // 3: runs to its first wait.
    StartDetached(InitializeProperties());
    // 4
    auto &lifecycle = platform::Lifecycle::Instance();
    // Connected after the first part of start-up has run, so both handlers find the models already
    // created. Qt drops the connections when this object is destroyed.
    connect(&lifecycle, &platform::Lifecycle::Suspending, this, &MainPageViewModel::Current_Suspending);
    connect(&lifecycle, &platform::Lifecycle::Resuming, this, &MainPageViewModel::Current_Resuming);
}

MainPageViewModel::~MainPageViewModel() = default;

// The part before NextTurn runs inside the constructor; the rest runs from the event loop. Each
// later step awaits the one before, and the guard is tested after each wait because the window may
// have closed meanwhile.
QCoro::Task<> MainPageViewModel::InitializeProperties()
{
    QPointer<MainPageViewModel> self(this);
    // Runs on every exit, early returns and exceptions included, so anyone waiting for
    // StartUpEnded is released even when a step fails. The flag is set before the signal, so a
    // listener already reads it as true.
    struct Finish {
        QPointer<MainPageViewModel> vm;
        ~Finish()
        {
            if (vm) {
                vm->m_startUpFinished = true;
                emit vm->StartUpEnded();
            }
        }
    } finish{self};

    SetPostList(std::make_shared<SubRedditPostCollection>());
    // Set before CreateCommands: SetSelectedPost executes the comment command when there is one,
    // and this empty post has no comments to load.
    SetSelectedPost(std::make_shared<SubRedditPost>());
    SetSubRedditList(std::make_shared<SubRedditInfoCollection>());
    SetCurrentSubSideBar(std::make_shared<SideBar::SubInfo>());
    SetSearchedSub(std::make_shared<SubRedditInfo>());
    SetSearchSuggestions(std::make_shared<SubRedditInfoCollection>());
    SetTappedLink(std::make_shared<::TappedLink>());
    SetLoadingMorePosts(false);
    SetProfile(std::make_shared<ProfileModel>());
    SetShowSearchPrompt(false);
    SetShowPostListAppBarButtons(true);
    CreateCommands();
    // Connected before the first wait, so a failing step cannot leave the views unheard.
    ConnectViewEvents();
    SetUserSubmittedPosts(std::make_shared<SubRedditPostCollection>());
    SetUserSubmittedComments(std::make_shared<CommentCollection>());
    // The name is dereferenced only after SignedIn has found it present and not empty.
    SetUserAccountName(vmsession::SignedIn() ? *vmsession::AccountName() : QStringLiteral("Log In"));
    SetHeaderMode(Mode::Default);
    SetHeaderText(QStringLiteral("Loading..."));
    SetAppSettings(std::make_shared<::AppSettings>());

    // The first wait: the constructor returns here, and a derived class is complete on resuming.
    co_await NextTurn();
    if (!self)
        co_return;
    // Until this load ends m_ViewedPostList may be null, which is why the post loaders fall back
    // to an empty history.
    auto history = co_await SaveLoadViewedPostHistory::Load();
    if (!self)
        co_return;
    // The newest entries, as many as the app keeps: a longer file is not one it wrote.
    if (history.size() > ViewedHistoryLimit)
        history.remove(0, history.size() - ViewedHistoryLimit);
    m_ViewedPostList = std::make_shared<StoredListXml::ViewedPostList>(std::move(history));

    // The subreddits have to be listed before the home page is looked up, because OnlyListedAs
    // searches m_SubRedditList.
    auto fromFile = co_await LoadSubRedditsFromFile();
    if (!self)
        co_return;
    if (!fromFile) {
        co_await LoadSubRedditsFromReddit();
        if (!self)
            co_return;
    } else {
        for (const auto &entry : *fromFile)
            m_SubRedditList->Add(entry);
    }

    GetSavedHomePageSubReddit();
    if (m_MyHomePageSub) {
        co_await platform::Delay(500ms);
        if (!self)
            co_return;
        // Looked up after the wait; none or several matches skip the selection.
        if (auto home = m_MyHomePageSub ? OnlyListedAs(m_MyHomePageSub->Name()) : nullptr) {
            // SetSelectedSubReddit closes the menu when this is true. No wait lies between the two
            // assignments, so no other selection sees the lowered value.
            allowMenuToClose = false;
            SetSelectedSubReddit(home);
            allowMenuToClose = true;
        }
    }

    if (vmsession::ShowUpdateNotes()) {
        // Awaited, so the message count and the clipboard offer come only after this command has
        // finished.
        co_await OpenCommand(ViewCommand::Kind::ShowUpdateNotes, {}, {});
        if (!self)
            co_return;
    }
    co_await CheckNewMessageCount();
    if (!self)
        co_return;
    co_await ClipboardOffer();
    if (!self)
        co_return;
    co_await UpdateSavedSubRedditList();
    if (!self)
        co_return;
    RecordScreenSize();
}

// Offers to open a subreddit link found on the clipboard. Exceptions are swallowed here, because
// one passing through would end start-up before the saved list is updated and the screen size
// recorded.
QCoro::Task<> MainPageViewModel::ClipboardOffer()
{
    QPointer<MainPageViewModel> self(this);
    try {
        const std::optional<QString> text = co_await platform::ClipboardTextAsync();
        if (!self || !text)
            co_return;
        // The first post load finishes first; a load that never ends stops the wait.
        for (int waited = 0; m_IsSubLoading && waited < 300; ++waited) {
            // The limit is 300 turns of 100 ms, about 30 seconds. After that the text is still
            // examined, even if the load goes on.
            co_await platform::Delay(100ms);
            if (!self)
                co_return;
        }
        // The web host's authority (with its port when it has one), e.g. "www.reddit.com".
        const QUrl web(ServiceHosts::PublicWebHost());
        QString authority = web.host();
        // QUrl gives -1 when the address names no port, so only an explicit one is added: host
        // "localhost" with port 8080 becomes "localhost:8080".
        if (web.port() > 0)
            authority += QLatin1Char(':') + QString::number(web.port());
        const QString path = authority + QStringLiteral("/r/");
        const bool offered = text->startsWith(QLatin1String("/r/")) || text->startsWith(QStringLiteral("https://") + path)
            || text->startsWith(QStringLiteral("http://") + path) || (!authority.isEmpty() && text->startsWith(path));
        if (offered)
            co_await OpenTappedLink(*text, true);
    } catch (...) {
        // The offer is a convenience: nothing is shown.
    }
}

void MainPageViewModel::RecordScreenSize()
{
    const QSize raw = platform::RawScreenSize();
    // The comparison is strict, so a square screen counts as landscape; 1080 by 1920 gives
    // "Portrait" and a width of 1080. m_AppSettings must be set before this runs, which
    // InitializeProperties sees to.
    m_AppSettings->SetScreenOrientation(raw.height() > raw.width() ? QStringLiteral("Portrait") : QStringLiteral("Landscape"));
    m_AppSettings->SetScreenWidth(raw.width());
}

void MainPageViewModel::GetSavedHomePageSubReddit()
{
    const QString key = QStringLiteral("HomePageSub");
    QString name = localSettings->LookupText(key);
    // The test is for the key and not for the text, so the default is written only when nothing
    // has been stored yet.
    if (!localSettings->HasKey(key)) {
        name = QStringLiteral("frontpage");
        localSettings->Insert(key, name);
    }
    // With no match or several, the home page stays unset and the stored name is kept for the next
    // start.
    if (auto found = OnlyListedAs(name))
        SetMyHomePageSub(found);
}

// Gives an entry only when exactly one has this name: "pics" listed once is returned, listed twice
// gives null. The comparison is case-sensitive.
std::shared_ptr<SubRedditInfo> MainPageViewModel::OnlyListedAs(const QString &name) const
{
    std::shared_ptr<SubRedditInfo> found;
    if (m_SubRedditList)
        for (const auto &entry : *m_SubRedditList)
            if (entry->Name() == name) {
                if (found)
                    return nullptr;
                found = entry;
            }
    return found;
}

// Views raise their events on shared instances, so the view model needs no pointer to any view.
// This must run once per view model: a second run would connect everything twice and handle each
// tap twice. With this object as the receiver, Qt removes the connections on its destruction.
void MainPageViewModel::ConnectViewEvents()
{
    using Self = MainPageViewModel;
    // One handler serves link taps as well as full screen, new posts, added comments, flair, edits
    // and deletions. A change to it reaches all the connections below that name it.
    auto link = &Self::SelfPostContentPanel_LinkTapped;
    auto &selfPost = SelfPostContentPanelEvents::Instance();
    auto &comments = CommentsViewEvents::Instance();
    auto &postView = PostViewEvents::Instance();
    auto &postSmall = PostViewSmallEvents::Instance();
    auto &title = FlipviewTitleContentViewEvents::Instance();
    auto &swipe = FlipviewTitleContentViewSwipeCommentsEvents::Instance();
    auto &fancy = FlipviewTitleContentViewFancyEvents::Instance();
    auto &flipMain = FlipviewMainViewEvents::Instance();
    auto &flipControl = FlipviewMainUserControlEvents::Instance();
    auto &postList = PostListViewEvents::Instance();
    auto &profile = ProfileViewCommentsEvents::Instance();
    auto &inbox = InboxCommentViewEvents::Instance();
    // In the order of the table of view events.
    connect(&selfPost, &SelfPostContentPanelEvents::LinkTapped, this, link);
    connect(&comments, &CommentsViewEvents::LinkTapped, this, link);
    // Saving and voting from the post views and the flip view titles end in the same two handlers,
    // so those must not assume which view sent the event.
    connect(&postView, &PostViewEvents::SaveTapped, this, &Self::PostView_SaveTapped);
    connect(&postView, &PostViewEvents::UpvoteDownvote, this, &Self::PostView_UpvoteDownvote);
    connect(&postSmall, &PostViewSmallEvents::UpvoteDownvote, this, &Self::PostView_UpvoteDownvote);
    connect(&title, &FlipviewTitleContentViewEvents::SaveTapped, this, &Self::PostView_SaveTapped);
    connect(&title, &FlipviewTitleContentViewEvents::UpvoteDownvote, this, &Self::PostView_UpvoteDownvote);
    connect(&swipe, &FlipviewTitleContentViewSwipeCommentsEvents::SaveTapped, this, &Self::PostView_SaveTapped);
    connect(&swipe, &FlipviewTitleContentViewSwipeCommentsEvents::UpvoteDownvote, this, &Self::PostView_UpvoteDownvote);
    connect(&fancy, &FlipviewTitleContentViewFancyEvents::SaveTapped, this, &Self::PostView_SaveTapped);
    connect(&fancy, &FlipviewTitleContentViewFancyEvents::UpvoteDownvote, this, &Self::PostView_UpvoteDownvote);
    connect(&flipMain, &FlipviewMainViewEvents::ShowHideComments, this, &Self::FlipviewTitleContentView_ShowHideComments);
    connect(&title, &FlipviewTitleContentViewEvents::OpenPostFullscreen, this, link);
    connect(&swipe, &FlipviewTitleContentViewSwipeCommentsEvents::OpenPostFullscreen, this, link);
    connect(&fancy, &FlipviewTitleContentViewFancyEvents::OpenPostFullscreen, this, link);
    connect(&postList, &PostListViewEvents::SubmitNewPost, this, link);
    connect(&flipMain, &FlipviewMainViewEvents::AddCommentTapped, this, link);
    connect(&flipControl, &FlipviewMainUserControlEvents::AddCommentTapped, this, link);
    // Comment votes from the comments, profile and inbox views share this handler too.
    connect(&comments, &CommentsViewEvents::UpvoteDownvoteComment, this, &Self::CommentsView_UpvoteDownvoteComment);
    connect(&comments, &CommentsViewEvents::CollapseChildrenComments, this, &Self::CommentsView_CollapseChildrenComments);
    connect(&comments, &CommentsViewEvents::ShowChildrenComments, this, &Self::CommentsView_ShowChildrenComments);
    connect(&profile, &ProfileViewCommentsEvents::UpvoteDownvoteComment, this, &Self::CommentsView_UpvoteDownvoteComment);
    connect(&profile, &ProfileViewCommentsEvents::LinkTapped, this, link);
    connect(&inbox, &InboxCommentViewEvents::UpvoteDownvoteComment, this, &Self::CommentsView_UpvoteDownvoteComment);
    connect(&inbox, &InboxCommentViewEvents::LinkTapped, this, link);
    connect(&inbox, &InboxCommentViewEvents::EditComment, this, link);
    connect(&flipMain, &FlipviewMainViewEvents::GetSetFlair, this, link);
    connect(&flipControl, &FlipviewMainUserControlEvents::GetSetFlair, this, link);
    connect(&flipMain, &FlipviewMainViewEvents::EditPost, this, link);
    connect(&flipControl, &FlipviewMainUserControlEvents::EditPost, this, link);
    connect(&comments, &CommentsViewEvents::EditComment, this, link);
    connect(&comments, &CommentsViewEvents::DeleteComment, this, link);
    connect(&postSmall, &PostViewSmallEvents::HidePost, this, &Self::PostViewSmall_HidePost);
    connect(&postView, &PostViewEvents::HidePost, this, &Self::PostViewSmall_HidePost);
}

// --- setters ---

void MainPageViewModel::SetPostList(std::shared_ptr<SubRedditPostCollection> value)
{
    // Done before the change is announced, since QML may read the object as soon as it hears of
    // it, and before the move, which leaves the value empty.
    KeepCppOwned(value.get());
    SetAndNotify(m_PostList, std::move(value), "PostList");
}

// Moves the selection in a fixed order: the old post is released, the new one is stored and told
// to load, its comments are requested, and only then do the views hear of the change.
void MainPageViewModel::SetSelectedPost(std::shared_ptr<SubRedditPost> value)
{
    // Choosing the same post again must not release its content or load its comments anew.
    if (value == m_SelectedPost)
        return;
    KeepCppOwned(value.get());
    // Has to run while m_SelectedPost is still the old post, because SetPreviousSelectedPost takes
    // the current mark from it.
    SetPreviousSelectedPost(m_SelectedPost);
    m_SelectedPost = std::move(value);
    if (m_SelectedPost) {
        m_SelectedPost->setLoadContent(true);
        // Runs after the member is replaced, so a command that reads the selection finds the new
        // post.
        if (m_LoadCommentsCommand)
            m_LoadCommentsCommand->Execute();
        m_SelectedPost->setIsCurrentPost(true);
    }
    OnPropertyChanged("SelectedPost");
}

// The post left behind gives up its content, comments and album pictures.
void MainPageViewModel::SetPreviousSelectedPost(std::shared_ptr<SubRedditPost> value)
{
    if (value == m_PreviousSelectedPost)
        return;
    KeepCppOwned(value.get());
    m_PreviousSelectedPost = std::move(value);
    if (const auto &left = m_PreviousSelectedPost) {
        left->setLoadContent(false);
        left->setViewingComments(false);
        if (left->commentList()) {
            // Only a finished, non-empty list is worth keeping; one still loading would come back
            // incomplete.
            if (!left->loadingComments() && !left->commentList()->IsEmpty()) {
                // An older entry for the same post goes first, so one post never fills both
                // places. The entry holds the post weakly and does not keep it alive.
                m_LeftComments.removeIf([&left](const LeftComments &kept) { return kept.post.lock() == left; });
                // The items are taken here because Clear empties the list just below. After
                // leaving A, B and C in turn, B and C remain.
                m_LeftComments.append({left, left->commentList()->Items(), left->CollapsedComments()});
                // The post just left and the one before it: a link opened and the way back.
                while (m_LeftComments.size() > 2)
                    m_LeftComments.removeFirst();
            }
            left->commentList()->Clear();
            left->setCollapsedComments({});
        }
        if (left->albumImageList() && !left->albumImageList()->IsEmpty()) {
            left->albumImageList()->Clear();
            left->setShowAlbumFlipView(false);
        }
        // When called from SetSelectedPost this is still the post being left, not the one about to
        // be selected.
        if (m_SelectedPost)
            m_SelectedPost->setIsCurrentPost(false);
    }
    OnPropertyChanged("PreviousSelectedPost");
}

void MainPageViewModel::SetAppSettings(std::shared_ptr<::AppSettings> value)
{
    KeepCppOwned(value.get());
    SetAndNotify(m_AppSettings, std::move(value), "AppSettings");
}

void MainPageViewModel::SetSubRedditList(std::shared_ptr<SubRedditInfoCollection> value)
{
    KeepCppOwned(value.get());
    SetAndNotify(m_SubRedditList, std::move(value), "SubRedditList");
}

void MainPageViewModel::SetPinnedSubRedditList(std::shared_ptr<SubRedditInfoCollection> value)
{
    KeepCppOwned(value.get());
    // Setting the same collection again keeps its connections. For a new one the old connections
    // go first, so changes to a collection no longer shown are not stored as pins.
    if (value != m_PinnedSubRedditList) {
        // Whichever collection is set (start-up, sign-in, sign-out, reload), its changes are stored.
        for (auto &connection : m_pinConnections)
            disconnect(connection);
        if (auto *pins = value.get()) {
            // Insertions, removals and resets reach the handler; a change inside an existing row
            // is not among them.
            m_pinConnections[0] = connect(pins, &QAbstractItemModel::rowsInserted, this, &MainPageViewModel::PinnedSubRedditList_CollectionChanged);
            m_pinConnections[1] = connect(pins, &QAbstractItemModel::rowsRemoved, this, &MainPageViewModel::PinnedSubRedditList_CollectionChanged);
            m_pinConnections[2] = connect(pins, &QAbstractItemModel::modelReset, this, &MainPageViewModel::PinnedSubRedditList_CollectionChanged);
        }
    }
    SetIfChanged(m_PinnedSubRedditList, std::move(value), "PinnedSubRedditList");
}

// Derives the header from the path: "/r/pics" gives "pics", and for the account bob
// "/user/bob/m/art" gives "art". This also replaces the "Search Results" header, after which
// LoadMorePosts pages the listing again.
void MainPageViewModel::SetCurrentSubReddit(const QString &value)
{
    m_CurrentSubReddit = value;
    QString header = value;
    header.remove(QStringLiteral("/r/"));
    header.remove(QStringLiteral("/user/") + vmsession::AccountName().value_or(QString()) + QStringLiteral("/m/"));
    m_HeaderText = header;
    OnPropertyChanged(QStringLiteral("HeaderText"));
    OnPropertyChanged(QStringLiteral("CurrentSubReddit"));
}

void MainPageViewModel::SetSelectedSubReddit(std::shared_ptr<SubRedditInfo> value)
{
    // Reset even when the selection stays the same, so it must come before the comparison.
    m_ShownUnlistedSub.reset();
    if (value == m_SelectedSubReddit)
        return;
    KeepCppOwned(value.get());
    m_SelectedSubReddit = value;
    // Clearing the selection leaves path, header and sort mode as they are; LoadSearchPosts counts
    // on this, as it sets its own header just before.
    if (value) {
        if (value->Name() == QLatin1String("frontpage"))
            SetCurrentSubReddit(QStringLiteral("frontpage"));
        else if (value->Name() == QLatin1String("saved"))
            SetCurrentSubReddit(QStringLiteral("saved"));
        else {
            // Trailing slashes are cut so that path and header come out clean: "/r/pics/" becomes
            // "/r/pics".
            QString url = value->Url();
            while (url.endsWith(QLatin1Char('/')))
                url.chop(1);
            SetCurrentSubReddit(url);
        }
        if (allowMenuToClose)
            SetIsMenuOpen(false);
        const QString sort = m_AppSettings ? m_AppSettings->SelectedSubSort() : QString();
        // A missing setting falls back to "hot"; a stored one is lower-cased, so "Top" becomes
        // "top".
        SetCurrentSortMode(sort.isNull() ? QStringLiteral("hot") : sort.toLower());
    }
    OnPropertyChanged(QStringLiteral("SelectedSubReddit"));
}

// Turns the raw pointer from a view into the shared entry that owns it. Null clears the selection;
// a pointer found in none of the lists changes nothing.
void MainPageViewModel::SetSelectedSubRedditObject(SubRedditInfo *value)
{
    if (!value) {
        SetSelectedSubReddit(nullptr);
        return;
    }
    // A view hands back an entry of one of the lists it shows.
    for (const auto &list : {m_SubRedditList, m_SearchSuggestions, m_PinnedSubRedditList, m_SearchedSubs, favSubs})
        if (auto entry = FindShared(list, value)) {
            SetSelectedSubReddit(entry);
            return;
        }
}

void MainPageViewModel::SetSearchedSub(std::shared_ptr<SubRedditInfo> value)
{
    KeepCppOwned(value.get());
    SetIfChanged(m_SearchedSub, std::move(value), "SearchedSub");
}

// Each change of the typed name rebuilds the suggestions from m_SubRedditList, without a request
// to the service.
void MainPageViewModel::SetSearchedSubName(const QString &value)
{
    if (value == m_SearchedSubName)
        return;
    m_SearchedSubName = value;
    if (!value.isEmpty()) {
        if (m_SearchedSub) {
            // The searched entry follows the text: typing "pics" gives it the name "pics" and the
            // address "/r/pics".
            m_SearchedSub->setName(value);
            m_SearchedSub->setUrl(QStringLiteral("/r/") + value);
        }
        if (m_SearchSuggestions)
            m_SearchSuggestions->Clear();
        // Matches go into a new collection, which is filled before it is set, so the views are
        // told once about a complete list.
        auto suggestions = std::make_shared<SubRedditInfoCollection>();
        // Both sides are lower-cased, so "Pi" finds "pics"; only the start of a name counts.
        const QString prefix = value.toLower();
        if (m_SubRedditList)
            for (const auto &entry : *m_SubRedditList)
                if (entry->Name().toLower().startsWith(prefix))
                    suggestions->Add(entry);
        SetSearchSuggestions(suggestions);
    } else if (m_SearchSuggestions) {
        m_SearchSuggestions->Clear();
    }
    OnPropertyChanged(QStringLiteral("SearchedSubName"));
}

void MainPageViewModel::SetMyHomePageSub(std::shared_ptr<SubRedditInfo> value)
{
    if (value == m_MyHomePageSub)
        return;
    KeepCppOwned(value.get());
    m_MyHomePageSub = value;
    // Stored at once for the next start. Null clears the property but leaves the stored name
    // alone.
    if (value)
        localSettings->Insert(QStringLiteral("HomePageSub"), value->Name());
    OnPropertyChanged(QStringLiteral("MyHomePageSub"));
}

void MainPageViewModel::SetSearchSuggestions(std::shared_ptr<SubRedditInfoCollection> value)
{
    KeepCppOwned(value.get());
    SetIfChanged(m_SearchSuggestions, std::move(value), "SearchSuggestions");
}

// Packs the side bar record into a map that QML can read, with the data as a plain QObject
// pointer. An unset side bar gives an empty map.
QVariantMap MainPageViewModel::CurrentSubSideBarValue() const
{
    if (!m_CurrentSubSideBar)
        return {};
    // The setter's value wraps this object, so the inner data needs its own mark before QML
    // receives it.
    KeepCppOwned(m_CurrentSubSideBar->data.get());
    return {{QStringLiteral("kind"), m_CurrentSubSideBar->kind},
            {QStringLiteral("data"), QVariant::fromValue(static_cast<QObject *>(m_CurrentSubSideBar->data.get()))}};
}

void MainPageViewModel::SetTappedLink(std::shared_ptr<::TappedLink> value)
{
    KeepCppOwned(value.get());
    SetIfChanged(m_TappedLink, std::move(value), "TappedLink");
}

void MainPageViewModel::SetProfile(std::shared_ptr<ProfileModel> value)
{
    if (value == m_Profile)
        return;
    KeepCppOwned(value.get());
    m_Profile = value;
    // The button shows only on the account's own profile. It is worked out here, at the moment of
    // setting, so m_UserAccountName has to be up to date by then.
    SetShowLogoutButton(value && value->data() && value->data()->name == m_UserAccountName);
    OnPropertyChanged(QStringLiteral("Profile"));
}

void MainPageViewModel::SetUserSubmittedPosts(std::shared_ptr<SubRedditPostCollection> value)
{
    KeepCppOwned(value.get());
    SetAndNotify(m_UserSubmittedPosts, std::move(value), "UserSubmittedPosts");
}

void MainPageViewModel::SetUserSubmittedComments(std::shared_ptr<CommentCollection> value)
{
    KeepCppOwned(value.get());
    SetAndNotify(m_UserSubmittedComments, std::move(value), "UserSubmittedComments");
}

// Changes the current mark from the old post to the new one. Unlike SetSelectedPost it starts no
// comment load; GetUserSubmissions does that itself.
void MainPageViewModel::SetSelectedProfilePost(std::shared_ptr<SubRedditPost> value)
{
    if (value == m_SelectedProfilePost)
        return;
    KeepCppOwned(value.get());
    SetPreviousProfilePost(m_SelectedProfilePost);
    m_SelectedProfilePost = std::move(value);
    if (m_SelectedProfilePost)
        m_SelectedProfilePost->setIsCurrentPost(true);
    OnPropertyChanged("SelectedProfilePost");
}

// The post left behind only loses its current mark, while SetPreviousSelectedPost also releases
// content and comments.
void MainPageViewModel::SetPreviousProfilePost(std::shared_ptr<SubRedditPost> value)
{
    if (value == m_PreviousProfilePost)
        return;
    KeepCppOwned(value.get());
    m_PreviousProfilePost = std::move(value);
    if (m_PreviousProfilePost)
        m_PreviousProfilePost->setIsCurrentPost(false);
    OnPropertyChanged("PreviousProfilePost");
}

void MainPageViewModel::SetShowSearchPrompt(bool value)
{
    // LoadSearchPosts calls this for each page, and the early return keeps the title bar event
    // from being sent again each time.
    if (value == m_ShowSearchPrompt)
        return;
    m_ShowSearchPrompt = value;
    auto &events = MainPageViewModelEvents::Instance();
    // Prompt and custom title bar exclude each other: showing the one hides the other.
    if (value) {
        if (Navigation *nav = vmsession::NavService())
            nav->UpdateBackButtonVisibility();
        emit events.ShowHideCustomTitleBar(QStringLiteral("Hide"));
    } else {
        emit events.ShowHideCustomTitleBar(QStringLiteral("Show"));
    }
    OnPropertyChanged(QStringLiteral("ShowSearchPrompt"));
}

void MainPageViewModel::SetSearchedSubs(std::shared_ptr<SubRedditInfoCollection> value)
{
    KeepCppOwned(value.get());
    SetIfChanged(m_SearchedSubs, std::move(value), "SearchedSubs");
}

void MainPageViewModel::SetPrivateMessageList(std::shared_ptr<MessageThreadCollection> value)
{
    KeepCppOwned(value.get());
    SetIfChanged(m_PrivateMessageList, std::move(value), "PrivateMessageList");
}

void MainPageViewModel::SetSelectedMessageThread(std::shared_ptr<Messages::MessageThread> value)
{
    KeepCppOwned(value.get());
    SetIfChanged(m_SelectedMessageThread, std::move(value), "SelectedMessageThread");
}

void MainPageViewModel::SetInboxCommentReplies(std::shared_ptr<CommentCollection> value)
{
    KeepCppOwned(value.get());
    SetIfChanged(m_InboxCommentReplies, std::move(value), "InboxCommentReplies");
}

void MainPageViewModel::SetInboxPostReplies(std::shared_ptr<CommentCollection> value)
{
    KeepCppOwned(value.get());
    SetIfChanged(m_InboxPostReplies, std::move(value), "InboxPostReplies");
}

// Only posts in m_PostList can be selected this way. A pointer to a post that has since left the
// list is ignored and the selection stays.
void MainPageViewModel::SetSelectedPostObject(SubRedditPost *value)
{
    if (!value)
        SetSelectedPost(nullptr);
    else if (auto post = FindShared(m_PostList, value))
        SetSelectedPost(post);
}

// Looks in the user's submitted posts instead of the main list, so a post object from the main
// list is not accepted here.
void MainPageViewModel::SetSelectedProfilePostObject(SubRedditPost *value)
{
    if (!value)
        SetSelectedProfilePost(nullptr);
    else if (auto post = FindShared(m_UserSubmittedPosts, value))
        SetSelectedProfilePost(post);
}

// Follows the same rule for message threads: null clears the selection, and an unlisted thread
// leaves it alone.
void MainPageViewModel::SetSelectedMessageThreadObject(Messages::MessageThread *value)
{
    if (!value)
        SetSelectedMessageThread(nullptr);
    else if (auto thread = FindShared(m_PrivateMessageList, value))
        SetSelectedMessageThread(thread);
}
