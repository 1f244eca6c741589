/*
 * Connects one user's profile page to the shared view model, and hosts the viewer for a post
 * opened on its own page. A tap runs from ItemTapped through SelectIndex to OpenPost, which picks
 * the place to show the post by the UI mode and then loads its comments. The selection lives in
 * the view model, so both pages work on the same SelectedProfilePost. Slow work runs in coroutines
 * that hold the view model through a QPointer, since it may be gone after a wait. Leaving by Back
 * is what resets the selection, the caching and the post's flags.
 */
#include "Views/ProfilePage/ProfileView.h"

#include "Views/ViewSupport.h"
#include "core/app/App.h"
#include "core/app/Navigation.h"
#include "core/service/FormBody.h"
#include "core/settings/CommentViewingModes.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>

namespace {
const QString kWide = QStringLiteral("WideState");
const QString kNarrow = QStringLiteral("NarrowState");
} // namespace

ProfileViewBase::ProfileViewBase(QQuickItem *parent) : customcontrols::AutoAnimatedPage(parent), m_vm(views::MainViewModel())
{
    // Kept alive while the user goes forward to another page; OnNavigatingFrom switches this off
    // on Back.
    SetCacheMode(NavigationCacheMode::Enabled);
    if (!m_vm)
        return;
    // The row depends on both the selected post and the list it is looked up in, so a change of
    // either one announces it.
    connect(m_vm, &MainPageViewModel::SelectedProfilePostChanged, this, &ProfileViewBase::selectedIndexChanged);
    connect(m_vm, &MainPageViewModel::UserSubmittedPostsChanged, this, &ProfileViewBase::selectedIndexChanged);
    connect(m_vm, &MainPageViewModel::ProfileChanged, this, &ProfileViewBase::WatchProfile);
    // The profile may have been set before this page existed, so the first look cannot wait for a
    // signal.
    WatchProfile();
}

void ProfileViewBase::componentComplete()
{
    customcontrols::AutoAnimatedPage::componentComplete();
    // Done here rather than in the constructor because the markup has assigned the two lists only
    // by now.
    views::HookPagedLists(this, m_vm, {
        {m_lstPosts, [this] { lstPosts_EndDetectedEvent(); }, &::MainPageViewModel::LoadingProfilePosts,
         &::MainPageViewModel::LoadingProfilePostsChanged},
        {m_lstComments, [this] { lstComments_EndDetectedEvent(); }, &::MainPageViewModel::LoadingProfileComments,
         &::MainPageViewModel::LoadingProfileCommentsChanged},
    });
}

// Moves the connection from the old record to the new one, so a replaced profile no longer
// triggers updates here. The signal at the end goes out even when the record is the same.
void ProfileViewBase::WatchProfile()
{
    ProfileModel *profile = m_vm && m_vm->Profile() ? m_vm->Profile().get() : nullptr;
    if (profile != m_watchedProfile) {
        disconnect(m_profileConnection);
        m_watchedProfile = profile;
        if (profile)
            m_profileConnection = connect(profile, &ViewModelBase::PropertyChanged, this, [this](const QString &name) {
                // An empty name is taken to mean that anything may have changed, so it counts as a
                // change of data too.
                if (name.isEmpty() || name == QLatin1String("data"))
                    emit profileChanged();
            });
    }
    emit profileChanged();
}

// The raw pointer is borrowed from the record and lasts only until its data is replaced; use it at
// once and don't store it.
const ProfileModel::Data *ProfileViewBase::ProfileData() const
{
    return m_watchedProfile && m_watchedProfile->data() ? m_watchedProfile->data().get() : nullptr;
}

QVariant ProfileViewBase::ProfileName() const
{
    const auto *data = ProfileData();
    return data ? QVariant(data->name.isNull() ? QString(QLatin1String("")) : data->name) : QVariant();
}

QVariant ProfileViewBase::ProfileCreated() const
{
    const auto *data = ProfileData();
    return data ? QVariant(data->created) : QVariant();
}

