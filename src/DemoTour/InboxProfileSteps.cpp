// The inbox (replies, then the conversations), one conversation, and the profile: the user's own,
// another user's, and a post opened beside it.
#include "DemoTour/DemoTour.h"

#include "core/viewmodel/MainPageViewModel.h"

#include <QQuickItem>

using namespace std::chrono_literals;

namespace demotour {
namespace {
// The tab of the page's pivot at `index`, clicked.
QCoro::Task<> Tab(Tour &tour, QQuickItem *page, int index)
{
    // Stays null when the call fails or the pivot answers no item for `index`; the check below
    // covers both. A page without a "pivot" has already thrown in ItemIn.
    QQuickItem *tab = nullptr;
    QMetaObject::invokeMethod(Tour::ItemIn(page, QStringLiteral("pivot")), "itemAt", Q_RETURN_ARG(QQuickItem *, tab), Q_ARG(int, index));
    if (!tab)
        throw TourError("no tab " + std::to_string(index));
    co_await tour.Click(tab);
}

// The menu's Inbox button.
QCoro::Task<> Inbox(Tour &tour)
{
    MainPageViewModel *vm = tour.ViewModel();
    tour.ClearOverlays();
    co_await tour.BackToTheList();
    co_await tour.OpenMenu();
    co_await tour.ClickShown(QStringLiteral("btnMessaging"));
    // Later steps rely on this wait: Conversation walks PrivateMessageList without a null check,
    // so both lists must be filled and loading over before this step ends.
    co_await tour.WaitFor([&] { return Tour::CurrentPage() == QLatin1String("MessagingView") && vm->InboxCommentReplies() && vm->InboxCommentReplies()->Count() > 0
                                       && vm->PrivateMessageList() && vm->PrivateMessageList()->Count() > 0 && !vm->LoadingInboxMessages(); },
                          QStringLiteral("the inbox's lists"));
    co_await tour.Settle(1200ms);
}

// The messages tab.
QCoro::Task<> InboxMessages(Tour &tour)
{
    co_await Tab(tour, tour.Item(QStringLiteral("MessagingView")), 2);
    QQuickItem *list = tour.Item(QStringLiteral("lstMessages"));
    // Item finds the list even while it is hidden, so finding it does not prove the tab changed;
    // Showing does.
    co_await tour.WaitFor([&] { return Tour::Showing(list) && list->property("count").toInt() > 0; }, QStringLiteral("the conversations"));
    co_await tour.Settle(1000ms);
}

// A conversation in which both sides wrote, opened by its row's "view conversation".
QCoro::Task<> Conversation(Tour &tour)
{
    MainPageViewModel *vm = tour.ViewModel();
    int index = -1;
    // Stops at the first conversation that has both flags set. If the first holds only received
    // messages and the second holds both kinds, index ends as 1; if none qualifies it stays -1 and
    // the step throws.
    for (qsizetype i = 0; i < vm->PrivateMessageList()->Count() && index < 0; ++i) {
        bool own = false, other = false;
        for (const auto &message : vm->PrivateMessageList()->At(i)->MessagesList()->Items())
            (message.IsCurrentUser ? own : other) = true;
        if (own && other)
            index = int(i);
    }
    if (index < 0)
        throw TourError("no conversation with both sides");
    QQuickItem *list = tour.Item(QStringLiteral("lstMessages"));
    // Its row's "view conversation" button, whole in the list.
    const QRectF area = list->mapRectToScene(QRectF(0, 0, list->width(), list->height()));
    QQuickItem *view = nullptr;
    // Each turn looks first and scrolls after, by a tenth of the bar's length and only downwards,
    // so a row above the starting position is not reached. The list view has no item for a row it
    // has not created, hence the null check on every turn.
    for (int turn = 0; turn < 40; ++turn) {
        QQuickItem *row = nullptr;
        QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, row), Q_ARG(int, index));
        view = row ? tour.Shown(QStringLiteral("btnViewConversation"), row) : nullptr;
        if (view && area.contains(view->mapRectToScene(QRectF(0, 0, view->width(), view->height()))))
            break;
        // Clears a button that shows only in part, so that running out of turns ends in the error
        // below and not in a click on a cut-off button.
        view = nullptr;
        co_await tour.ScrollBy(list, 0.1);
    }
    if (!view)
        throw TourError("the conversation's row never came into view");
    co_await tour.Settle(300ms);
    co_await tour.Click(view);
    // Waits for a bubble of each side, which is why a one-sided conversation was passed over
    // above: here it would run into the timeout.
    co_await tour.WaitFor([&] { return Tour::CurrentPage() == QLatin1String("ConversationThreadedView") && tour.FindItem(QStringLiteral("SingleMessageViewSender"))
                                       && tour.FindItem(QStringLiteral("SingleMessageViewResponder")); },
                          QStringLiteral("the conversation's bubbles"));
    co_await tour.Settle(1000ms);
}

