// The flip view in tap mode: the pinned welcome post with its links, then its comments opened
// with the show-post button, and the post shown again with it afterwards.
#include "DemoTour/DemoTour.h"

#include "core/viewmodel/MainPageViewModel.h"

#include <QQuickItem>
#include <cstdio>

using namespace std::chrono_literals;

namespace demotour {
namespace {
std::shared_ptr<SubRedditPost> Listed(MainPageViewModel *vm, const QString &article)
{
    const auto list = vm->PostList();
    for (int i = 0; list && i < list->Count(); ++i)
        if (list->At(i)->article() == article)
            return list->At(i);
    throw TourError("post " + article.toStdString() + " is not listed");
}

// The flip item in view, once it shows `post`.
QQuickItem *Shown(Tour &tour, SubRedditPost *post)
{
    QQuickItem *flip = tour.FindItem(QStringLiteral("flipView"));
    auto *item = flip ? flip->property("currentItem").value<QQuickItem *>() : nullptr;
    if (!item || item->objectName() != QLatin1String("FlipviewTitleContentView")
        || item->property("post").value<QObject *>() != post)
        return nullptr;
    return item;
}

QQuickItem *Part(QQuickItem *item, const QString &name)
{
    return item ? item->findChild<QQuickItem *>(name) : nullptr;
}

// The names in the device menus of the command bars below `item`.
void CollectDevices(QQuickItem *item, QStringList &names)
{
    for (QObject *child : item->children()) {
        if (child->objectName() == QLatin1String("handOff"))
            for (const QVariant &device : child->property("devices").toList())
                names << device.toMap().value(QStringLiteral("name")).toString();
    }
    for (QQuickItem *child : item->childItems())
        CollectDevices(child, names);
}

// The welcome post (the front page's first) picked by a click on its card, in the tap mode.
QCoro::Task<> TapPost(Tour &tour)
{
    MainPageViewModel *vm = tour.ViewModel();
    co_await tour.ChangeSetting(QStringLiteral("cbCommentView"), QStringLiteral("Tap to view"));
    if (vm->CurrentSubReddit() != QLatin1String("frontpage")) {
        co_await tour.ClickShown(QStringLiteral("btnLoadHomeSub"));
        co_await tour.WaitFor([&] { return !vm->IsSubLoading() && vm->CurrentSubReddit() == QLatin1String("frontpage"); }, QStringLiteral("the front page"));
    }
    const auto post = Listed(vm, QStringLiteral("fs00"));
    QQuickItem *list = co_await tour.WaitShown(QStringLiteral("lstPosts"));
    QQuickItem *cell = nullptr;
    QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, cell), Q_ARG(int, 0));
    if (!cell)
        throw TourError("no first card");
    co_await tour.ClickShown(QStringLiteral("tbTitle"), cell);
    co_await tour.WaitFor([&] { return Part(Shown(tour, post.get()), QStringLiteral("SelfPostContentPanel")) != nullptr; },
                          QStringLiteral("the welcome post's text in the flip view"));
    co_await tour.Settle(1200ms);
    // The device menu's entries, as the desktop (or the demo's stand-in) lists them.
    QStringList devices;
    CollectDevices(tour.Window()->contentItem(), devices);
    std::printf("demo tour: devices listed: %s\n", qPrintable(devices.join(QStringLiteral(", "))));
    std::fflush(stdout);
}

QCoro::Task<> TapComments(Tour &tour)
{
    MainPageViewModel *vm = tour.ViewModel();
    const auto post = vm->SelectedPost();
    QQuickItem *item = Shown(tour, post.get());
    if (!item)
        throw TourError("the flip view does not show the selected post");
    tour.ClearOverlays();
    co_await tour.ClickShown(QStringLiteral("btnShowPost"), item);
    co_await tour.WaitFor([&] { return post->ViewingComments() && !post->loadingComments() && post->commentList()
                                       && post->commentList()->Count() > 0; },
                          QStringLiteral("the comments to open"));
    QQuickItem *counter = Part(item, QStringLiteral("tbCommentsLarge"));
    co_await tour.WaitFor([&] { return counter && counter->opacity() == 1; }, QStringLiteral("the curtain to rise"));
    co_await tour.Settle(800ms);
}

// The post shown again with the same button.
QCoro::Task<> PutBack(Tour &tour)
{
    MainPageViewModel *vm = tour.ViewModel();
    const auto post = vm->SelectedPost();
    if (QQuickItem *item = post ? Shown(tour, post.get()) : nullptr; item && post->ViewingComments()) {
        co_await tour.ClickShown(QStringLiteral("btnShowPost"), item);
        co_await tour.WaitFor([&] { return !post->ViewingComments(); }, QStringLiteral("the post to show again"));
    }
    co_await tour.Settle(600ms);
}
} // namespace

QList<Step> FlipSteps()
{
    return {{QStringLiteral("flip-tap-post"), TapPost}, {QStringLiteral("flip-tap-comments"), TapComments, PutBack}};
}

} // namespace demotour
