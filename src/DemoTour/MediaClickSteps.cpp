// Media reached as a user reaches them, from the front page: an album post picked in the list
// and one of its pictures clicked; an animation and a video clicked in the post pane, each full
// screen (the video still showing its picture and its length, before it plays).
#include "DemoTour/DemoTour.h"

#include "core/viewmodel/MainPageViewModel.h"

#include <QQuickItem>

using namespace std::chrono_literals;

namespace demotour {
namespace {
bool Showing(QQuickItem *item)
{
    if (!item || !item->isVisible() || !item->window() || item->width() <= 0 || item->height() <= 0)
        return false;
    for (QQuickItem *at = item; at; at = at->parentItem())
        if (at->opacity() <= 0.01)
            return false;
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    for (QQuickItem *at = item->parentItem(); at; at = at->parentItem())
        if (at->clip() && !at->mapRectToScene(QRectF(0, 0, at->width(), at->height())).contains(centre))
            return false;
    return QRectF(QPointF(), item->window()->size()).contains(centre);
}

// The first item of that name that shows, below `root` (the window when none).
QQuickItem *ShownItem(Tour &tour, const QString &name, QQuickItem *root = nullptr)
{
    QList<QQuickItem *> queue{root ? root : tour.Window()->contentItem()};
    while (!queue.isEmpty()) {
        QQuickItem *item = queue.takeFirst();
        if (!item)
            continue;
        if (item->objectName() == name && Showing(item))
            return item;
        queue << item->childItems();
    }
    return nullptr;
}

QCoro::Task<QQuickItem *> WaitShown(Tour &tour, QString name, QQuickItem *root = nullptr)
{
    QQuickItem *item = nullptr;
    co_await tour.WaitFor([&] { return (item = ShownItem(tour, name, root)) != nullptr; }, name + QStringLiteral(" to show"));
    co_return item;
}

// Back on the front page's list, as the user gets there: the page's back button while another
// page shows, then the side menu's Home.
QCoro::Task<> ToFrontPage(Tour &tour)
{
    tour.ClearOverlays();
    for (int round = 0; round < 6 && Tour::CurrentPage() != QLatin1String("PostListView"); ++round) {
        if (QQuickItem *back = ShownItem(tour, QStringLiteral("btnBack")))
            co_await tour.Click(back);
        co_await tour.Settle(500ms);
    }
    MainPageViewModel *vm = tour.ViewModel();
    if (vm->CurrentSubReddit() != QLatin1String("frontpage")) {
        QQuickItem *menu = ShownItem(tour, QStringLiteral("btnHamburgerTop"));
        if (!menu)
            menu = co_await WaitShown(tour, QStringLiteral("btnHamburgerBottom"));
        co_await tour.Click(menu);
        QQuickItem *home = co_await WaitShown(tour, QStringLiteral("sub_frontpage"));
        co_await tour.Click(home);
        co_await tour.WaitFor([&] { return vm->CurrentSubReddit() == QLatin1String("frontpage") && !vm->IsSubLoading(); },
                              QStringLiteral("the front page"));
    }
    co_await tour.Settle(600ms);
}

// The list's row of that post, dragged into view by the list's scroll bar, and clicked.
QCoro::Task<> PickPost(Tour &tour, QString article)
{
    MainPageViewModel *vm = tour.ViewModel();
    int index = -1;
    co_await tour.WaitFor([&] {
        const auto posts = vm->PostList();
        for (qsizetype i = 0; posts && i < posts->Count(); ++i)
            if (posts->At(i)->article() == article)
                index = int(i);
        return index >= 0;
    }, QStringLiteral("the post ") + article + QStringLiteral(" in the list"));
    QQuickItem *list = co_await WaitShown(tour, QStringLiteral("lstPosts"));
    const QRectF area = list->mapRectToScene(QRectF(0, 0, list->width(), list->height()));
    QQuickItem *row = nullptr;
    for (int turn = 0; turn < 40; ++turn) {
        QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, row), Q_ARG(int, index));
        // Whole in view, below the list's header.
        if (row && Showing(row)) {
            const QRectF box = row->mapRectToScene(QRectF(0, 0, row->width(), row->height()));
            if (box.top() >= area.top() + list->property("topMargin").toReal() && box.bottom() <= area.bottom())
                break;
            if (box.height() > area.height() / 2 && area.contains(box.center()))
                break;
        }
        QQuickItem *bar = nullptr;
        for (QList<QQuickItem *> queue{list}; !queue.isEmpty() && !bar;) {
            QQuickItem *item = queue.takeFirst();
            if (item->inherits("QQuickScrollBar") && item->property("orientation").toInt() == Qt::Vertical)
                bar = item;
            queue << item->childItems();
        }
        auto *handle = bar ? bar->property("contentItem").value<QQuickItem *>() : nullptr;
        if (!handle)
            throw TourError("the post list has no scroll bar");
        // Down while the row lies below (or is not made yet), up while it lies above.
        const bool above = row && row->mapToScene(QPointF(0, 0)).y() < area.top() + list->property("topMargin").toReal();
        const QPointF from = tour.CenterOf(handle);
        const QPointF to = from + QPointF(0, (above ? -1 : 1) * std::max(8.0, handle->height() / 4));
        co_await tour.Drag(from, to, 8);
        co_await tour.Settle(250ms);
        row = nullptr;
    }
    if (!row)
        throw TourError("the post " + article.toStdString() + " never scrolled into view");
    co_await tour.Click(row);
    co_await tour.WaitFor([&] { return vm->SelectedPost() && vm->SelectedPost()->article() == article; },
                          QStringLiteral("the post ") + article + QStringLiteral(" in the pane"));
    co_await tour.Settle(600ms);
}

