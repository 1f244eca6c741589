// The inbox (replies, then the conversations), one conversation, and the profile: the user's own,
// another user's, and a post opened beside it.
#include "DemoTour/DemoTour.h"

#include "core/app/Navigation.h"
#include "core/settings/AppSettings.h"
#include "core/viewmodel/MainPageViewModel.h"
#include "core/viewmodel/ViewEvents.h"

#include <QQuickItem>

using namespace std::chrono_literals;

namespace demotour {
namespace {
QCoro::Task<> Inbox(Tour &tour)
{
    MainPageViewModel *vm = tour.ViewModel();
    vm->SetShowSearchPrompt(false);
    // A panel the steps before left open would cover the pages.
    if (TappedLink *link = vm->TappedLink().get()) {
        link->Close();
        co_await tour.WaitFor([&] { return !link->IsPanelOpen(); }, QStringLiteral("the open panel to close"));
    }
    vm->GoToInboxCommand()->Execute();
    co_await tour.WaitFor([&] { return Tour::CurrentPage() == QLatin1String("MessagingView") && vm->InboxCommentReplies() && vm->InboxCommentReplies()->Count() > 0
                                       && vm->PrivateMessageList() && vm->PrivateMessageList()->Count() > 0 && !vm->LoadingInboxMessages(); },
                          QStringLiteral("the inbox's lists"));
    co_await tour.Settle(1200ms);
}

QCoro::Task<> InboxMessages(Tour &tour)
{
    tour.Item(QStringLiteral("pivot"))->setProperty("currentIndex", 2);
    QQuickItem *list = tour.Item(QStringLiteral("lstMessages"));
    co_await tour.WaitFor([&] { return list->isVisible() && list->property("count").toInt() > 0; }, QStringLiteral("the conversations"));
    co_await tour.Settle(1000ms);
}

QCoro::Task<> Conversation(Tour &tour)
{
    MainPageViewModel *vm = tour.ViewModel();
    // A conversation in which both sides wrote.
    std::shared_ptr<Messages::MessageThread> both;
    for (const auto &thread : vm->PrivateMessageList()->Items()) {
        bool own = false, other = false;
        for (const auto &message : thread->MessagesList()->Items())
            (message.IsCurrentUser ? own : other) = true;
        if (own && other && !both)
            both = thread;
    }
    if (!both)
        throw TourError("no conversation with both sides");
    vm->SetSelectedMessageThread(both);
    Navigation::Instance()->NavigateTo(QStringLiteral("ConversationThreadedView"), QVariant());
    co_await tour.WaitFor([&] { return Tour::CurrentPage() == QLatin1String("ConversationThreadedView") && tour.FindItem(QStringLiteral("SingleMessageViewSender"))
                                       && tour.FindItem(QStringLiteral("SingleMessageViewResponder")); },
                          QStringLiteral("the conversation's bubbles"));
    co_await tour.Settle(1000ms);
}

QCoro::Task<> Profile(Tour &tour, const QString &user, const QString &link)
{
    MainPageViewModel *vm = tour.ViewModel();
    vm->GoToProfilePage()->Execute(user);
    co_await tour.WaitFor([&] { return Tour::CurrentPage() == QLatin1String("ProfileView") && vm->Profile() && vm->Profile()->data()
                                       && vm->Profile()->data()->name == user && vm->UserSubmittedPosts() && vm->UserSubmittedPosts()->Count() > 0
                                       && tour.Item(link)->isVisible(); },
                          QStringLiteral("the profile of ") + user);
    co_await tour.Settle(1200ms);
}

QCoro::Task<> OwnProfile(Tour &tour)
{
    co_await Profile(tour, QStringLiteral("demo_user"), QStringLiteral("btnLogout"));
}

QCoro::Task<> OtherProfile(Tour &tour)
{
    co_await Profile(tour, QStringLiteral("quietfern"), QStringLiteral("btnSendMessage"));
}

QCoro::Task<> ProfilePost(Tour &tour)
{
    MainPageViewModel *vm = tour.ViewModel();
    if (vm->CurrentUIMode() != QLatin1String("WideState"))
        throw TourError("the window is not wide");
    vm->SetSelectedProfilePost(vm->UserSubmittedPosts()->At(0));
    // The tap viewer, as if picked on the settings page: the panel is made anew in that mode, then
    // the user's own mode is put back (a viewer reads it only when it is made).
    const std::shared_ptr<AppSettings> settings = vm->AppSettings();
    const QString mode = settings->CommentViewingMode();
    settings->SetCommentViewingMode(QStringLiteral("Tap to view"));
    emit ProfileViewEvents::Instance().HideSinglePostFullScreenEvent();
    emit ProfileViewEvents::Instance().ShowSinglePostFullScreenEvent();
    settings->SetCommentViewingMode(mode);
    co_await tour.WaitFor([&] {
        QQuickItem *viewer = tour.FindItem(QStringLiteral("SinglePostView"));
        return viewer && viewer->isVisible() && viewer->property("post").value<QObject *>() == vm->SelectedProfilePost().get();
    }, QStringLiteral("the tap viewer beside the profile"));
    co_await vm->LoadSinglePostComments(std::nullopt);
    co_await tour.Settle(1500ms);
}
} // namespace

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
