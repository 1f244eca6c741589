// Media reached as a user reaches them, from the front page: a picture, a video-site link and a
// web page opened full screen from the post pane; an album post picked in the list and one of its
// pictures clicked; an animation and a video clicked in the post pane, each full screen (the video
// still showing its picture and its length, before it plays).
#include "DemoTour/DemoTour.h"

#include "core/viewmodel/MainPageViewModel.h"
#include "platform/DialogHost.h"

#include <QQuickItem>

using namespace std::chrono_literals;

namespace demotour {
namespace {
// Back on the front page's list, as the user gets there: back out of any page or overlay, then the
// side menu's Home.
QCoro::Task<> ToFrontPage(Tour &tour)
{
    co_await tour.BackToTheList();
    if (tour.ViewModel()->CurrentSubReddit() != QLatin1String("frontpage"))
        co_await tour.OpenSubreddit(QStringLiteral("frontpage"));
}

// The pane's flip item that shows the selected post (the wide layout's pane or the narrow flip page).
QCoro::Task<QQuickItem *> PaneItem(Tour &tour)
{
    QQuickItem *shown = nullptr;
    co_await tour.WaitFor([&] {
        QQuickItem *flip = tour.Shown(QStringLiteral("flipView"));
        shown = flip ? flip->property("currentItem").value<QQuickItem *>() : nullptr;
        return shown != nullptr && Tour::Showing(shown);
    }, QStringLiteral("the post pane"));
    co_return shown;
}

// The narrow page may open on the comments: its Show post button brings the post's body back.
QCoro::Task<> ShowPostBody(Tour &tour, QQuickItem *pane, QString name)
{
    co_await tour.Settle(800ms);
    if (tour.Shown(name, pane))
        co_return;
    QQuickItem *showPost = tour.Shown(QStringLiteral("btnShowPost"), pane);
    if (!showPost)
        co_return;
    co_await tour.Click(showPost);
    co_await tour.Settle(800ms);
}

QCoro::Task<> AlbumFromFrontPage(Tour &tour)
{
    co_await ToFrontPage(tour);
    co_await tour.PickPost(QStringLiteral("fs04"));
    QQuickItem *pane = co_await PaneItem(tour);
    co_await ShowPostBody(tour, pane, QStringLiteral("txtAlbumTitle"));
    QQuickItem *title = co_await tour.WaitShown(QStringLiteral("txtAlbumTitle"), pane);
    co_await tour.WaitFor([&] { return title->property("text").toString() == QLatin1String("Album fs04"); }, QStringLiteral("the album"));
    QQuickItem *grid = co_await tour.WaitShown(QStringLiteral("gridView"), pane);
    QQuickItem *first = nullptr;
    co_await tour.WaitFor([&] {
        QMetaObject::invokeMethod(grid, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, first), Q_ARG(int, 0));
        return first != nullptr;
    }, QStringLiteral("the album's thumbnails"));
    co_await tour.Settle(800ms);
    co_await tour.Click(first);
    QQuickItem *flip = co_await tour.WaitShown(QStringLiteral("flipView"), pane);
    co_await tour.WaitFor([&] {
        auto *page = flip->property("currentItem").value<QQuickItem *>();
        QQuickItem *img = page ? Tour::ItemIn(page, QStringLiteral("img")) : nullptr;
        return img && img->property("status").toInt() == 1 /* Image.Ready */ && img->opacity() > 0.99;
    }, QStringLiteral("the album's first picture"));
    co_await tour.Settle(600ms);
}

// The album's flip view back to its grid, as its own back button does.
QCoro::Task<> AlbumBack(Tour &tour)
{
    if (QQuickItem *back = tour.Shown(QStringLiteral("btnAlbumBack")))
        co_await tour.Click(back);
    co_await tour.Settle(300ms);
}

QCoro::Task<> CloseOverlay(Tour &tour)
{
    MainPageViewModel *vm = tour.ViewModel();
    QQuickItem *content = tour.Shown(QStringLiteral("fullScreenPanelGrid"));
    QQuickItem *back = content ? tour.Shown(QStringLiteral("btnBack"), content) : nullptr;
    if (back)
        co_await tour.Click(back);
    co_await tour.WaitFor([&] { return !vm->TappedLink()->IsPanelOpen(); }, QStringLiteral("the overlay to close"));
    co_await tour.Settle(300ms);
}

// The post picked, a click on the pane's `target` (its media, or the ↗ button), and the overlay
// that opens as `kind` (its media loaded, when `loads`); the overlay's panel.
QCoro::Task<QQuickItem *> OpenByClick(Tour &tour, QString article, QString target, QString kind, bool loads = true)
{
    co_await ToFrontPage(tour);
    co_await tour.PickPost(article);
    QQuickItem *pane = co_await PaneItem(tour);
    co_await ShowPostBody(tour, pane, target);
    QQuickItem *clicked = co_await tour.WaitShown(target, pane);
    co_await tour.Settle(600ms);
    co_await tour.Click(clicked);
    MainPageViewModel *vm = tour.ViewModel();
    co_await tour.WaitFor([&] { return vm->TappedLink()->IsPanelOpen() && vm->TappedLink()->LinkType() == kind; },
                          kind + QStringLiteral(" full screen"));
    if (loads)
        co_await tour.WaitFor([&] { return !vm->TappedLink()->IsLoading(); }, kind + QStringLiteral(" to load"), 30s);
    co_return co_await tour.WaitShown(QStringLiteral("ContentControl"));
}

// The picture post's picture clicked in the pane: the picture full screen.
QCoro::Task<> PictureFullScreen(Tour &tour)
{
    QQuickItem *content = co_await OpenByClick(tour, QStringLiteral("fs01"), QStringLiteral("img"), QStringLiteral("image"));
    QQuickItem *img = co_await tour.WaitShown(QStringLiteral("img"), content);
    co_await tour.WaitFor([&] { return img->property("status").toInt() == 1 /* Image.Ready */; }, QStringLiteral("the picture"));
    co_await tour.Settle(600ms);
}

// The video-site post full screen by its ↗ button, and the panel's options: the other app and the
// device list.
QCoro::Task<> VideoSiteOptions(Tour &tour)
{
    QQuickItem *content = co_await OpenByClick(tour, QStringLiteral("fs06"), QStringLiteral("btnFullScreen"), QStringLiteral("video"), false);
    // The site's streams asked of the resolver (the demo's stand-in names the demo service's one
    // stream); had it found none, its message is closed as a user closes it.
    TappedLink *link = tour.ViewModel()->TappedLink().get();
    co_await tour.WaitFor([&] { return !link->IsLoading() || platform::DialogHost::Instance().LatestId(); },
                          QStringLiteral("the resolver's answer"), 45s);
    if (platform::DialogHost::Instance().LatestId())
        co_await tour.ClickShown(QStringLiteral("dialogButton0"));
    co_await tour.WaitFor([&] { return !link->IsLoading() && !platform::DialogHost::Instance().LatestId(); }, QStringLiteral("the video panel"));
    QQuickItem *element = co_await tour.WaitShown(QStringLiteral("mediaElement"), content);
    co_await tour.WaitFor([&] { return element->property("Duration").toDouble() > 0; }, QStringLiteral("the video-site video's length"));
    co_await tour.ClickShown(QStringLiteral("btnOptions"), content);
    co_await tour.WaitShown(QStringLiteral("btnOpenInMyTube"));
    co_await tour.Settle(600ms);
}

// The link post's page full screen by its ↗ button.
QCoro::Task<> WebFullScreen(Tour &tour)
{
    QQuickItem *content = co_await OpenByClick(tour, QStringLiteral("fs05"), QStringLiteral("btnFullScreen"), QStringLiteral("link"));
    QQuickItem *web = co_await tour.WaitShown(QStringLiteral("webView"), content);
    co_await tour.WaitFor([&] { return !web->property("loading").toBool(); }, QStringLiteral("the page to load"), 30s);
    co_await tour.Settle(800ms);
}

QCoro::Task<> GifFullScreen(Tour &tour)
{
    QQuickItem *content = co_await OpenByClick(tour, QStringLiteral("fs02"), QStringLiteral("mpElement"), QStringLiteral("gif"));
    QQuickItem *element = co_await tour.WaitShown(QStringLiteral("mpElement"), content);
    co_await tour.WaitFor([&] { return element->property("IsPlaying").toBool() && element->property("Position").toDouble() > 300; },
                          QStringLiteral("the GIF to play"));
}

QCoro::Task<> VideoFullScreen(Tour &tour)
{
    QQuickItem *content = co_await OpenByClick(tour, QStringLiteral("fs03"), QStringLiteral("mediaElement"), QStringLiteral("video"));
    QQuickItem *element = co_await tour.WaitShown(QStringLiteral("mediaElement"), content);
    QQuickItem *poster = co_await tour.WaitShown(QStringLiteral("posterImage"), element);
    co_await tour.WaitFor([&] { return poster->property("status").toInt() == 1 /* Image.Ready */ && element->property("Duration").toDouble() > 0; },
                          QStringLiteral("the video's poster and length"));
    co_await tour.Settle(400ms);
}
} // namespace

QList<Step> MediaSteps()
{
    return {{QStringLiteral("image"), PictureFullScreen, CloseOverlay},
            {QStringLiteral("video-options"), VideoSiteOptions, CloseOverlay},
            {QStringLiteral("web"), WebFullScreen, CloseOverlay}};
}

QList<Step> MediaClickSteps()
{
    return {{QStringLiteral("album-front-page"), AlbumFromFrontPage, AlbumBack},
            {QStringLiteral("gif-full-screen"), GifFullScreen, CloseOverlay},
            {QStringLiteral("video-full-screen"), VideoFullScreen, CloseOverlay}};
}

} // namespace demotour