// The pane's flip item that shows the selected post (the wide layout's pane or the narrow flip page).
QCoro::Task<QQuickItem *> PaneItem(Tour &tour)
{
    QQuickItem *shown = nullptr;
    co_await tour.WaitFor([&] {
        QQuickItem *flip = ShownItem(tour, QStringLiteral("flipView"));
        shown = flip ? flip->property("currentItem").value<QQuickItem *>() : nullptr;
        return shown != nullptr && Showing(shown);
    }, QStringLiteral("the post pane"));
    co_return shown;
}

// The narrow page may open on the comments: its Show post button brings the post's body back.
QCoro::Task<> ShowPostBody(Tour &tour, QQuickItem *pane, QString name)
{
    co_await tour.Settle(800ms);
    if (ShownItem(tour, name, pane))
        co_return;
    QQuickItem *showPost = ShownItem(tour, QStringLiteral("btnShowPost"), pane);
    if (!showPost)
        co_return;
    co_await tour.Click(showPost);
    co_await tour.Settle(800ms);
}

QCoro::Task<> AlbumFromFrontPage(Tour &tour)
{
    co_await ToFrontPage(tour);
    co_await PickPost(tour, QStringLiteral("fs04"));
    QQuickItem *pane = co_await PaneItem(tour);
    co_await ShowPostBody(tour, pane, QStringLiteral("txtAlbumTitle"));
    QQuickItem *title = co_await WaitShown(tour, QStringLiteral("txtAlbumTitle"), pane);
    co_await tour.WaitFor([&] { return title->property("text").toString() == QLatin1String("Album fs04"); }, QStringLiteral("the album"));
    QQuickItem *grid = co_await WaitShown(tour, QStringLiteral("gridView"), pane);
    QQuickItem *first = nullptr;
    co_await tour.WaitFor([&] {
        QMetaObject::invokeMethod(grid, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, first), Q_ARG(int, 0));
        return first != nullptr;
    }, QStringLiteral("the album's thumbnails"));
    co_await tour.Settle(800ms);
    co_await tour.Click(first);
    QQuickItem *flip = co_await WaitShown(tour, QStringLiteral("flipView"), pane);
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
    if (QQuickItem *back = ShownItem(tour, QStringLiteral("btnAlbumBack")))
        co_await tour.Click(back);
    co_await tour.Settle(300ms);
}

QCoro::Task<> CloseOverlay(Tour &tour)
{
    MainPageViewModel *vm = tour.ViewModel();
    QQuickItem *content = ShownItem(tour, QStringLiteral("fullScreenPanelGrid"));
    QQuickItem *back = content ? ShownItem(tour, QStringLiteral("btnBack"), content) : nullptr;
    if (back)
        co_await tour.Click(back);
    co_await tour.WaitFor([&] { return !vm->TappedLink()->IsPanelOpen(); }, QStringLiteral("the overlay to close"));
    co_await tour.Settle(300ms);
}

// A click on the pane's media (`name`), and the overlay that opens as `kind`.
QCoro::Task<QQuickItem *> OpenByClick(Tour &tour, QString article, QString name, QString kind)
{
    co_await ToFrontPage(tour);
    co_await PickPost(tour, article);
    QQuickItem *pane = co_await PaneItem(tour);
    co_await ShowPostBody(tour, pane, name);
    QQuickItem *media = co_await WaitShown(tour, name, pane);
    co_await tour.Settle(600ms);
    co_await tour.Click(media);
    MainPageViewModel *vm = tour.ViewModel();
    co_await tour.WaitFor([&] { return vm->TappedLink()->IsPanelOpen() && vm->TappedLink()->LinkType() == kind; },
                          kind + QStringLiteral(" full screen"));
    QQuickItem *content = co_await WaitShown(tour, QStringLiteral("ContentControl"));
    QQuickItem *shown = co_await WaitShown(tour, name, content);
    co_return shown;
}

QCoro::Task<> GifFullScreen(Tour &tour)
{
    QQuickItem *element = co_await OpenByClick(tour, QStringLiteral("fs02"), QStringLiteral("mpElement"), QStringLiteral("gif"));
    co_await tour.WaitFor([&] { return element->property("IsPlaying").toBool() && element->property("Position").toDouble() > 300; },
                          QStringLiteral("the GIF to play"));
}

QCoro::Task<> VideoFullScreen(Tour &tour)
{
    QQuickItem *element = co_await OpenByClick(tour, QStringLiteral("fs03"), QStringLiteral("mediaElement"), QStringLiteral("video"));
    QQuickItem *poster = co_await WaitShown(tour, QStringLiteral("posterImage"), element);
    co_await tour.WaitFor([&] { return poster->property("status").toInt() == 1 /* Image.Ready */ && element->property("Duration").toDouble() > 0; },
                          QStringLiteral("the video's poster and length"));
    co_await tour.Settle(400ms);
}
} // namespace

QList<Step> MediaClickSteps()
{
    return {{QStringLiteral("album-front-page"), AlbumFromFrontPage, AlbumBack},
            {QStringLiteral("gif-full-screen"), GifFullScreen, CloseOverlay},
            {QStringLiteral("video-full-screen"), VideoFullScreen, CloseOverlay}};
}

} // namespace demotour
