// The full-screen media panels: a picture, a GIF, the service's split video, an album, a web page,
// each grabbed once its content has come.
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

QCoro::Task<> Gif(Tour &tour)
{
    TappedLink &link = Open(tour, QStringLiteral("gif"), MediaHosts::ImageHostWeb() + QStringLiteral("/Gv1demo.gifv"));
    co_await tour.WaitFor([&] { return !link.IsLoading(); }, QStringLiteral("the GIF to resolve"));
    QQuickItem *element = tour.Item(QStringLiteral("mpElement"));
    co_await tour.WaitFor([&] { return element->property("IsPlaying").toBool() && element->property("Position").toDouble() > 300; },
                          QStringLiteral("the GIF to play"));
}

QCoro::Task<> Video(Tour &tour)
{
    const QString host = MediaHosts::ServiceVideoHosts().value(0);
    TappedLink &link = Open(tour, QStringLiteral("video"), Http(host) + QStringLiteral("/v.redd.it/demo/DASH_240.mp4"));
    co_await tour.WaitFor([&] { return !link.IsLoading(); }, QStringLiteral("the video to resolve"));
    QQuickItem *element = tour.Item(QStringLiteral("mediaElement"));
    QMetaObject::invokeMethod(element, "Play");
    co_await tour.WaitFor([&] { return element->property("Position").toDouble() > 1200; }, QStringLiteral("the video to play"));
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

QCoro::Task<> Album(Tour &tour)
{
    TappedLink &link = Open(tour, QStringLiteral("album"), Http(MediaHosts::ImageHostMainName()) + QStringLiteral("/a/twopics"));
    co_await tour.WaitFor([&] { return !link.IsLoading() && link.albumImageList() && link.albumImageList()->Count() == 2; },
                          QStringLiteral("the album to load"));
    co_await tour.Settle(1000ms);
}

} // namespace

QList<Step> MediaSteps()
{
    return {{QStringLiteral("image"), Picture}, {QStringLiteral("gif"), Gif},   {QStringLiteral("video"), Video},
            {QStringLiteral("video-options"), VideoOptions}, {QStringLiteral("album"), Album},   {QStringLiteral("web"), Web}};
}

} // namespace demotour
