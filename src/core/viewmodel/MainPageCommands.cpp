// The seventeen commands of the main view model.
#include "core/viewmodel/MainPageViewModel.h"

#include "core/app/Navigation.h"
#include "core/session/ServiceNames.h"
#include "core/settings/AppSettings.h"
#include "core/viewmodel/Session.h"
#include "platform/Delay.h"

using namespace std::chrono_literals;

namespace {
// Builds the view model's commands and holds the bodies behind them: showing the home page, a
// selected or typed subreddit, a profile or the inbox. The page bodies are coroutines that take a
// QPointer to the view model before their first wait, and the helpers they share answer false when
// it died meanwhile. LoadSelectedOrSearchedSub records which of the two subreddit loads was
// started last, and the refresh command reads it to repeat that one.
const QString kFlipviewMainView = QStringLiteral("FlipviewMainView");
const QString kProfileView = QStringLiteral("ProfileView");
const QString kMessagingView = QStringLiteral("MessagingView");

// Every gate answers true; one of each kind, shared by all commands.
bool AlwaysTrue()
{
    return true;
}
bool AlwaysTrueFor(const QVariant &)
{
    return true;
}

// A parameter taken as text: the text itself, or none.
std::optional<QString> AsText(const QVariant &parameter)
{
    // Only a real QString counts: a number is not converted, and an empty QVariant gives none,
    // which the loads take as "keep the current sort".
    if (parameter.typeId() == QMetaType::QString)
        return parameter.toString();
    return std::nullopt;
}

// A user name from a parameter's text form; none when it is missing or not a user name.
std::optional<QString> UserNameOf(const QVariant &parameter)
{
    if (!parameter.isValid() || parameter.isNull())
        return std::nullopt;
    // Unlike AsText this converts, so a parameter of another type passes if its text form is a
    // user name.
    const QString name = parameter.toString();
    if (!ServiceNames::IsUserName(name))
        return std::nullopt;
    return name;
}
} // namespace

void MainPageViewModel::CreateCommands()
{
    auto sync = [this](DelegateCommand::Action action) { return new DelegateCommand(std::move(action), AlwaysTrue, this); };
    auto async = [this](AsyncDelegateCommand::Action action) {
        return new AsyncDelegateCommand(std::move(action), AlwaysTrueFor, this);
    };
    m_OpenSideMenuCommand = sync([this](const QVariant &) { SetIsMenuOpen(true); });
    m_LoadHomePageCommand = sync([this](const QVariant &) { LoadHomePageBody(); });
    m_LoadSubRedditCommand = async([this](QVariant sort) { return LoadSubRedditBody(std::move(sort)); });
    m_LoadSearchedSub = async([this](QVariant sort) { return LoadSearchedSubBody(std::move(sort)); });
    // A value other than "Selected" runs the searched load, also before either load has set it.
    m_RefreshAndPostSortCommand = sync([this](const QVariant &sort) {
        if (LoadSelectedOrSearchedSub == QLatin1String("Selected"))
            m_LoadSubRedditCommand->Execute(sort);
        else
            m_LoadSearchedSub->Execute(sort);
    });
    m_ReSortSubRedditListCommand = async([this](QVariant args) { return ReSortSubRedditList(std::move(args)); });
    m_OpenSideBarCommand = sync([this](const QVariant &) { SetIsSideBarOpen(true); });
    // The side bar's subreddit is read when the command runs, not when it is created.
    m_SetSubscriptionCommand = async([this](QVariant) { return SetSubscription(m_CurrentSubSideBar, nullptr); });
    m_LoadSubscriptions = async([this](QVariant) { return LoadSubRedditsFromReddit(); });
    m_LoadMultiRedditsCommand = async([this](QVariant) { return LoadMultiReddits(); });
    m_LoadCommentsCommand = async([this](QVariant sort) { return GetComments(AsText(sort)); });
    m_LoadMorePostsCommand = async([this](QVariant) { return LoadMorePosts(); });
    m_GoToProfilePage = async([this](QVariant name) { return GoToProfilePageBody(std::move(name)); });
    m_LoadProfileInfo = async([this](QVariant name) { return LoadProfileInfoBody(std::move(name)); });
    m_LoadSinglePostCommentsCommand = async([this](QVariant sort) { return LoadSinglePostComments(AsText(sort)); });
    m_ShowHideSearchCommand = sync([this](const QVariant &) { SetShowSearchPrompt(!m_ShowSearchPrompt); });
    m_GoToInboxCommand = async([this](QVariant) { return GoToInboxBody(); });
}

