// The flip view beside the list in the other two comment modes: a picture post scrolled down into
// its comments (swipe), and the same post partly scrolled under its parallax, shrink and blur
// (fancy). The mode the tour found comes back after the last shot.
#include "DemoTour/DemoTour.h"

#include "core/viewmodel/MainPageViewModel.h"

#include <QQuickItem>

using namespace std::chrono_literals;

namespace demotour {
namespace {
const QString kPost = QStringLiteral("fs01");

QString &PreviousMode()
{
    static QString mode;
    return mode;
}

// The flip view's shown item when it is of `type`.
QQuickItem *ShownItem(Tour &tour, const QString &type)
{
    // The one in view: narrow, the post's own page comes a moment after the click.
    QQuickItem *flip = tour.Shown(QStringLiteral("flipView"));
    auto *item = flip ? flip->property("currentItem").value<QQuickItem *>() : nullptr;
    return item && item->objectName() == type ? item : nullptr;
}

// The demo picture post, shown in `mode` (picked on the settings page) with its comments, picked
// by a click on its card; the shown item's body.
QCoro::Task<QObject *> Show(Tour &tour, const QString &mode, const QString &type)
{
    MainPageViewModel *vm = tour.ViewModel();
    co_await tour.ChangeSetting(QStringLiteral("cbCommentView"), mode);
    const auto listed = [vm]() -> int {
        for (qsizetype i = 0; vm->PostList() && i < vm->PostList()->Count(); ++i)
            if (vm->PostList()->At(i)->article() == kPost)
                return int(i);
        return -1;
    };
    if (listed() < 0) {
        co_await tour.ClickShown(QStringLiteral("btnLoadHomeSub"));
        co_await tour.WaitFor([&] { return !vm->IsSubLoading() && listed() >= 0; }, QStringLiteral("the front page with ") + kPost);
    }
    QQuickItem *list = co_await tour.WaitShown(QStringLiteral("lstPosts"));
    const std::shared_ptr<SubRedditPost> post = vm->PostList()->At(listed());
    QQuickItem *cell = nullptr;
    QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, cell), Q_ARG(int, listed()));
    if (!cell)
        throw TourError("no card of " + kPost.toStdString());
    co_await tour.ClickShown(QStringLiteral("tbTitle"), cell);
    co_await tour.WaitFor([&] { return vm->SelectedPost() == post && ShownItem(tour, type) != nullptr; }, QStringLiteral("the flip item of ") + mode);
    co_await tour.WaitFor([&] { return post->commentList() && post->commentList()->Count() > 0 && !post->loadingComments(); },
                          QStringLiteral("the comments of ") + kPost);
    co_await tour.Settle(1000ms);
    co_return ShownItem(tour, type)->property("body").value<QObject *>();
}

// The comment list's scroll bar dragged down by `share` of its length.
QCoro::Task<> ScrollComments(Tour &tour, QObject *body, qreal share)
{
    auto *list = body->property("lstComments").value<QQuickItem *>();
    if (!list)
        throw TourError("no comment list");
    co_await tour.ScrollBy(list, share);
    co_await tour.WaitFor([&] { return !list->property("moving").toBool(); }, QStringLiteral("the comments to rest"));
}

QCoro::Task<> Swipe(Tour &tour)
{
    PreviousMode() = tour.ViewModel()->AppSettings()->CommentViewingMode();
    QObject *body = co_await Show(tour, QStringLiteral("Swipe to view"), QStringLiteral("FlipviewTitleContentViewSwipeComments"));
    // Down to the comments' end: the post part's foot above them, the two buttons over them.
    co_await ScrollComments(tour, body, 1);
    co_await tour.Settle(1000ms);
}

QCoro::Task<> Fancy(Tour &tour)
{
    QObject *body = co_await Show(tour, QStringLiteral("Swipe to view fancy"), QStringLiteral("FlipviewTitleContentViewFancy"));
    // Down a little way, until the post shrinks and blurs.
    auto *list = body->property("lstComments").value<QQuickItem *>();
    for (int i = 0; i < 20 && !body->property("blurAttached").toBool(); ++i)
        co_await tour.ScrollBy(list, 0.03);
    co_await tour.WaitFor([&] { return body->property("blurAttached").toBool(); }, QStringLiteral("the blur over the post"));
    co_await tour.Settle(1000ms);
}

// The mode the tour found, picked again on the settings page.
QCoro::Task<> PutBack(Tour &tour)
{
    co_await tour.ChangeSetting(QStringLiteral("cbCommentView"), PreviousMode());
}
} // namespace

QList<Step> FlipModeSteps()
{
    return {{QStringLiteral("flip-swipe"), Swipe}, {QStringLiteral("flip-fancy"), Fancy, PutBack}};
}

} // namespace demotour
