/*
 * Carries out a post's command bar actions against the view model and the platform. Click handlers
 * for the Task forms start them detached, while copy and refresh run at once. Post() picks the
 * post by host kind; without one, Share shows an error dialog, but browser, copy and comment do
 * nothing. Sharing takes two steps: Share() stores the content in members and opens the share UI,
 * then MainPage_DataRequested() fills the request from them and clears them. Edit, flair and
 * comment meet in RaiseOrOpen(), which emits an event for flip hosts and calls the view model for
 * the rest.
 */
#include "core/viewmodel/PostActions.h"

#include "core/app/App.h"
#include "core/session/ServiceHosts.h"
#include "core/viewmodel/MainPageViewModel.h"
#include "core/viewmodel/ViewEvents.h"
#include "platform/DeviceInfo.h"
#include "platform/Launcher.h"
#include "platform/SystemInfo.h"

namespace {
// Goes out as the title of the shared data whatever the post is; the post's own title travels as
// linkTitle.
const QString PackageDisplayName = QStringLiteral("Brindlecap");
}

PostActions::PostActions(QObject *parent) : QObject(parent) {}

PostActions::~PostActions()
{
    // A pending share still asks this host once on the platform; here nothing is left to answer it.
    for (auto token : m_shareTokens)
        platform::DataTransferManager::GetForCurrentView().RemoveDataRequested(token);
}

void PostActions::SetViewModel(MainPageViewModel *viewModel)
{
    if (m_viewModel == viewModel)
        return;
    m_viewModel = viewModel;
    emit ViewModelChanged();
}

void PostActions::SetHost(Host host)
{
    if (m_host == host)
        return;
    m_host = host;
    emit HostChanged();
}

SubRedditPost *PostActions::Post() const
{
    if (!m_viewModel)
        return nullptr;
    // The raw pointer gives the caller no ownership, so each action asks for it afresh instead of
    // keeping it.
    return IsFlipHost() ? m_viewModel->SelectedPost().get() : m_viewModel->SelectedProfilePost().get();
}

QCoro::Task<> PostActions::Share()
{
    if (platform::DeviceFamily() == QLatin1String("Windows.Xbox")) {
        co_await App::ShowDialog(QStringLiteral("Sharing is not supported on Xbox."));
        co_return;
    }
    SubRedditPost *post = Post();
    if (!post) {
        co_await App::ShowDialog(QStringLiteral("An error occurred while attempting to share."));
        co_return;
    }
    // A link post shares its bare address. Any other kind puts the title first: title "Hello" and
    // address "U" give "Hello U".
    shareContent = post->postType() == QLatin1String("link") ? post->postUrl()
                                                              : post->title() + QLatin1Char(' ') + post->postUrl();
    shareLink = post->postUrl();
    shareTitle = post->title();
    auto &manager = platform::DataTransferManager::GetForCurrentView();
    // The handler runs later, when the platform asks for data, so it holds a QPointer and does
    // nothing if this object is gone by then.
    QPointer<PostActions> self(this);
    // The subscription's own token is known only after it is made; the handler removes the oldest.
    m_shareTokens.push_back(manager.AddDataRequested([self](platform::DataRequest &request) {
        if (self)
            self->MainPage_DataRequested(request);
    }));
    // Comes last, so that the content is stored and the handler subscribed before the UI can ask
    // for data.
    manager.ShowShareUI();
}

void PostActions::MainPage_DataRequested(platform::DataRequest &request)
{
    // With nothing stored, the request is left as it came.
    if (!shareContent.isEmpty()) {
        request.data.text = shareContent;
        request.data.title = PackageDisplayName;
        request.data.link = shareLink;
        request.data.linkTitle = shareTitle;
    }
    shareContent.clear();
    shareLink.clear();
    shareTitle.clear();
    // Each answered request ends one subscription: with tokens [A, B], A is removed and B stays.
    if (!m_shareTokens.empty()) {
        platform::DataTransferManager::GetForCurrentView().RemoveDataRequested(m_shareTokens.front());
        m_shareTokens.erase(m_shareTokens.begin());
    }
}