void MainPageViewModel::LoadHomePageBody()
{
    if (!m_MyHomePageSub)
        return;
    // No match is an error here, while ShowAccountChange passes over it quietly.
    auto home = OnlyListedAs(m_MyHomePageSub->Name());
    if (!home)
        throw std::runtime_error("the home subreddit is not in the side list once");
    SetSelectedSubReddit(home);
}

// Loads the posts, then the side bar, one after the other; false means the view model is gone and
// the caller must stop. LoadSubRedditBody passes true, so the side bar follows a selection changed
// during the load. LoadSearchedSubBody passes false, because it has just cleared the selection and
// only its own argument names the subreddit.
QCoro::Task<bool> MainPageViewModel::LoadPostsAndSideBar(std::shared_ptr<SubRedditInfo> subReddit, bool sideBarOfSelection)
{
    QPointer<MainPageViewModel> self(this);
    co_await LoadPosts(subReddit);
    if (!self)
        co_return false;
    // The selection is read again: it may have changed while the posts loaded.
    const std::shared_ptr<SubRedditInfo> sideBarSub = sideBarOfSelection ? m_SelectedSubReddit : subReddit;
    co_await LoadSideBar(sideBarSub);
    co_return bool(self);
}

QCoro::Task<bool> MainPageViewModel::HideHeaderForPage()
{
    // The pauses let the views animate the menu and the header away.
    QPointer<MainPageViewModel> self(this);
    // The header stays 100 ms after the menu starts closing, and the caller goes on 75 ms after
    // the header is hidden: 175 ms in all.
    co_await platform::Delay(100ms);
    if (!self)
        co_return false;
    SetHeaderMode(Mode::Hidden);
    co_await platform::Delay(75ms);
    co_return bool(self);
}

QCoro::Task<> MainPageViewModel::LoadSubRedditBody(QVariant sort)
{
    QPointer<MainPageViewModel> self(this);
    if (!m_SelectedSubReddit)
        co_return;
    LoadSelectedOrSearchedSub = QStringLiteral("Selected");
    if (const auto text = AsText(sort))
        SetCurrentSortMode(*text);
    // The image stays hidden through both loads and returns 100 ms after the side bar's.
    SetShowHeaderImage(false);
    if (!co_await LoadPostsAndSideBar(m_SelectedSubReddit, true))
        co_return;
    co_await platform::Delay(100ms);
    if (self)
        SetShowHeaderImage(true);
}

QCoro::Task<> MainPageViewModel::LoadSearchedSubBody(QVariant sort)
{
    QPointer<MainPageViewModel> self(this);
    // A name that is not a subreddit name never reaches a request.
    if (!m_SearchedSub || !ServiceNames::IsSubRedditName(m_SearchedSub->Name())) {
        SetSearchedSubName(QStringLiteral(""));
        co_return;
    }
    LoadSelectedOrSearchedSub = QStringLiteral("Searched");
    if (const auto text = AsText(sort))
        SetCurrentSortMode(*text);
    // Both sides are lowered, so "Pics" typed finds "pics" in the list and its own entry is used.
    const QString wanted = m_SearchedSub->Name().toLower();
    std::shared_ptr<SubRedditInfo> listed;
    if (m_SubRedditList)
        for (const auto &entry : *m_SubRedditList)
            if (entry->Name().toLower() == wanted) {
                listed = entry;
                break;
            }
    if (!listed) {
        // The local pointer keeps this entry alive across the waits, even if m_SearchedSub is
        // replaced meanwhile.
        auto searched = m_SearchedSub;
        SetSelectedSubReddit(nullptr);
        // A copy: the searched entry follows what is typed in the menu's box.
        m_ShownUnlistedSub = std::make_shared<SubRedditInfo>();
        m_ShownUnlistedSub->setName(searched->Name());
        m_ShownUnlistedSub->setUrl(searched->Url());
        SetCurrentSubReddit(searched->Url());
        SetIsMenuOpen(false);
        if (!co_await LoadPostsAndSideBar(searched, false))
            co_return;
        // Emptied only after both loads, since the entry they were given follows the box.
        SetSearchedSubName(QStringLiteral(""));
        co_return;
    }
    // The wanted subreddit is already selected and one of its posts is open in the flip view, so
    // going back is enough to reach its list. The navigation is not waited for.
    if (m_SelectedSubReddit && m_SelectedSubReddit->Name().toLower() == wanted
        && vmsession::CurrentPageType() == kFlipviewMainView) {
        if (Navigation *nav = vmsession::NavService())
            StartDetached(nav->NavigateBack());
    }
    SetSelectedSubReddit(listed);
}