QVariant ProfileViewBase::LinkKarma() const
{
    const auto *data = ProfileData();
    return data ? QVariant(QString::number(data->link_karma)) : QVariant();
}

QVariant ProfileViewBase::CommentKarma() const
{
    const auto *data = ProfileData();
    return data ? QVariant(QString::number(data->comment_karma)) : QVariant();
}

QString ProfileViewBase::UserName() const
{
    if (!m_vm || !m_vm->Profile() || !m_vm->Profile()->data())
        return {};
    return m_vm->Profile()->data()->name;
}

// Compares the objects themselves, not their ids: a second object for the same post gives -1.
int ProfileViewBase::SelectedIndex() const
{
    if (!m_vm || !m_vm->UserSubmittedPosts() || !m_vm->SelectedProfilePost())
        return -1;
    const auto &items = m_vm->UserSubmittedPosts()->Items();
    for (qsizetype i = 0; i < items.size(); ++i)
        if (items.at(i) == m_vm->SelectedProfilePost())
            return int(i);
    return -1;
}

// An index outside the list leaves the selection alone, so a list reporting -1 does not clear
// SelectedProfilePost. With 3 posts, 0 to 2 are accepted.
void ProfileViewBase::SelectIndex(int index)
{
    if (!m_vm || !m_vm->UserSubmittedPosts())
        return;
    const auto list = m_vm->UserSubmittedPosts();
    std::shared_ptr<SubRedditPost> post = index >= 0 && index < list->Count() ? list->At(index) : nullptr;
    if (post && post != m_vm->SelectedProfilePost())
        m_vm->SetSelectedProfilePost(post);
}

void ProfileViewBase::AutoAnimatedPage_Loaded()
{
    const auto post = m_vm ? m_vm->SelectedProfilePost() : nullptr;
    if (!post)
        return;
    // A post the page lists was picked for it (the first one once the posts arrive, which on a
    // quick answer is before the page is made, or a tap): it keeps its content. Any other gives it up.
    if (const auto posts = m_vm->UserSubmittedPosts(); posts && posts->Items().contains(post))
        return;
    post->setLoadContent(false);
}

void ProfileViewBase::ItemTapped(QQuickItem *cell, int index, qreal x, qreal y)
{
    const std::optional<QQuickItem *> source = views::CellTapSource(cell, {x, y});
    // No value means a control took the tap. A null item inside a value is still a tap on the
    // card, and goes on with an empty name.
    if (!source)
        return;
    // Must come before lstPosts_Tapped, because OpenPost gives up when no listed post is selected.
    SelectIndex(index);
    lstPosts_Tapped(*source);
}

void ProfileViewBase::lstPosts_Tapped(QQuickItem *source)
{
    OpenPost(source ? source->objectName() : QString());
}

// The name is taken by value because a coroutine's reference parameter could dangle after a wait.
QCoro::Task<> ProfileViewBase::OpenPost(QString sourceName)
{
    QPointer<::MainPageViewModel> vm = m_vm;
    // A hit on an element named, say, "btnShare" stops here: the post stays selected but is not
    // opened.
    if (!vm || SelectedIndex() < 0 || sourceName.contains(QLatin1String("btn")))
        co_return;
    if (vm->CurrentUIMode() == kNarrow) {
        if (Navigation *nav = App::NavService())
            nav->NavigateTo(QStringLiteral("ProfileSinglePostView"), QVariant());
    } else {
        emit Events().ShowSinglePostFullScreenEvent();
    }
    // The place for the post is opened first, so it need not wait for the comments. The pointer is
    // checked again because navigation and event handlers have run in between.
    if (vm)
        co_await vm->LoadSinglePostComments(std::nullopt);
}

void ProfileViewBase::lstPosts_EndDetectedEvent()
{
    LoadMorePosts();
}

