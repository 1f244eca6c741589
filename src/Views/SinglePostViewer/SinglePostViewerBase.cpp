/*
 * Connects the single-post viewers to the current view model: loading, full screen, voting and
 * saving act on its selected profile post. The view model is looked up for each action and not
 * stored, so a switch takes effect at once. The tap handlers start coroutines and drop the
 * returned tasks, which carry on by themselves.
 */
#include "Views/SinglePostViewer/SinglePostViewerBase.h"

#include "core/models/VoteBoxes.h"
#include "core/settings/CommentViewingModes.h"
#include "platform/Delay.h"

SinglePostViewerBase::SinglePostViewerBase(QQuickItem *parent) : QQuickItem(parent)
{
    // Passes the switch on, so that bindings read the view model property again.
    connect(&MainViewModel::Instance(), &MainViewModel::CurrentChanged, this, &SinglePostViewerBase::ViewModelChanged);
}

MainPageViewModel *SinglePostViewerBase::ViewModel() const
{
    return MainViewModel::Instance().Current();
}

void SinglePostViewerBase::SetLoadDelayMs(int ms)
{
    if (m_loadDelayMs == ms)
        return;
    m_loadDelayMs = ms;
    emit LoadDelayMsChanged();
}

QString SinglePostViewerBase::ViewerFor(const QString &commentViewingMode)
{
    return commentviewing::ViewerFor(commentViewingMode);
}

QCoro::Task<> SinglePostViewerBase::Load()
{
    QPointer<SinglePostViewerBase> self(this);
    // Content is allowed before the pause, so it can load while the viewer waits.
    if (auto *vm = ViewModel(); vm && vm->SelectedProfilePost())
        vm->SelectedProfilePost()->setLoadContent(true);
    // The delay is read once here; changing it later does not alter a pause already running.
    co_await platform::Delay(std::chrono::milliseconds(m_loadDelayMs));
    if (self)
        emit self->ready();
}

void SinglePostViewerBase::fv_Loaded()
{
    Load();
}

QCoro::Task<> SinglePostViewerBase::FullScreen()
{
    // Either the view model or the post may be missing, in which case nothing opens.
    QPointer<MainPageViewModel> vm = ViewModel();
    const auto post = vm ? vm->SelectedProfilePost() : nullptr;
    if (!post)
        co_return;
    const auto link = FullScreenCommandOf(*post);
    if (!link)
        co_return;
    // Only the link kind has to be awaited; the other kinds are handed over directly.
    if (link->kind == ViewCommand::Kind::Link)
        co_await vm->OpenTappedLink(link->text, false);
    else
        vm->SelfPostContentPanel_LinkTapped(*link);
}

void SinglePostViewerBase::btnFullScreen_Click()
{
    FullScreen();
}

QCoro::Task<> SinglePostViewerBase::Vote(bool up, bool written)
{
    QPointer<MainPageViewModel> vm = ViewModel();
    const auto post = vm ? vm->SelectedProfilePost() : nullptr;
    if (!post)
        co_return;
    const auto box = up ? voteboxes::Box::Up : voteboxes::Box::Down;
    // Toggling a box that has already written its state would reverse the user's vote.
    if (written)
        voteboxes::Apply(*post, box);
    else
        voteboxes::Toggle(*post, box);
    // Comes after the local change, so the display does not wait for the request.
    co_await vm->UpvoteDownvotePost(QPointer<SubRedditPost>(post.get()));
}

void SinglePostViewerBase::cbUpvote_Tapped()
{
    Vote(true);
}

void SinglePostViewerBase::cbDownvote_Tapped()
{
    Vote(false);
}

void SinglePostViewerBase::VoteWritten(bool up)
{
    Vote(up, true);
}

QCoro::Task<> SinglePostViewerBase::Save()
{
    QPointer<MainPageViewModel> vm = ViewModel();
    const auto post = vm ? vm->SelectedProfilePost() : nullptr;
    // The post is not changed here; saving or unsaving is left to the view model.
    if (post)
        co_await vm->SaveUnSavePost(QPointer<SubRedditPost>(post.get()));
}

void SinglePostViewerBase::cbSaved_Tapped()
{
    Save();
}
