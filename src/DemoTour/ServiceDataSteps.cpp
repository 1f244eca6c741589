// What the demo's service holds for a user to meet, reached through the pages: the 3,000-comment
// thread opened from its subreddit's list, a service video with its sound apart, and a comment
// of a profile shown in its context.
#include "DemoTour/DemoTour.h"

#include "CustomControls/MediaElement.h"
#include "CustomControls/MediaPlayerInterface.h"
#include "core/viewmodel/MainPageViewModel.h"

#include <QElapsedTimer>
#include <QQuickItem>
#include <cstdio>

using namespace std::chrono_literals;

namespace demotour {
namespace {
int IndexOf(MainPageViewModel *vm, const QString &article)
{
    const auto list = vm->PostList();
    for (int i = 0; list && i < list->Count(); ++i)
        if (list->At(i)->article() == article)
            return i;
    return -1;
}

// The card of a listed post, scrolled into view.
QCoro::Task<QQuickItem *> CardOf(Tour &tour, const QString &article)
{
    QQuickItem *cell = co_await tour.CardOf(article);
    co_return cell->property("item").value<QQuickItem *>();
}

// The flip item beside the list that shows `post`.
QQuickItem *ShownBeside(Tour &tour, const SubRedditPost *post)
{
    QList<QQuickItem *> queue{tour.Window()->contentItem()};
    while (!queue.isEmpty()) {
        QQuickItem *item = queue.takeFirst();
        if (!item || !item->isVisible())
            continue;
        // One per comment mode ("FlipviewTitleContentView", "...Fancy", "...SwipeComments").
        const QVariant shown = item->property("post").isValid() ? item->property("post") : item->property("modelData");
        if (item->objectName().startsWith(QLatin1String("FlipviewTitleContentView")) && shown.value<QObject *>() == post)
            return item;
        queue << item->childItems();
    }
    return nullptr;
}

// A shown item of that name below `root` (pages in frames are items without object parents).
QQuickItem *ShownItem(QQuickItem *root, const QString &objectName)
{
    QList<QQuickItem *> queue{root};
    while (!queue.isEmpty()) {
        QQuickItem *item = queue.takeFirst();
        if (!item || !item->isVisible())
            continue;
        if (item->objectName() == objectName && item->width() > 0 && item->height() > 0)
            return item;
        queue << item->childItems();
    }
    return nullptr;
}

// The side menu's entry of the subreddit clicked, its first page listed.
QCoro::Task<> OpenSubreddit(Tour &tour, const QString &name, const QString &firstArticle)
{
    MainPageViewModel *vm = tour.ViewModel();
    tour.ClearOverlays();
    co_await tour.OpenSubreddit(name);
    co_await tour.WaitFor([&] { return !vm->IsSubLoading() && IndexOf(vm, firstArticle) >= 0; }, QStringLiteral("the posts of r/") + name);
    co_await tour.Settle(600ms);
}

QCoro::Task<> LongThread(Tour &tour)
{
    MainPageViewModel *vm = tour.ViewModel();
    co_await OpenSubreddit(tour, QStringLiteral("askscience"), QStringLiteral("as401"));
    QQuickItem *card = co_await CardOf(tour, QStringLiteral("as401"));
    // Timed from the click, as the reader waits: the post selected, its comments read, the first
    // rows laid out in the list, and a row in view after a scroll.
    QElapsedTimer opened;
    opened.start();
    co_await tour.Click(Tour::ItemIn(card, QStringLiteral("tbTitle")));
    co_await tour.WaitFor([&] { return vm->SelectedPost() && vm->SelectedPost()->article() == QLatin1String("as401"); },
                          QStringLiteral("the long thread's post to be selected"));
    const auto post = vm->SelectedPost();
    const qint64 selected = opened.elapsed();
    // Beside the list: the post above its comments, or (tap to view) its comments behind its
    // show button.
    QQuickItem *item = nullptr;
    co_await tour.WaitFor([&] { return (item = ShownBeside(tour, post.get())) != nullptr; }, QStringLiteral("the long thread beside the list"));
    // Clicked once it rests: on a narrow window the post is still sliding in beside the list.
    if (item->objectName() == QLatin1String("FlipviewTitleContentView") && !post->ViewingComments())
        co_await tour.Click(co_await tour.WaitShown(QStringLiteral("btnShowPost"), item));
    co_await tour.WaitFor([&] { return !post->loadingComments() && post->commentList() && post->commentList()->Count() >= 1000; },
                          QStringLiteral("the 3,000 comments"), 60s);
    const qint64 loaded = opened.elapsed();
    QQuickItem *rows = nullptr;
    co_await tour.WaitFor([&] {
        rows = ShownItem(item, QStringLiteral("lstComments"));
        return rows && rows->height() > 200;
    }, QStringLiteral("the long thread's comment list"));
    // Risen into place before the reader scrolls it.
    rows = co_await tour.WaitShown(QStringLiteral("lstComments"), item);
    const auto isRow = [](QQuickItem *row) {
        return row->objectName() == QLatin1String("CommentsView") || row->findChild<QQuickItem *>(QStringLiteral("CommentsView"));
    };
    // The list makes rows for what is in view (and a little past it).
    co_await tour.WaitFor([&] {
        for (QQuickItem *row : rows->property("contentItem").value<QQuickItem *>()->childItems())
            if (isRow(row) && row->isVisible() && row->height() > 0)
                return true;
        return false;
    }, QStringLiteral("the long thread's first rows"));
    const qint64 firstRows = opened.elapsed();
    // Scrolled down a way on the list's scroll bar, as a reader with a mouse does (a drag over the
    // rows selects their words): the rows come.
    co_await tour.ScrollBy(rows, 0.02);
    const auto rowShown = [&] {
        for (QQuickItem *row : rows->property("contentItem").value<QQuickItem *>()->childItems()) {
            if (!isRow(row))
                continue;
            const QPointF top = row->mapToItem(rows, QPointF(0, 0));
            if (row->isVisible() && row->height() > 0 && top.y() >= 0 && top.y() < rows->height() - 20)
                return true;
        }
        return false;
    };
    co_await tour.WaitFor(rowShown, QStringLiteral("the long thread's rows in view"));
    std::printf("demo tour: the 3,000-comment thread: %lld rows; from the click: selected after %lld ms, read after %lld ms, "
                "first rows laid out after %lld ms, a row in view after the scroll at %lld ms\n",
                qlonglong(post->commentList()->Count()), qlonglong(selected), qlonglong(loaded), qlonglong(firstRows),
                qlonglong(opened.elapsed()));
    std::fflush(stdout);
    co_await tour.Settle(1000ms);
}

// The tap mode's "Show post" again.
QCoro::Task<> LongThreadPutBack(Tour &tour)
{
    const auto post = tour.ViewModel()->SelectedPost();
    QQuickItem *item = nullptr;
    if (post && post->ViewingComments())
        item = ShownBeside(tour, post.get());
    QQuickItem *show = item ? ShownItem(item, QStringLiteral("btnShowPost")) : nullptr;
    if (show)
        co_await tour.Click(show);
    co_await tour.Settle(400ms);
}

// A post of the service's own video host: the picture and its sound are two streams, played
// together beside the list.
QCoro::Task<> ServiceVideo(Tour &tour)
{
    MainPageViewModel *vm = tour.ViewModel();
    QQuickItem *card = co_await CardOf(tour, QStringLiteral("as405"));
    co_await tour.Click(Tour::ItemIn(card, QStringLiteral("tbTitle")));
    co_await tour.WaitFor([&] { return vm->SelectedPost() && vm->SelectedPost()->article() == QLatin1String("as405"); },
                          QStringLiteral("the video post to be selected"));
    const auto post = vm->SelectedPost();
    MediaElementBase *element = nullptr;
    co_await tour.WaitFor([&] {
        QQuickItem *item = ShownBeside(tour, post.get());
        element = item ? qobject_cast<MediaElementBase *>(ShownItem(item, QStringLiteral("mediaElement"))) : nullptr;
        return element && element->isVisible() && element->height() > 0 && element->HasSoundPlayer()
               && !element->SoundPlayer()->Source().isEmpty();
    }, QStringLiteral("the video and its sound beside the list"));
    // Its bar's play button: a click on the picture opens the video full screen.
    if (!element->IsPlaying())
        co_await tour.Click(Tour::ItemIn(element, QStringLiteral("btnPlayPause")));
    co_await tour.WaitFor([&] { return element->PositionValue() > 1200 && element->SoundPlayer()->Position() > 0; },
                          QStringLiteral("the picture and the sound to play"), 30s);
    std::printf("demo tour: the service video plays %s with its sound from %s\n", qPrintable(element->Source().toString()),
                qPrintable(element->SoundPlayer()->Source().toString()));
    std::fflush(stdout);
    co_await tour.Settle(300ms);
}

QCoro::Task<> ServiceVideoPutBack(Tour &tour)
{
    if (QQuickItem *item = ShownBeside(tour, tour.ViewModel()->SelectedPost().get()))
        if (auto *element = qobject_cast<MediaElementBase *>(ShownItem(item, QStringLiteral("mediaElement"))); element && element->IsPlaying())
            co_await tour.Click(element);
    co_await tour.Settle(400ms);
}

// On a profile (the profile steps leave one open): the comments tab, then a comment's "context".
QCoro::Task<> CommentContext(Tour &tour)
{
    MainPageViewModel *vm = tour.ViewModel();
    QQuickItem *profile = tour.Item(QStringLiteral("ProfileView"));
    // Narrow, the profile's post shows on its own page: its back button leads to the profile.
    if (!Tour::Showing(profile)) {
        co_await tour.ClickShown(QStringLiteral("btnBack"));
        co_await tour.WaitFor([&] { return Tour::Showing(profile); }, QStringLiteral("the profile again"));
    }
    QQuickItem *tab = nullptr;
    QMetaObject::invokeMethod(Tour::ItemIn(profile, QStringLiteral("pivot")), "itemAt", Q_RETURN_ARG(QQuickItem *, tab), Q_ARG(int, 1));
    if (!tab)
        throw TourError("the profile has no comments tab");
    co_await tour.Click(tab);
    QQuickItem *comments = Tour::ItemIn(profile, QStringLiteral("lstComments"));
    co_await tour.WaitFor([&] { return comments->isVisible() && comments->property("count").toInt() > 0; }, QStringLiteral("the profile's comments"));
    co_await tour.Settle(600ms);
    QQuickItem *context = nullptr;
    co_await tour.WaitFor([&] {
        context = ShownItem(comments, QStringLiteral("btnContext"));
        return context != nullptr;
    }, QStringLiteral("a comment's context button"));
    co_await tour.Click(context);
    co_await tour.WaitFor([&] {
        const auto post = vm->SelectedProfilePost();
        if (!post || !post->commentList() || post->title() == QLatin1String("Loading..."))
            return false;
        for (const auto &row : *post->commentList())
            if (row->isInContext())
                return true;
        return false;
    }, QStringLiteral("the comment in its context"));
    // The viewer beside the profile shows the post first; its button brings the comments.
    const auto post = vm->SelectedProfilePost();
    QQuickItem *viewer = nullptr;
    co_await tour.WaitFor([&] { return (viewer = ShownBeside(tour, post.get())) != nullptr; }, QStringLiteral("the viewer of the comment's post"));
    if (ShownItem(viewer, QStringLiteral("btnShowPost")) && !post->ViewingComments()) {
        // Once it rests: narrow, the post's page may still be sliding in.
        co_await tour.ClickShown(QStringLiteral("btnShowPost"), viewer);
        co_await tour.WaitFor([&] { return post->ViewingComments(); }, QStringLiteral("the comments in context"));
    }
    co_await tour.Settle(1200ms);
}
} // namespace

QList<Step> ServiceDataSteps()
{
    return {{QStringLiteral("long-thread"), LongThread, LongThreadPutBack}, {QStringLiteral("service-video"), ServiceVideo, ServiceVideoPutBack}};
}

QList<Step> CommentContextSteps()
{
    return {{QStringLiteral("comment-context"), CommentContext}};
}

} // namespace demotour