// Continues after the last post in the list. An empty list has no such post, and a null result
// from PageAfter ends paging; otherwise a "?" in front makes it the query.
QCoro::Task<> ProfileViewBase::LoadMorePosts()
{
    QPointer<::MainPageViewModel> vm = m_vm;
    if (!vm || !vm->UserSubmittedPosts() || vm->UserSubmittedPosts()->IsEmpty())
        co_return;
    const auto posts = vm->UserSubmittedPosts();
    const QString after = FormBody::PageAfter(posts->Count(), QLatin1StringView("t3_"), posts->At(posts->Count() - 1)->article());
    if (after.isNull())
        co_return;
    const QString query = QLatin1Char('?') + after;
    co_await vm->GetUserSubmissions(UserName(), query);
}

void ProfileViewBase::lstComments_EndDetectedEvent()
{
    LoadMoreComments();
}

// Works as LoadMorePosts does, but with the last comment's id and the "t1_" prefix.
QCoro::Task<> ProfileViewBase::LoadMoreComments()
{
    QPointer<::MainPageViewModel> vm = m_vm;
    if (!vm || !vm->UserSubmittedComments() || vm->UserSubmittedComments()->IsEmpty())
        co_return;
    const auto comments = vm->UserSubmittedComments();
    const QString after = FormBody::PageAfter(comments->Count(), QLatin1StringView("t1_"), comments->At(comments->Count() - 1)->id());
    if (after.isNull())
        co_return;
    const QString query = QLatin1Char('?') + after;
    co_await vm->GetUserComments(UserName(), query);
}

void ProfileViewBase::btnRefresh_Tapped()
{
    if (m_vm && !UserName().isEmpty())
        m_vm->GoToProfilePage()->Execute(UserName());
}

void ProfileViewBase::btnSendMessage_Tapped()
{
    SendMessage();
}

QCoro::Task<> ProfileViewBase::SendMessage()
{
    if (!App::AccountName || App::AccountName->isEmpty()) {
        co_await App::ShowDialog(QStringLiteral("You must be logged in to send a private message"));
        co_return;
    }
    // The header's text decides the recipient when there is a header; the profile's own name is
    // only the fallback.
    const QString name = m_tbHeader ? m_tbHeader->property("text").toString() : UserName();
    if (Navigation *nav = App::NavService())
        nav->NavigateTo(QStringLiteral("NewMessageView"), name);
}

void ProfileViewBase::btnLogout_Tapped()
{
    Logout();
}

// Runs in a fixed order: confirm, show the placeholder, empty both lists, sign out, go back. Any
// answer but "Yes" leaves everything as it was.
QCoro::Task<> ProfileViewBase::Logout()
{
    QPointer<::MainPageViewModel> vm = m_vm;
    const QString answer = co_await App::ShowYesNoDialog(QStringLiteral("Would you like to log out?"));
    // The view model is tested only after the dialog, since it could go away while the question is
    // open.
    if (answer != QLatin1String("Yes") || !vm)
        co_return;
    auto placeholder = std::make_shared<ProfileModel>();
    // The data must be attached before the name is written, as the next line goes through data().
    placeholder->setData(std::make_shared<ProfileModel::Data>());
    placeholder->data()->name = QStringLiteral("Logging out...");
    vm->SetProfile(placeholder);
    if (auto comments = vm->UserSubmittedComments())
        comments->Clear();
    if (auto posts = vm->UserSubmittedPosts())
        posts->Clear();
    co_await vm->SignOut();
    if (Navigation *nav = App::NavService())
        co_await nav->NavigateBack();
}

// In the wide layout the post pane appears with the page; OnNavigatingFrom hides it again.
void ProfileViewBase::OnNavigatedTo(const QVariant &parameter)
{
    customcontrols::AutoAnimatedPage::OnNavigatedTo(parameter);
    if (m_vm && m_vm->CurrentUIMode() == kWide)
        emit Events().ShowSinglePostFullScreenEvent();
}

