/*
 * Turns a video link into a watch address and hands it to an app or to another device.
 * VideoAddress() is the shared step: both OpenInMyTube() and SendToDevice() start from it, and
 * both show the same dialog when there is no address or the hand-off is refused. The device list
 * lives in m_menu, whose changes are passed on as DevicesChanged.
 */
#include "core/viewmodel/VideoHandOff.h"

#include "core/app/App.h"
#include "core/session/MediaHosts.h"
#include "core/session/VideoLinks.h"
#include "core/viewmodel/MainPageViewModel.h"
#include "platform/DeviceLinks.h"
#include "platform/OpenUri.h"


namespace {
const QString LaunchError = QStringLiteral("Error launching browser.");
}

// The list is created as a child of this object, so Qt deletes it along with its parent.
VideoHandOff::VideoHandOff(QObject *parent) : QObject(parent), m_menu(new platform::DeviceList(this))
{
    connect(m_menu, &platform::DeviceList::Changed, this, &VideoHandOff::DevicesChanged);
}

VideoHandOff::~VideoHandOff() = default;

void VideoHandOff::SetViewModel(MainPageViewModel *viewModel)
{
    if (m_viewModel == viewModel)
        return;
    m_viewModel = viewModel;
    emit ViewModelChanged();
}

void VideoHandOff::SetHost(PostActions::Host host)
{
    if (m_host == host)
        return;
    m_host = host;
    emit HostChanged();
}

void VideoHandOff::SetLink(const QString &link)
{
    if (m_link == link)
        return;
    m_link = link;
    emit LinkChanged();
}

bool VideoHandOff::LinkIsVideoSite() const
{
    // By the parsed host, never by the link's text.
    return MediaHosts::Matches(m_link, MediaHosts::VideoSiteHosts());
}

QVariantList VideoHandOff::Devices() const
{
    return m_menu->Entries();
}

std::optional<QUrl> VideoHandOff::VideoAddress() const
{
    std::optional<QString> link;
    // The host's own link wins whenever it is set. If it holds no usable id the result is none;
    // the post is not tried instead.
    if (!m_link.isEmpty()) {
        link = m_link;
    } else if (m_viewModel) {
        // The same split as PostActions::IsFlipHost(), repeated on the bare enum; a new flip host
        // must be added in both.
        const bool flip = m_host == PostActions::Host::FlipviewMainView || m_host == PostActions::Host::FlipviewMainUserControl;
        const auto post = flip ? m_viewModel->SelectedPost() : m_viewModel->SelectedProfilePost();
        if (post)
            link = post->youTubeUrl();
    }
    const auto id = VideoLinks::ParseYouTubeId(link);
    if (!id)
        return std::nullopt;
    return VideoLinks::WatchAddress(*id);
}

QCoro::Task<> VideoHandOff::OpenInMyTube()
{
    const auto address = VideoAddress();
    // No id is a launch that cannot happen: said like any refused one.
    const bool opened = address && co_await platform::OpenUri::OpenWithChoiceAsync(*address);
    if (!opened)
        co_await App::ShowDialog(LaunchError);
}

QCoro::Task<> VideoHandOff::BuildDeviceList()
{
    auto listed = m_menu->Rebuild();
    co_await std::move(listed);
}

// The id is taken by value because Itm_Click() passes a reference that may not outlive the
// detached task.
QCoro::Task<> VideoHandOff::SendToDevice(QString id)
{
    const auto address = VideoAddress();
    const bool sent = address && co_await platform::DeviceWatcher::ShareUrlAsync(id, address->toString());
    if (!sent)
        co_await App::ShowDialog(LaunchError);
}

void VideoHandOff::btnOpenInMyTube_Click()
{
    MainPageViewModel::StartDetached(OpenInMyTube());
}

void VideoHandOff::buildDeviceList()
{
    MainPageViewModel::StartDetached(BuildDeviceList());
}

void VideoHandOff::Itm_Click(const QString &id)
{
    MainPageViewModel::StartDetached(SendToDevice(id));
}
