// The flip view in tap mode: the pinned welcome post with its links, then its comments opened
// with the show-post button; the mode and the selection are put back afterwards.
#include "DemoTour/DemoTour.h"

#include "core/viewmodel/MainPageViewModel.h"

#include <QQuickItem>
#include <cstdio>

using namespace std::chrono_literals;

namespace demotour {
namespace {
struct Before
{
    QString mode;
    std::shared_ptr<SubRedditPost> selected;
};
Before g_before;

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

QCoro::Task<> TapPost(Tour &tour)
{
    MainPageViewModel *vm = tour.ViewModel();
    g_before = {vm->AppSettings()->CommentViewingMode(), vm->SelectedPost()};
    vm->AppSettings()->SetCommentViewingMode(QStringLiteral("Tap to view"));
    const auto post = Listed(vm, QStringLiteral("fs00"));
    post->setViewingComments(false);
    vm->SetSelectedPost(post);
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
    // The button's own handler: a first run's notes and notices may still lie over the window.
    if (!Part(item, QStringLiteral("btnShowPost")) || !QMetaObject::invokeMethod(item, "btnShowPost_Click"))
        throw TourError("the flip item has no show-post button");
    co_await tour.WaitFor([&] { return post->ViewingComments() && !post->loadingComments() && post->commentList()
                                       && post->commentList()->Count() > 0; },
                          QStringLiteral("the comments to open"));
    QQuickItem *counter = Part(item, QStringLiteral("tbCommentsLarge"));
    co_await tour.WaitFor([&] { return counter && counter->opacity() == 1; }, QStringLiteral("the curtain to rise"));
    co_await tour.Settle(800ms);
}

// Back as the tour found it.
QCoro::Task<> PutBack(Tour &tour)
{
    MainPageViewModel *vm = tour.ViewModel();
    if (const auto post = vm->SelectedPost())
        post->setViewingComments(false);
    vm->AppSettings()->SetCommentViewingMode(g_before.mode);
    if (g_before.selected)
        vm->SetSelectedPost(g_before.selected);
    co_await tour.Settle(600ms);
}
} // namespace

QList<Step> FlipSteps()
{
    return {{QStringLiteral("flip-tap-post"), TapPost}, {QStringLiteral("flip-tap-comments"), TapComments, PutBack}};
}

} // namespace demotour