void ProfileViewBase::OnNavigatingFrom(const QString &targetPageType)
{
    customcontrols::AutoAnimatedPage::OnNavigatingFrom(targetPageType);
    if (!m_vm)
        return;
    // Going forward keeps the selection and the cached page, so the user returns to the same
    // state. Only Back restores the header for the two known targets; for others it stays as it
    // is.
    if (LeavingMode() == NavigationMode::Back) {
        if (targetPageType == QLatin1String("PostListView"))
            m_vm->SetHeaderMode(Mode::Default);
        else if (targetPageType == QLatin1String("FlipviewMainView"))
            m_vm->SetHeaderMode(Mode::SmallWithButtons);
        // An empty post rather than null: readers still get an object, while SelectedIndex gives
        // -1 because the list does not hold it.
        m_vm->SetSelectedProfilePost(std::make_shared<SubRedditPost>());
        SetCacheMode(NavigationCacheMode::Disabled);
    }
    // Runs for every direction, unlike the block above, so the pane does not stay over the next
    // page.
    if (m_vm->CurrentUIMode() == kWide)
        emit Events().HideSinglePostFullScreenEvent();
}

ProfileSinglePostViewBase::ProfileSinglePostViewBase(QQuickItem *parent) : customcontrols::AutoAnimatedPage(parent) {}

QString ProfileSinglePostViewBase::ViewerFor(const QString &commentViewingMode)
{
    return commentviewing::ViewerFor(commentViewingMode);
}

void ProfileSinglePostViewBase::AutoAnimatedPage_Loaded()
{
    if (!m_rootGrid)
        return;
    // deleteLater puts the removal off until control returns to the event loop, so old viewers are
    // still children while the new one is added.
    for (QQuickItem *child : m_rootGrid->childItems())
        child->deleteLater();
    MainPageViewModel *vm = views::MainViewModel();
    const QString mode = vm && vm->AppSettings() ? vm->AppSettings()->CommentViewingMode() : QString();
    m_viewerType = ViewerFor(mode);
    // Announced before the viewer is built, so viewerType is right even when one of the checks
    // below ends the method.
    emit viewerChanged();
    // A fresh viewer each time; none until its type is registered.
    const QUrl url = platform::Frame::RegisteredPageTypes().value(m_viewerType);
    QQmlEngine *engine = qmlEngine(this);
    if (url.isEmpty() || !engine)
        return;
    QQmlComponent component(engine, url);
    // Creation gives null on an error, and an object that is not a visual item is of no use here;
    // the check below covers both, as deleting null does nothing.
    QObject *object = component.create(qmlContext(this));
    auto *viewer = qobject_cast<QQuickItem *>(object);
    if (!viewer) {
        delete object;
        return;
    }
    viewer->setObjectName(m_viewerType);
    // Two parents for two jobs: the first owns the viewer and destroys it with the grid, the
    // second places it in the scene.
    viewer->setParent(m_rootGrid);
    viewer->setParentItem(m_rootGrid);
    viewer->setSize(m_rootGrid->size());
    // Naming the viewer as context ends the connection when it is destroyed, so the lambda cannot
    // touch a deleted viewer.
    connect(m_rootGrid, &QQuickItem::widthChanged, viewer, [viewer, grid = m_rootGrid] { viewer->setSize(grid->size()); });
    connect(m_rootGrid, &QQuickItem::heightChanged, viewer, [viewer, grid = m_rootGrid] { viewer->setSize(grid->size()); });
}

void ProfileSinglePostViewBase::OnNavigatingFrom(const QString &targetPageType)
{
    customcontrols::AutoAnimatedPage::OnNavigatingFrom(targetPageType);
    // The flag lets the clean-up run once per page; leaving forward skips it and does not use it
    // up.
    if (LeavingMode() != NavigationMode::Back || unloaded)
        return;
    MainPageViewModel *vm = views::MainViewModel();
    if (vm && vm->SelectedProfilePost()) {
        const auto post = vm->SelectedProfilePost();
        // Only link posts give up their content; the comments flag is cleared for every type.
        if (post->postType() == QLatin1String("link"))
            post->setLoadContent(false);
        post->setViewingComments(false);
    }
    unloaded = true;
}
