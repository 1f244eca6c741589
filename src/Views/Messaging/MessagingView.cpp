/*
 * Runs an inbox page of three lists on top of the main view model. Reaching the end of a list
 * calls its loader with true, while the refresh button calls the loader of the current pivot page
 * with false. The view model's loading flags link the paging hook and LoadMore. Navigation raises
 * the full-screen events in the wide state and resets the header and the selected profile post on
 * the way back.
 */
#include "Views/Messaging/MessagingView.h"

#include "Views/ViewSupport.h"

namespace {
const QString kWide = QStringLiteral("WideState");
const QString kPostList = QStringLiteral("PostListView");
const QString kFlipView = QStringLiteral("FlipviewMainView");
} // namespace

MessagingViewBase::MessagingViewBase(QQuickItem *parent) : customcontrols::AutoAnimatedPage(parent), m_vm(views::MainViewModel())
{
    SetCacheMode(NavigationCacheMode::Enabled);
}

void MessagingViewBase::componentComplete()
{
    // The base runs first, and the hook waits until now because markup assigns the three lists
    // while the component is being built.
    customcontrols::AutoAnimatedPage::componentComplete();
    // Each entry ties a list to its own end handler, loading flag and change signal. These must
    // stay matched, or one list's loading would silence another.
    views::HookPagedLists(this, m_vm, {
        {m_lstMessages, [this] { lstMessages_EndDetectedEvent(); }, &::MainPageViewModel::LoadingInboxMessages,
         &::MainPageViewModel::LoadingInboxMessagesChanged},
        {m_lstPosts, [this] { lstPosts_EndDetectedEvent(); }, &::MainPageViewModel::LoadingInboxPostReplies,
         &::MainPageViewModel::LoadingInboxPostRepliesChanged},
        {m_lstComments, [this] { lstComments_EndDetectedEvent(); }, &::MainPageViewModel::LoadingInboxCommentReplies,
         &::MainPageViewModel::LoadingInboxCommentRepliesChanged},
    });
}

QCoro::Task<> MessagingViewBase::LoadMore(Page page)
{
    QPointer<::MainPageViewModel> vm = m_vm;
    if (!vm)
        co_return;
    // The flag first, so the list stays quiet before the first wait.
    switch (page) {
    case Page::Messages:
        vm->SetLoadingInboxMessages(true);
        co_await vm->GetMessages(true);
        break;
    case Page::PostReplies:
        vm->SetLoadingInboxPostReplies(true);
        co_await vm->GetPostReplies(true);
        break;
    case Page::CommentReplies:
        vm->SetLoadingInboxCommentReplies(true);
        co_await vm->GetCommentReplies(true);
        break;
    }
}

void MessagingViewBase::lstMessages_EndDetectedEvent()
{
    LoadMore(Page::Messages);
}

void MessagingViewBase::lstPosts_EndDetectedEvent()
{
    LoadMore(Page::PostReplies);
}

void MessagingViewBase::lstComments_EndDetectedEvent()
{
    LoadMore(Page::CommentReplies);
}

void MessagingViewBase::btnRefresh_Tapped()
{
    // Without a pivot the index is -1, which matches no page, so Refresh does nothing.
    Refresh(m_pivot ? m_pivot->property("currentIndex").toInt() : -1);
}

QCoro::Task<> MessagingViewBase::Refresh(int selectedIndex)
{
    QPointer<::MainPageViewModel> vm = m_vm;
    if (!vm)
        co_return;
    // The index comes straight from markup as an int, so the enum values are converted for the
    // comparison and other numbers are ignored.
    switch (selectedIndex) {
    case int(Page::CommentReplies):
        co_await vm->GetCommentReplies(false);
        break;
    case int(Page::PostReplies):
        co_await vm->GetPostReplies(false);
        break;
    case int(Page::Messages):
        co_await vm->GetMessages(false);
        break;
    default:
        break;
    }
}

void MessagingViewBase::OnNavigatedTo(const QVariant &parameter)
{
    customcontrols::AutoAnimatedPage::OnNavigatedTo(parameter);
    if (m_vm && m_vm->CurrentUIMode() == kWide)
        emit Events().ShowSinglePostFullScreenEvent();
}

void MessagingViewBase::OnNavigatingFrom(const QString &targetPageType)
{
    customcontrols::AutoAnimatedPage::OnNavigatingFrom(targetPageType);
    if (!m_vm)
        return;
    // Only going back resets this state. The header returns to its default for the post list and
    // takes the small form for other targets, and an empty post replaces the selected profile
    // post.
    if (LeavingMode() == NavigationMode::Back) {
        m_vm->SetHeaderMode(targetPageType == kPostList ? Mode::Default : Mode::SmallWithButtons);
        m_vm->SetSelectedProfilePost(std::make_shared<SubRedditPost>());
    }
    // Checked apart from the direction, so forward navigation counts too. Going back to the post
    // list in the wide state sets the default header, empties the profile post and raises the
    // event; other targets leave the event out.
    if (m_vm->CurrentUIMode() == kWide && (targetPageType == kPostList || targetPageType == kFlipView))
        emit Events().HideSinglePostFullScreenEvent();
}
