// The flip view beside the list in the other two comment modes: a picture post scrolled down into
// its comments (swipe), and the same post partly scrolled under its parallax, shrink and blur
// (fancy). The mode the tour found comes back after the last shot.
#include "DemoTour/DemoTour.h"

#include "core/viewmodel/MainPageViewModel.h"

#include <QQuickItem>
#include <QTimer>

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
    auto *item = tour.Item(QStringLiteral("flipView"))->property("currentItem").value<QQuickItem *>();
    return item && item->objectName() == type ? item : nullptr;
}

// The demo picture post, shown in `mode` with its comments; the shown item's body.
QCoro::Task<QObject *> Show(Tour &tour, const QString &mode, const QString &type)
{
    MainPageViewModel *vm = tour.ViewModel();
    vm->SetShowSearchPrompt(false);
    if (TappedLink *link = vm->TappedLink().get())
        link->Close();
    vm->AppSettings()->SetCommentViewingMode(mode);
    const auto listed = [vm]() -> std::shared_ptr<SubRedditPost> {
        for (qsizetype i = 0; vm->PostList() && i < vm->PostList()->Count(); ++i)
            if (vm->PostList()->At(i)->article() == kPost)
                return vm->PostList()->At(i);
        return nullptr;
    };
    if (!listed()) {
        vm->LoadHomePageCommand()->Execute();
        co_await tour.WaitFor([&] { return !vm->IsSubLoading() && listed(); }, QStringLiteral("the front page with ") + kPost);
    }
    const std::shared_ptr<SubRedditPost> post = listed();
    vm->SetSelectedPost(post);
    co_await tour.WaitFor([&] { return ShownItem(tour, type) != nullptr; }, QStringLiteral("the flip item of ") + mode);
    co_await tour.WaitFor([&] { return post->commentList() && post->commentList()->Count() > 0 && !post->loadingComments(); },
                          QStringLiteral("the comments of ") + kPost);
    co_await tour.Settle(1000ms);
    co_return ShownItem(tour, type)->property("body").value<QObject *>();
}

void ScrollTo(QObject *body, qreal offset)
{
    auto *list = body->property("lstComments").value<QQuickItem *>();
    if (!list)
        throw TourError("no comment list");
    const qreal origin = list->property("originY").toReal();
    const qreal end = origin + list->property("contentHeight").toReal() - list->height();
    list->setProperty("contentY", std::min(origin + offset, end));
}

QCoro::Task<> Swipe(Tour &tour)
{
    PreviousMode() = tour.ViewModel()->AppSettings()->CommentViewingMode();
    QObject *body = co_await Show(tour, QStringLiteral("Swipe to view"), QStringLiteral("FlipviewTitleContentViewSwipeComments"));
    // Down to the comments' end: the post part's foot above them, the two buttons over them.
    ScrollTo(body, 100000);
    co_await tour.Settle(1000ms);
}

QCoro::Task<> Fancy(Tour &tour)
{
    QObject *body = co_await Show(tour, QStringLiteral("Swipe to view fancy"), QStringLiteral("FlipviewTitleContentViewFancy"));
    ScrollTo(body, body->property("clampSize").toReal() * 0.6);
    co_await tour.WaitFor([&] { return body->property("blurAttached").toBool(); }, QStringLiteral("the blur over the post"));
    co_await tour.Settle(1000ms);
    // After the grab.
    MainPageViewModel *vm = tour.ViewModel();
    QTimer::singleShot(0, vm, [vm] { vm->AppSettings()->SetCommentViewingMode(PreviousMode()); });
}

} // namespace

QList<Step> FlipModeSteps()
{
    return {{QStringLiteral("flip-swipe"), Swipe}, {QStringLiteral("flip-fancy"), Fancy}};
}

} // namespace demotour
