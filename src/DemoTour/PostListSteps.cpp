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

// The list's top, as a user gets there: its scroll bar dragged up.
QCoro::Task<> ToTheTop(Tour &tour)
{
    QQuickItem *list = co_await tour.WaitShown(QStringLiteral("lstPosts"));
    if (list->property("contentY").toReal() > list->property("originY").toReal() - list->property("topMargin").toReal() + 1) {
        co_await tour.ScrollBy(list, -1);
        co_await tour.Settle(600ms);
    }
}

// The front page's small cards, as a fresh start shows them.
QCoro::Task<> PostListSmall(Tour &tour)
{
    // The tour has let the start-up finish.
    MainPageViewModel *vm = tour.ViewModel();
    co_await tour.WaitFor([&] { return !vm->IsSubLoading() && vm->PostList() && vm->PostList()->Count() > 0; }, QStringLiteral("the first list"));
    co_await tour.Settle(800ms);
    // A first start's notices come in while the cards settle.
    tour.ClearOverlays();
    if (vm->AppSettings()->ShowLargePostPreview())
        co_await tour.TurnSetting(QStringLiteral("toggleLargePreview"), false);
    // The home button of the title row: the front page.
    co_await tour.ClickShown(QStringLiteral("btnLoadHomeSub"));
    co_await tour.WaitFor([&] { return !vm->IsSubLoading() && vm->PostList() && vm->PostList()->Count() > 0 && vm->PostList()->At(0)->article() == QLatin1String("fs00"); },
                          QStringLiteral("the front page's showcase"));
    co_await ToTheTop(tour);
    co_await tour.Settle(1200ms);
    tour.ClearOverlays();
}

// Large cards, switched on in the settings.
QCoro::Task<> PostList(Tour &tour)
{
    co_await tour.TurnSetting(QStringLiteral("toggleLargePreview"), true);
    co_await tour.WaitFor([&] {
        QQuickItem *cell = CellOrNull(tour, 0);
        return cell && qobject_cast<PostView *>(cell->property("item").value<QObject *>()) != nullptr;
    },
                          QStringLiteral("the large cards"));
    co_await ToTheTop(tour);
    co_await tour.Settle(1500ms);
}

// Dragged up most of a screen, as a finger or a mouse scrolls.
QCoro::Task<> PostListMore(Tour &tour)
{
    QQuickItem *list = co_await tour.WaitShown(QStringLiteral("lstPosts"));
    const QPointF from = list->mapToScene(QPointF(list->width() * 0.3, list->height() * 0.9));
    co_await tour.Drag(from, from - QPointF(0, list->height() * 0.8), 30);
    co_await tour.WaitFor([&] { return !list->property("moving").toBool(); }, QStringLiteral("the list to rest"));
    co_await tour.Settle(1200ms);
}

// The first card dragged right past the vote threshold and held there.
QCoro::Task<> SwipeArmed(Tour &tour)
{
    co_await ToTheTop(tour);
    co_await tour.Settle(600ms);
    PostCard *card = FirstCard(tour);
    QQuickItem *inside = Tour::ItemIn(card, QStringLiteral("mainPanelInside"));
    const QPointF from = inside->mapToScene(QPointF(inside->width() * 0.4, inside->height() / 2));
    co_await tour.Hold(from, from + QPointF(110, 0));
    co_await tour.WaitFor([&] { return card->Swipe().Armed(); }, QStringLiteral("the swipe to arm"));
    co_await tour.Settle(300ms);
}

// Let go: the post takes the vote.
QCoro::Task<> SwipeVoted(Tour &tour)
{
    PostCard *card = FirstCard(tour);
    SubRedditPost *post = card->Post();
    const int vote = post ? post->CurrentVote() : 0;
    QQuickItem *inside = Tour::ItemIn(card, QStringLiteral("mainPanelInside"));
    tour.Release(inside->mapToScene(QPointF(inside->width() * 0.4 + 110, inside->height() / 2)));
    co_await tour.WaitFor([&] { return post && post->CurrentVote() != vote; }, QStringLiteral("the swipe's vote"));
    co_await tour.Settle(600ms);
}
} // namespace

QList<Step> PostListSteps()
{
    return {{QStringLiteral("postlist-small"), PostListSmall},
            {QStringLiteral("postlist"), PostList},
            {QStringLiteral("postlist-more"), PostListMore},
            {QStringLiteral("swipe-armed"), SwipeArmed},
            {QStringLiteral("swipe-voted"), SwipeVoted}};
}

} // namespace demotour
