// Composing: a reply typed with formatting and its preview, the reply placed under its parent,
// a new text post in a subreddit, a new message to a user.
#include "DemoTour/DemoTour.h"

#include "core/app/Navigation.h"
#include "core/viewmodel/MainPageViewModel.h"
#include "platform/DialogHost.h"

#include <QQuickItem>

using namespace std::chrono_literals;

namespace demotour {
namespace {
// The comment replied to. EditorPreview opens the reply under it and CommentInserted looks for the
// result there, so both must use the same id.
const QString kParent = QStringLiteral("dp2");

qsizetype IndexOf(const CommentCollection &list, const QString &id)
{
    for (qsizetype i = 0; i < list.Count(); ++i)
        if (list.At(i)->id() == id)
            return i;
    return -1;
}

// The shown one of the flip view's items of that name.
QQuickItem *VisibleItem(Tour &tour, const QString &name)
{
    // Searches breadth first from the window's root: children join the end of the queue, so
    // shallower matches win.
    QList<QQuickItem *> queue{tour.Window()->contentItem()};
    while (!queue.isEmpty()) {
        QQuickItem *item = queue.takeFirst();
        if (item->objectName() == name && item->isVisible()) {
            // Being visible is not enough, as a flip view's neighbouring pages can be visible
            // while lying outside the window. The item's centre has to fall inside it.
            const QPointF at = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
            if (at.x() >= 0 && at.x() < tour.Window()->width() && at.y() >= 0 && at.y() < tour.Window()->height())
                return item;
        }
        queue << item->childItems();
    }
    return nullptr;
}

// The row of `id` scrolled into the comment list's view (its scroll bar dragged); its reply button.
QCoro::Task<QQuickItem *> ReplyButtonOf(Tour &tour, QQuickItem *comments, const CommentCollection &list, const QString &id)
{
    // The index is looked up once, so the list must not change while the scrolling goes on.
    const qsizetype index = IndexOf(list, id);
    if (index < 0)
        throw TourError("no comment " + id.toStdString());
    const QRectF area = comments->mapRectToScene(QRectF(0, 0, comments->width(), comments->height()));
    // The limit turns a button that never appears into an error instead of an endless scroll.
    for (int turn = 0; turn < 60; ++turn) {
        QQuickItem *row = nullptr;
        // The view creates rows only near its visible part, so the row stays null while it is far
        // off, and the loop then scrolls down.
        QMetaObject::invokeMethod(comments, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, row), Q_ARG(int, int(index)));
        if (QQuickItem *reply = row ? tour.Shown(QStringLiteral("btnReplyComment"), row) : nullptr)
            if (area.contains(reply->mapRectToScene(QRectF(0, 0, reply->width(), reply->height()))))
                co_return reply;
        // Scrolls back only when the row's top has passed above the list's area. A row in view
        // whose button is still below keeps the scroll going down.
        const bool up = row && row->mapToScene(QPointF(0, 0)).y() < area.top();
        const qreal step = up ? -0.05 : 0.05;
        co_await tour.ScrollBy(comments, step);
    }
    throw TourError("the reply button of " + id.toStdString() + " never came into view");
}

QCoro::Task<> EditorPreview(Tour &tour)
{
    // The main page's view model comes into being during start-up, so this wait stands before the
    // first use of it.
    co_await tour.WaitFor([] { return MainViewModel::Instance().Current() != nullptr; }, QStringLiteral("the main page"));
    MainPageViewModel *vm = tour.ViewModel();
    co_await tour.WaitFor([&] { return vm->StartUpFinished() && !vm->IsSubLoading() && vm->PostList() && vm->PostList()->Count() > 0; },
                          QStringLiteral("the start-up"));
    tour.ClearOverlays();
    // The show-comments button below is the tap mode's.
    co_await tour.ChangeSetting(QStringLiteral("cbCommentView"), QStringLiteral("Tap to view"));
    // The demo thread ten deep: r/askscience from the menu, its post picked.
    co_await tour.OpenSubreddit(QStringLiteral("askscience"));
    co_await tour.PickPost(QStringLiteral("as400"));
    const auto post = vm->SelectedPost();
    // Waits for the comment itself, not just for a list, because ReplyButtonOf throws at once when
    // the id is missing.
    co_await tour.WaitFor([&] { return post->commentList() && IndexOf(*post->commentList(), kParent) >= 0; }, QStringLiteral("the comments of as400"));
    co_await tour.Settle(600ms);
    QQuickItem *showComments = nullptr;
    // The predicate stores what it finds, so the item that ended the wait is the one clicked
    // below. Locals captured by reference stay valid, as they live in this coroutine's frame.
    co_await tour.WaitFor([&] { return (showComments = VisibleItem(tour, QStringLiteral("btnShowPost"))) != nullptr; },
                          QStringLiteral("the show-comments button"));
    // The comments may already be open, and then the click is left out.
    if (!post->ViewingComments())
        co_await tour.Click(showComments);
    co_await tour.WaitFor([&] { return post->ViewingComments(); }, QStringLiteral("the comments to open"));
    co_await tour.Settle(1000ms);
    QQuickItem *comments = nullptr;
    co_await tour.WaitFor([&] { return (comments = VisibleItem(tour, QStringLiteral("lstComments"))) != nullptr; }, QStringLiteral("the comment list"));
    co_await tour.Click(co_await ReplyButtonOf(tour, comments, *post->commentList(), kParent));
    QQuickItem *body = co_await tour.WaitShown(QStringLiteral("txtBody"));
    co_await tour.Click(body);
    co_await tour.Type(QStringLiteral("That matches what I saw, **mostly**:\n\n"
                                      "- the first run was slow\n- the second was not\n\n"
                                      "> the cache was cold\n\n"
                                      "More in [the notes](https://example.org/notes)."));
    QQuickItem *preview = tour.Item(QStringLiteral("txtMarkdown"));
    // The preview follows the typing, so the check is for a piece of the first line in its
    // markdown; the pause after it leaves time for the rest to show.
    co_await tour.WaitFor([&] { return preview->property("markdown").toString().contains(QLatin1String("**mostly**")); },
                          QStringLiteral("the preview"));
    co_await tour.Settle(1000ms);
}

// Continues from where EditorPreview stopped: the post is still selected and the reply panel is
// open with its text typed.
QCoro::Task<> CommentInserted(Tour &tour)
{
    MainPageViewModel *vm = tour.ViewModel();
    const auto list = vm->SelectedPost()->commentList();
    co_await tour.Click(tour.Item(QStringLiteral("btnSubmit")));
    co_await tour.WaitFor([&] { return !vm->TappedLink()->IsPanelOpen(); }, QStringLiteral("the panel to close after sending"));
    // Looked up after sending, since positions may have shifted. The reply must come directly
    // after its parent: with the parent at 4, entry 5 has to exist and be by demo_user.
    const qsizetype parent = IndexOf(*list, kParent);
    if (parent < 0 || parent + 1 >= list->Count() || list->At(parent + 1)->author() != QLatin1String("demo_user"))
        throw TourError("no new comment under its parent (page " + Navigation::Instance()->CurrentPageType().toStdString() + ")");
    co_await tour.Settle(1200ms);
}

// NEW POST → Text post on r/linux's list, a title and a body typed.
QCoro::Task<> NewPost(Tour &tour)
{
    co_await tour.OpenSubreddit(QStringLiteral("linux"));
    co_await tour.ClickShown(QStringLiteral("btnAddNewPost"));
    co_await tour.ClickShown(QStringLiteral("btnSelfText"));
    QQuickItem *sub = co_await tour.WaitShown(QStringLiteral("txtSubReddit"));
    // The box is filled in by the app, not typed. Waiting for "linux" proves that the panel took
    // over the subreddit before the title is entered.
    co_await tour.WaitFor([&] { return sub->property("text").toString() == QLatin1String("linux"); }, QStringLiteral("the subreddit box"));
    co_await tour.ClickShown(QStringLiteral("txtTitle"));
    co_await tour.Type(QStringLiteral("Which file system for a home server?"));
    co_await tour.ClickShown(QStringLiteral("txtBody"));
    co_await tour.Type(QStringLiteral("Four disks, mostly *photos* and backups."));
    co_await tour.Settle(1000ms);
}

// Cancel, and yes to throwing the post away.
QCoro::Task<> NewPostCancelled(Tour &tour)
{
    co_await tour.ClickShown(QStringLiteral("btnCancel"));
    // The question appears only some time after the click, if at all, so the pause comes before
    // looking for a dialog. Without one, the panel is expected to close by itself.
    co_await tour.Settle(400ms);
    if (platform::DialogHost::Instance().LatestId())
        co_await tour.ClickShown(QStringLiteral("dialogButton0"));
    co_await tour.WaitFor([&] { return !tour.ViewModel()->TappedLink()->IsPanelOpen(); }, QStringLiteral("the new-post panel to close"));
}

// A user found by search, the profile's message button, a subject and a text typed.
QCoro::Task<> NewMessage(Tour &tour)
{
    MainPageViewModel *vm = tour.ViewModel();
    co_await tour.Search(QStringLiteral("User"), QStringLiteral("quietfern"));
    // The profile and its data can both be null while loading. Comparing the name keeps a profile
    // shown earlier from ending the wait.
    co_await tour.WaitFor([&] { return vm->Profile() && vm->Profile()->data() && vm->Profile()->data()->name == QLatin1String("quietfern"); },
                          QStringLiteral("quietfern's profile"));
    co_await tour.Settle(600ms);
    co_await tour.ClickShown(QStringLiteral("btnSendMessage"));
    co_await tour.WaitFor([&] { return Tour::CurrentPage() == QLatin1String("NewMessageView"); }, QStringLiteral("the new-message page"));
    QQuickItem *to = co_await tour.WaitShown(QStringLiteral("txtTo"));
    // The recipient is carried over from the profile, so the step checks it instead of typing it.
    // The message is only written here, not sent.
    co_await tour.WaitFor([&] { return to->property("text").toString() == QLatin1String("quietfern"); }, QStringLiteral("the recipient"));
    co_await tour.ClickShown(QStringLiteral("txtSubject"));
    co_await tour.Type(QStringLiteral("Your fern photos"));
    co_await tour.ClickShown(QStringLiteral("txtMessage"));
    co_await tour.Type(QStringLiteral("Which lens did you use for the close ones?"));
    co_await tour.Settle(1200ms);
}
} // namespace

// The order matters: comment-inserted needs the open reply that editor-preview leaves behind. Only
// new-post has a second function, which cancels the draft it leaves open.
QList<Step> ComposeSteps()
{
    return {{QStringLiteral("editor-preview"), EditorPreview},
            {QStringLiteral("comment-inserted"), CommentInserted},
            {QStringLiteral("new-post"), NewPost, NewPostCancelled},
            {QStringLiteral("new-message"), NewMessage}};
}

} // namespace demotour
