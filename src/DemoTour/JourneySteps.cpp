// Journeys a user takes, each by clicks and keys on what shows: a subreddit found by search and a
// new post started there, then the list after a change back to the front page.
#include "DemoTour/DemoTour.h"

#include "core/viewmodel/MainPageViewModel.h"
#include "platform/DialogHost.h"

#include <QQuickItem>

using namespace std::chrono_literals;

namespace demotour {
namespace {
// Search → SubReddit → "cook" → the result r/cooking: its list, the first card whole below the header.
QCoro::Task<> SubredditFromSearch(Tour &tour)
{
    MainPageViewModel *vm = tour.ViewModel();
    co_await tour.Search(QStringLiteral("SubReddit"), QStringLiteral("cook"));
    co_await tour.ClickShown(QStringLiteral("result_cooking"));
    co_await tour.WaitFor([&] { return vm->CurrentSubReddit() == QLatin1String("/r/cooking") && !vm->IsSubLoading(); },
                          QStringLiteral("r/cooking to load"));
    co_await tour.WaitShown(QStringLiteral("lstPosts"));
    co_await tour.Settle(1500ms);
}

// NEW POST → Text post in the subreddit the search opened: the panel names it, a title typed.
QCoro::Task<> NewPostFromSearch(Tour &tour)
{
    co_await tour.ClickShown(QStringLiteral("btnAddNewPost"));
    co_await tour.ClickShown(QStringLiteral("btnSelfText"));
    QQuickItem *sub = co_await tour.WaitShown(QStringLiteral("txtSubReddit"));
    co_await tour.WaitFor([&] { return sub->property("text").toString() == QLatin1String("cooking"); }, QStringLiteral("the subreddit box"));
    co_await tour.ClickShown(QStringLiteral("txtTitle"));
    co_await tour.Type(QStringLiteral("Crisp bottoms on steamed dumplings"));
    co_await tour.Settle(800ms);
}

// Cancel (and yes, throw the title away), then the side menu's front page: its first card whole.
QCoro::Task<> ListAfterChange(Tour &tour)
{
    MainPageViewModel *vm = tour.ViewModel();
    co_await tour.ClickShown(QStringLiteral("btnCancel"));
    co_await tour.Settle(400ms);
    if (platform::DialogHost::Instance().LatestId())
        co_await tour.ClickShown(QStringLiteral("dialogButton0"));
    co_await tour.WaitFor([&] { return !vm->TappedLink()->IsPanelOpen(); }, QStringLiteral("the panel to close"));
    co_await tour.OpenMenu();
    co_await tour.ClickShown(QStringLiteral("sub_frontpage"));
    co_await tour.WaitFor([&] { return vm->CurrentSubReddit() == QLatin1String("frontpage") && !vm->IsSubLoading(); },
                          QStringLiteral("the front page"));
    co_await tour.WaitShown(QStringLiteral("lstPosts"));
    co_await tour.Settle(1500ms);
}
} // namespace

QList<Step> JourneySteps()
{
    return {{QStringLiteral("journey-subreddit-from-search"), SubredditFromSearch},
            {QStringLiteral("journey-new-post-from-search"), NewPostFromSearch},
            {QStringLiteral("journey-list-after-change"), ListAfterChange}};
}

} // namespace demotour