QCoro::Task<> MainPageViewModel::GoToProfilePageBody(QVariant userName)
{
    QPointer<MainPageViewModel> self(this);
    // Without a usable name there is no profile to show.
    const auto name = UserNameOf(userName);
    // The old profile and its lists are cleared only past this check, so a bad name leaves the
    // page as it was.
    if (!name)
        co_return;
    SetIsMenuOpen(false);
    SetProfile(std::make_shared<ProfileModel>());
    m_UserSubmittedComments->Clear();
    m_UserSubmittedPosts->Clear();
    if (!co_await HideHeaderForPage())
        co_return;
    // With a profile already showing, the page is filled again in place rather than opened a
    // second time.
    if (vmsession::CurrentPageType() != kProfileView) {
        if (Navigation *nav = vmsession::NavService())
            StartDetached(nav->NavigateTo(kProfileView, {}));
    }
    // The profile's own data is started through its command and not waited for here, while the
    // posts and then the comments below are read in turn.
    m_LoadProfileInfo->Execute(*name);
    co_await platform::Delay(100ms);
    if (!self)
        co_return;
    co_await GetUserSubmissions(*name, QString());
    if (!self)
        co_return;
    co_await platform::Delay(100ms);
    if (!self)
        co_return;
    co_await GetUserComments(*name, QString());
}

QCoro::Task<> MainPageViewModel::LoadProfileInfoBody(QVariant userName)
{
    // Checked again because the command can also be run by itself, without GoToProfilePageBody
    // before it.
    const auto name = UserNameOf(userName);
    if (!name)
        co_return;
    co_await GetProfileInfo(*name);
}

QCoro::Task<> MainPageViewModel::GoToInboxBody()
{
    QPointer<MainPageViewModel> self(this);
    SetIsMenuOpen(false);
    if (!co_await HideHeaderForPage())
        co_return;
    // Cleared before the page opens, so it does not start with rows from the last visit.
    if (m_PrivateMessageList)
        m_PrivateMessageList->Clear();
    if (m_InboxCommentReplies)
        m_InboxCommentReplies->Clear();
    if (m_InboxPostReplies)
        m_InboxPostReplies->Clear();
    if (Navigation *nav = vmsession::NavService())
        StartDetached(nav->NavigateTo(kMessagingView, {}));
    co_await platform::Delay(100ms);
    if (!self)
        co_return;
    // False asks for a reload from the first page. The three lists are read in turn and each
    // result is kept, so one that fails does not stop the next from being shown.
    const bool comments = co_await GetCommentReplies(false);
    if (!self)
        co_return;
    const bool posts = co_await GetPostReplies(false);
    if (!self)
        co_return;
    const bool messages = co_await GetMessages(false);
    if (!self)
        co_return;
    // Read only what was shown: a list that did not load keeps its unread items unread.
    if (!comments || !posts || !messages)
        co_return;
    const bool marked = co_await MarkAllAsRead();
    // If the service did not confirm, the count and the flag keep showing unread messages.
    if (!self || !marked)
        co_return;
    SetUnreadMessageCount(0);
    SetHasUnreadMessages(false);
}
