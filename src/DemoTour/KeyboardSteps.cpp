// By keyboard alone: back to the post list, Tab to it and down two posts, on to the comments,
// a reply written and then thrown away (the editor asks first), and the shortcuts help. Every
// grab shows the focus ring where the keys are.
#include "DemoTour/DemoTour.h"

#include "core/app/Navigation.h"
#include "core/viewmodel/MainPageViewModel.h"

#include <QQuickItem>

using namespace std::chrono_literals;

namespace demotour {
namespace {
QQuickItem *Focused(Tour &tour)
{
    return tour.Window()->activeFocusItem();
}

bool Within(QQuickItem *item, const QString &name)
{
    for (; item; item = item->parentItem())
        if (item->objectName() == name)
            return true;
    return false;
}

// The current row of a list, when the focus is on it.
bool OnRowOf(QQuickItem *item, const QString &list)
{
    QQuickItem *view = item && item->parentItem() ? item->parentItem()->parentItem() : nullptr;
    return view && view->objectName() == list && view->property("currentItem").value<QQuickItem *>() == item && view->isVisible();
}

// Tab until the focus is where `wanted` says, at most `presses` times.
QCoro::Task<> TabTo(Tour &tour, std::function<bool(QQuickItem *)> wanted, QString what, int presses = 40)
{
    for (int i = 0; i < presses && !(Focused(tour) && wanted(Focused(tour))); ++i)
        co_await tour.Key(Qt::Key_Tab);
    if (!(Focused(tour) && wanted(Focused(tour))))
        throw TourError("Tab did not reach " + what.toStdString());
}

QCoro::Task<> PostList(Tour &tour)
{
    // Escape goes back (or closes what is open) until the post list shows.
    for (int i = 0; i < 8 && Tour::CurrentPage() != QLatin1String("PostListView"); ++i) {
        co_await tour.Key(Qt::Key_Escape);
        co_await tour.Settle(500ms);
    }
    co_await tour.WaitFor([] { return Tour::CurrentPage() == QLatin1String("PostListView"); }, QStringLiteral("the post list"));
    co_await tour.Settle(800ms);
    const auto onPost = [](QQuickItem *item) { return OnRowOf(item, QStringLiteral("lstPosts")); };
    co_await TabTo(tour, onPost, QStringLiteral("a post"));
    co_await tour.Key(Qt::Key_Home);
    co_await tour.Key(Qt::Key_Down);
    co_await tour.Key(Qt::Key_Down);
    co_await tour.Settle(1200ms);
}

QCoro::Task<> Comments(Tour &tour)
{
    MainPageViewModel *vm = tour.ViewModel();
    const auto post = vm->SelectedPost();
    if (!post)
        throw TourError("the arrows selected no post");
    // The narrow layout opens the post on Enter; the wide one shows it beside the list.
    if (vm->CurrentUIMode() == QLatin1String("NarrowState")) {
        co_await tour.Key(Qt::Key_Return);
        co_await tour.WaitFor([] { return Tour::CurrentPage() == QLatin1String("FlipviewMainView"); }, QStringLiteral("the post to open"));
    }
    co_await tour.WaitFor([&] { return post->commentList() && post->commentList()->Count() > 1; }, QStringLiteral("the post's comments"));
    co_await tour.Settle(1000ms);
    // In the tap mode the comments lie beneath the post: its Show comments button opens them.
    if (!post->ViewingComments()) {
        const auto onShowComments = [](QQuickItem *item) { return item->objectName() == QLatin1String("btnShowPost") && item->isVisible(); };
        co_await TabTo(tour, onShowComments, QStringLiteral("the show-comments button"), 60);
        co_await tour.Key(Qt::Key_Space);
        co_await tour.WaitFor([&] { return post->ViewingComments(); }, QStringLiteral("the comments to open"));
        co_await tour.Settle(1000ms);
    }
    const auto onComment = [](QQuickItem *item) { return OnRowOf(item, QStringLiteral("lstComments")); };
    co_await TabTo(tour, onComment, QStringLiteral("the comments"), 60);
    co_await tour.Key(Qt::Key_Down);
    co_await tour.Settle(1000ms);
}

QCoro::Task<> Reply(Tour &tour)
{
    QQuickItem *row = Focused(tour);
    const auto onReply = [row](QQuickItem *item) { return item->objectName() == QLatin1String("btnReplyComment") && row->isAncestorOf(item); };
    co_await TabTo(tour, onReply, QStringLiteral("the row's reply button"), 12);
    co_await tour.Key(Qt::Key_Return);
    co_await tour.WaitFor([&] { return Focused(tour) && Focused(tour)->objectName() == QLatin1String("txtBody"); },
                          QStringLiteral("the reply box to take the focus"));
    co_await tour.Type(QStringLiteral("Thanks for the tip"));
    co_await tour.Settle(800ms);
}

QCoro::Task<> DiscardQuestion(Tour &tour)
{
    co_await tour.Key(Qt::Key_Escape);
    co_await tour.WaitFor([&] { return Focused(tour) && Focused(tour)->objectName() == QLatin1String("dialogButton0"); },
                          QStringLiteral("the question before the text goes, its first answer focused"));
    co_await tour.Settle(600ms);
}

QCoro::Task<> Discard(Tour &tour)
{
    co_await tour.Key(Qt::Key_Return);
    co_await tour.WaitFor([&] { return Focused(tour) && !Within(Focused(tour), QStringLiteral("fullScreenPanel")); },
                          QStringLiteral("the editor to close"));
    co_await tour.Settle(600ms);
}

QCoro::Task<> ShortcutsHelp(Tour &tour)
{
    co_await tour.Key(Qt::Key_F1);
    co_await tour.WaitFor([&] { QQuickItem *list = tour.FindItem(QStringLiteral("shortcutList")); return list && list->isVisible(); },
                          QStringLiteral("the shortcuts help"));
    co_await tour.Settle(600ms);
}

QCoro::Task<> CloseHelp(Tour &tour)
{
    co_await tour.Key(Qt::Key_Escape);
    co_await tour.WaitFor([&] { QQuickItem *list = tour.FindItem(QStringLiteral("shortcutList")); return !list || !list->isVisible(); },
                          QStringLiteral("the help to close"));
}
} // namespace

QList<Step> KeyboardSteps()
{
    return {{QStringLiteral("keyboard-post-list"), PostList},
            {QStringLiteral("keyboard-comments"), Comments},
            {QStringLiteral("keyboard-reply"), Reply},
            {QStringLiteral("keyboard-discard-question"), DiscardQuestion, Discard},
            {QStringLiteral("keyboard-shortcuts-help"), ShortcutsHelp, CloseHelp}};
}

} // namespace demotour