QCoro::Task<> PostActions::OpenInBrowser()
{
    SubRedditPost *post = Post();
    if (!post)
        co_return;
    const QUrl url(post->postUrl(), QUrl::StrictMode);
    // StrictMode makes a malformed address invalid instead of repairing it. An address without a
    // scheme, such as "/r/x", parses but is relative, so it is dropped too, with no dialog.
    if (!url.isValid() || url.isRelative())
        co_return;
    if (!platform::Launcher::LaunchUri(url))
        co_await App::ShowDialog(QStringLiteral("Error launching browser."));
}

void PostActions::btnCopyUrl_Click()
{
    if (SubRedditPost *post = Post())
        platform::SetClipboardText(post->postUrl());
}

void PostActions::btnCopyPerm_Click()
{
    // No scheme: the host name and the post's path, as the comment rows copy theirs.
    if (SubRedditPost *post = Post())
        platform::SetClipboardText(ServiceHosts::PublicWebHostName() + post->permalink());
}

namespace {
// The flip hosts deliver edit, flair and comment through their class's event.
template <typename Events>
void Raise(Events &events, const ViewCommand &command)
{
    // The last branch takes every kind other than edit and flair, so a new kind would go out as a
    // comment unless it gets its own test here.
    if (command.kind == ViewCommand::Kind::EditPost)
        emit events.EditPost(command);
    else if (command.kind == ViewCommand::Kind::GetSetFlair)
        emit events.GetSetFlair(command);
    else
        emit events.AddCommentTapped(command);
}
} // namespace

// The command is taken by value, so the coroutine keeps its own copy while suspended.
QCoro::Task<> PostActions::RaiseOrOpen(ViewCommand command)
{
    if (m_host == Host::FlipviewMainView) {
        Raise(FlipviewMainViewEvents::Instance(), command);
        co_return;
    }
    if (m_host == Host::FlipviewMainUserControl) {
        Raise(FlipviewMainUserControlEvents::Instance(), command);
        co_return;
    }
    // Reached by the three single-post hosts. With no view model the command is dropped silently.
    if (QPointer<MainPageViewModel> viewModel = m_viewModel)
        co_await viewModel->OpenCommand(command.kind, command.fullname, command.text);
}

QCoro::Task<> PostActions::EditPost()
{
    co_await RaiseOrOpen(ViewCommand::Command(ViewCommand::Kind::EditPost));
}

QCoro::Task<> PostActions::SetFlair()
{
    co_await RaiseOrOpen(ViewCommand::Command(ViewCommand::Kind::GetSetFlair));
}

QCoro::Task<> PostActions::Comment()
{
    SubRedditPost *post = Post();
    if (!post)
        co_return;
    // The post's id gets the "t3_" prefix, so article "abc" is sent as "t3_abc". Edit and flair
    // pass only their kind.
    co_await RaiseOrOpen(ViewCommand::Command(ViewCommand::Kind::CommentPost, QStringLiteral("t3_") + post->article(),
                                              post->title()));
}

void PostActions::btnRefresh_Click()
{
    if (!m_viewModel)
        return;
    if (IsFlipHost())
        m_viewModel->LoadCommentsCommand()->Execute(QVariant());
    else
        m_viewModel->LoadSinglePostCommentsCommand()->Execute(QVariant());
}

void PostActions::btnShare_Click() { MainPageViewModel::StartDetached(Share()); }
void PostActions::btnOpenInBrowser_Click() { MainPageViewModel::StartDetached(OpenInBrowser()); }
void PostActions::btnEditPost_Click() { MainPageViewModel::StartDetached(EditPost()); }
void PostActions::btnSetFlair_Click() { MainPageViewModel::StartDetached(SetFlair()); }
void PostActions::btnComment_Click() { MainPageViewModel::StartDetached(Comment()); }
