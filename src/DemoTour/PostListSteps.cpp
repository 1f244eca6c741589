// The post list: the demo front page's cards of every kind, scrolled on, the small cards, and a
// card swiped past the vote threshold and released.
#include "DemoTour/DemoTour.h"

#include "Views/PostView.h"
#include "core/viewmodel/MainPageViewModel.h"

#include <QQuickItem>

using namespace std::chrono_literals;

namespace demotour {
namespace {
QQuickItem *CellOrNull(Tour &tour, int index)
{
    QQuickItem *cell = nullptr;
    QMetaObject::invokeMethod(tour.Item(QStringLiteral("lstPosts")), "itemAtIndex", Q_RETURN_ARG(QQuickItem *, cell), Q_ARG(int, index));
    return cell;
}

QQuickItem *Cell(Tour &tour, int index)
{
    QQuickItem *cell = CellOrNull(tour, index);
    if (!cell)
        throw TourError("no card at " + std::to_string(index));
    return cell;
}

PostCard *FirstCard(Tour &tour)
{
    auto *card = qobject_cast<PostCard *>(Cell(tour, 0)->property("item").value<QObject *>());
    if (!card)
        throw TourError("the first cell holds no card");
    return card;
}

void ScrollTo(Tour &tour, qreal y)
{
    // From the list's top, the space under the app header included.
    QQuickItem *list = tour.Item(QStringLiteral("lstPosts"));
    list->setProperty("contentY", list->property("originY").toReal() - list->property("topMargin").toReal() + y);
}

QCoro::Task<> PostList(Tour &tour)
{
    co_await tour.WaitFor([] { return MainViewModel::Instance().Current() != nullptr; }, QStringLiteral("the main page"));
    MainPageViewModel *vm = tour.ViewModel();
    co_await tour.WaitFor([&] { return vm->StartUpFinished(); }, QStringLiteral("the start-up"));
    tour.ClearOverlays();
    vm->AppSettings()->SetShowLargePostPreview(true);
    vm->LoadHomePageCommand()->Execute();
    co_await tour.WaitFor([&] { return !vm->IsSubLoading() && vm->PostList() && vm->PostList()->Count() > 0 && vm->PostList()->At(0)->article() == QLatin1String("fs00"); },
                          QStringLiteral("the front page's showcase"));
    co_await tour.WaitFor([&] {
        QQuickItem *cell = CellOrNull(tour, 0);
        return cell && qobject_cast<PostView *>(cell->property("item").value<QObject *>()) != nullptr;
    },
                          QStringLiteral("the large cards"));
    ScrollTo(tour, 0);
    co_await tour.Settle(1500ms);
    // A first start's notices come in while the cards settle.
    tour.ClearOverlays();
    co_await tour.Settle(400ms);
}

QCoro::Task<> PostListMore(Tour &tour)
{
    QQuickItem *list = tour.Item(QStringLiteral("lstPosts"));
    ScrollTo(tour, list->height() * 0.9);
    co_await tour.Settle(1500ms);
}

QCoro::Task<> PostListSmall(Tour &tour)
{
    tour.ViewModel()->AppSettings()->SetShowLargePostPreview(false);
    ScrollTo(tour, 0);
    co_await tour.Settle(1200ms);
}

QCoro::Task<> SwipeArmed(Tour &tour)
{
    tour.ViewModel()->AppSettings()->SetShowLargePostPreview(true);
    ScrollTo(tour, 0);
    co_await tour.Settle(600ms);
    PostCard *card = FirstCard(tour);
    card->mainPanelInside_ManipulationStarted();
    for (qreal x = 10; x <= 90; x += 10)
        card->mainPanelInside_ManipulationDelta(x);
    if (!card->Swipe().Armed())
        throw TourError("the swipe did not arm");
    co_await tour.Settle(300ms);
}

QCoro::Task<> SwipeVoted(Tour &tour)
{
    PostCard *card = FirstCard(tour);
    SubRedditPost *post = card->Post();
    const int vote = post ? post->CurrentVote() : 0;
    card->mainPanelInside_ManipulationCompleted(90);
    co_await tour.WaitFor([&] { return post && post->CurrentVote() != vote; }, QStringLiteral("the swipe's vote"));
    co_await tour.Settle(600ms);
}
} // namespace

QList<Step> PostListSteps()
{
    return {{QStringLiteral("postlist"), PostList},
            {QStringLiteral("postlist-more"), PostListMore},
            {QStringLiteral("postlist-small"), PostListSmall},
            {QStringLiteral("swipe-armed"), SwipeArmed},
            {QStringLiteral("swipe-voted"), SwipeVoted}};
}

} // namespace demotour
