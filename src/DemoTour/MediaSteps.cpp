// The full-screen media panels: a picture, a video site's options, a web page, each grabbed once
// its content has come.
#include "DemoTour/DemoTour.h"

#include "core/models/ViewRecords.h"
#include "core/session/MediaHosts.h"
#include "core/session/ServiceHosts.h"
#include "core/viewmodel/MainPageViewModel.h"

#include <QQuickItem>

using namespace std::chrono_literals;

namespace demotour {
namespace {
// Opens the overlay the way the link hub does: flags first, then the kind, then the link.
TappedLink &Open(Tour &tour, const QString &kind, const QString &url)
{
    // The search of the step before would show through the overlay's backdrop.
    tour.ViewModel()->SetShowSearchPrompt(false);
    TappedLink *link = tour.ViewModel()->TappedLink().get();
    if (!link)
        throw TourError("no tapped link");
    link->Close();
    link->setIsPanelOpen(true);
    link->setIsLoading(true);
    link->setShowOpenInBrowserButton(false);
    link->setLinkType(kind);
    link->setUrl(url);
    return *link;
}

QString Http(const QString &hostName)
{
    return QStringLiteral("http://") + hostName;
}

QCoro::Task<> Picture(Tour &tour)
{
    TappedLink &link = Open(tour, QStringLiteral("image"), MediaHosts::ImageHostWeb() + QStringLiteral("/Pic1aaa.jpg"));
    co_await tour.WaitFor([&] { return !link.IsLoading(); }, QStringLiteral("the picture to open"));
    co_await tour.Settle(600ms);
}

// A video-site link: the options menu with the other app and the device list.
QCoro::Task<> VideoOptions(Tour &tour)
{
    const QString host = MediaHosts::VideoSiteHosts().value(0);
    TappedLink &link = Open(tour, QStringLiteral("video"), Http(host) + QStringLiteral("/youtube.com/watch?v=dQw4w9WgXcQ"));
    QQuickItem *content = tour.Item(QStringLiteral("ContentControl"));
    QQuickItem *options = nullptr;
    co_await tour.WaitFor([&] {
        auto *panel = content->property("item").value<QQuickItem *>();
        options = panel && link.LinkType() == QLatin1String("video") ? panel->findChild<QQuickItem *>(QStringLiteral("btnOptions")) : nullptr;
        return options != nullptr;
    }, QStringLiteral("the video panel"));
    QMetaObject::invokeMethod(options, "clicked");
    co_await tour.Settle(600ms);
}

QCoro::Task<> Web(Tour &tour)
{
    TappedLink &link = Open(tour, QStringLiteral("link"), ServiceHosts::PublicWebHost() + QStringLiteral("/pages/tour"));
    co_await tour.WaitFor([&] { return !link.IsLoading(); }, QStringLiteral("the page to load"), 30s);
    co_await tour.Settle(600ms);
}

} // namespace

QList<Step> MediaSteps()
{
    // The animation, the video and the album are reached by clicks: MediaClickSteps.cpp.
    return {{QStringLiteral("image"), Picture},
            {QStringLiteral("video-options"), VideoOptions},
            {QStringLiteral("web"), Web}};
}

} // namespace demotour
