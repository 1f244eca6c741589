// The reading view and the share sheet, by input only: the cooking link's card is clicked in the
// list, its page's options give the reading view, and the post's share button opens the sheet.
#include "DemoTour/DemoTour.h"

#include "core/viewmodel/MainPageViewModel.h"

#include <QQuickItem>
#include <algorithm>

using namespace std::chrono_literals;

namespace demotour {
namespace {
const QString kArticle = QStringLiteral("fs05");

QQuickItem *VisibleNamed(QQuickItem *root, const QString &name)
{
    if (!root || !root->isVisible())
        return nullptr;
    if (root->objectName() == name)
        return root;
    for (QQuickItem *child : root->childItems())
        if (QQuickItem *found = VisibleNamed(child, name))
            return found;
    return nullptr;
}

// The flip item showing the post, when it is the one in view.
QQuickItem *FlipItemOf(Tour &tour, SubRedditPost *post)
{
    QQuickItem *flip = tour.FindItem(QStringLiteral("flipView"));
    auto *item = flip ? flip->property("currentItem").value<QQuickItem *>() : nullptr;
    return item && item->property("modelData").value<QObject *>() == post ? item : nullptr;
}

QCoro::Task<> ReadingView(Tour &tour)
{
    tour.ClearOverlays();
    MainPageViewModel *vm = tour.ViewModel();
    std::shared_ptr<SubRedditPost> post;
    const auto list = vm->PostList();
    for (int i = 0; list && i < list->Count(); ++i)
        if (list->At(i)->article() == kArticle)
            post = list->At(i);
    if (!post)
        throw TourError("the cooking link is not listed");
    // Scrolled to until its card shows, then its title clicked, as a reader picks it.
    co_await tour.PickPost(kArticle);
    QQuickItem *item = nullptr;
    co_await tour.WaitFor([&] { return (item = FlipItemOf(tour, post.get())) != nullptr; }, QStringLiteral("the link in the flip view"));
    QQuickItem *web = nullptr;
    co_await tour.WaitFor([&] {
        web = VisibleNamed(item, QStringLiteral("webView"));
        return web && web->property("CurrentUrl").toUrl().path().endsWith(QLatin1String("dumpling.html"));
    }, QStringLiteral("the article's page"));
    co_await tour.Settle(1500ms);
    co_await tour.Click(Tour::ItemIn(item, QStringLiteral("btnOptions")));
    QQuickItem *reading = nullptr;
    co_await tour.WaitFor([&] { return (reading = VisibleNamed(tour.Window()->contentItem(), QStringLiteral("btnReadingView"))) != nullptr; },
                          QStringLiteral("the page's options"));
    co_await tour.Settle(400ms);
    co_await tour.Click(reading);
    co_await tour.WaitFor([&] { return web->property("ReadingView").toBool(); }, QStringLiteral("the reading view"));
    QQuickItem *reader = Tour::ItemIn(web, QStringLiteral("readerView"));
    co_await tour.WaitFor([&] { return !reader->property("loading").toBool(); }, QStringLiteral("the article to show"));
    co_await tour.Settle(1500ms);
}

QCoro::Task<> ShareSheet(Tour &tour)
{
    QQuickItem *share = VisibleNamed(tour.Window()->contentItem(), QStringLiteral("btnShare"));
    if (!share)
        throw TourError("no share button in view");
    co_await tour.Click(share);
    co_await tour.WaitFor([&] { return VisibleNamed(tour.Window()->contentItem(), QStringLiteral("shareCopyLinkButton")) != nullptr; },
                          QStringLiteral("the share sheet"));
    co_await tour.Settle(800ms);
}

// The sheet closed and the page back, as a reader would leave them.
QCoro::Task<> PutBack(Tour &tour)
{
    if (QQuickItem *close = VisibleNamed(tour.Window()->contentItem(), QStringLiteral("shareCloseButton")))
        co_await tour.Click(close);
    co_await tour.Settle(400ms);
    if (QQuickItem *leave = VisibleNamed(tour.Window()->contentItem(), QStringLiteral("btnLeaveReadingView")))
        co_await tour.Click(leave);
    co_await tour.Settle(400ms);
}
} // namespace

QList<Step> ReadingShareSteps()
{
    return {{QStringLiteral("reading-view"), ReadingView}, {QStringLiteral("share-sheet"), ShareSheet, PutBack}};
}

} // namespace demotour