// Both strings are held by reference across the waits, so callers must co_await the task in the
// expression that creates them. The name check matters when one profile follows another: the page
// type is already ProfileView while the old user's data may still be there. `link` is a button
// expected on that kind of profile.
QCoro::Task<> ShowsProfile(Tour &tour, const QString &user, const QString &link)
{
    MainPageViewModel *vm = tour.ViewModel();
    co_await tour.WaitFor([&] { return Tour::CurrentPage() == QLatin1String("ProfileView") && vm->Profile() && vm->Profile()->data()
                                       && vm->Profile()->data()->name == user && vm->UserSubmittedPosts() && vm->UserSubmittedPosts()->Count() > 0; },
                          QStringLiteral("the profile of ") + user);
    co_await tour.WaitShown(link);
    co_await tour.Settle(1200ms);
}

// The account's own: the menu's account entry.
QCoro::Task<> OwnProfile(Tour &tour)
{
    co_await tour.BackToTheList();
    co_await tour.OpenMenu();
    co_await tour.ClickShown(QStringLiteral("btnAccount"));
    co_await ShowsProfile(tour, QStringLiteral("demo_user"), QStringLiteral("btnLogout"));
}

// Another user's, found by the user search.
QCoro::Task<> OtherProfile(Tour &tour)
{
    co_await tour.Search(QStringLiteral("User"), QStringLiteral("quietfern"));
    co_await ShowsProfile(tour, QStringLiteral("quietfern"), QStringLiteral("btnSendMessage"));
}

// The profile's first post clicked: the viewer beside the profile shows it with its comments.
QCoro::Task<> ProfilePost(Tour &tour)
{
    MainPageViewModel *vm = tour.ViewModel();
    QQuickItem *profile = tour.Item(QStringLiteral("ProfileView"));
    // Searched under the profile only, because the post list page has a "lstPosts" too.
    QQuickItem *list = co_await tour.WaitShown(QStringLiteral("lstPosts"), profile);
    QQuickItem *row = nullptr;
    QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, row), Q_ARG(int, 0));
    if (!row)
        throw TourError("no first post on the profile");
    co_await tour.ClickShown(QStringLiteral("tbTitle"), row);
    // The shared pointer keeps the post alive through the waits and gives them one fixed post to
    // compare with.
    const auto post = vm->UserSubmittedPosts()->At(0);
    co_await tour.WaitFor([&] {
        if (vm->SelectedProfilePost() != post)
            return false;
        // Any one of the three viewers will do, as this step does not set the comment mode. A
        // viewer with a `post` property must hold this very post; one without it counts as soon as
        // it shows.
        for (const char *name : {"SinglePostView", "SinglePostViewSwipeComments", "SinglePostViewFancy"})
            if (QQuickItem *viewer = tour.Shown(QString::fromLatin1(name)); viewer && (!viewer->property("post").isValid() || viewer->property("post").value<QObject *>() == post.get()))
                return true;
        return false;
    }, QStringLiteral("the viewer beside the profile"));
    // Only the end of loading is awaited, not a count, so a post without comments passes.
    co_await tour.WaitFor([&] { return post->commentList() && !post->loadingComments(); }, QStringLiteral("the post's comments"));
    co_await tour.Settle(1500ms);
}
} // namespace

// The order matters, as several steps start on the page the one before left open: the messages tab
// needs the inbox, the conversation needs that tab's list, and the last step opens a post of the
// other user's profile.
QList<Step> InboxProfileSteps()
{
    return {{QStringLiteral("inbox"), Inbox},
            {QStringLiteral("inbox-messages"), InboxMessages},
            {QStringLiteral("conversation"), Conversation},
            {QStringLiteral("profile"), OwnProfile},
            {QStringLiteral("profile-other"), OtherProfile},
            {QStringLiteral("profile-post"), ProfilePost}};
}

} // namespace demotour
