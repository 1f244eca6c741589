// The main page: the front page, the side menu swiped in, a subreddit's side bar, the search overlay.
#include "DemoTour/DemoTour.h"

#include "core/viewmodel/MainPageViewModel.h"

#include <QQuickItem>

using namespace std::chrono_literals;

namespace demotour {
namespace {
// The x offset of a split view's pane (its PaneRoot's Translate).
qreal PaneOffset(Tour &tour, const QString &splitView)
{
    // Only direct children of the split view are searched, and the loop runs on after a match, so
    // with two children named PaneRoot the last one counts.
    QQuickItem *pane = nullptr;
    for (QQuickItem *child : tour.Item(splitView)->childItems())
        if (child->objectName() == QLatin1String("PaneRoot"))
            pane = child;
    if (!pane)
        throw TourError("no pane in \"" + splitView.toStdString() + "\"");
    // The pane can carry several transforms. The first QQuickTranslate in the list gives the
    // offset and the other kinds are skipped; a pane without one ends the step with an error
    // instead of a made-up 0, which would read as "open".
    QQmlListProperty<QQuickTransform> transforms = pane->transform();
    for (qsizetype i = 0; i < transforms.count(&transforms); ++i)
        if (QQuickTransform *t = transforms.at(&transforms, i); t && t->inherits("QQuickTranslate"))
            return t->property("x").toReal();
    throw TourError("the pane of \"" + splitView.toStdString() + "\" has no offset");
}

QCoro::Task<> FrontPage(Tour &tour)
{
    MainPageViewModel *vm = nullptr;
    // The view model is fetched only after this wait, so the step can start while the main page is
    // still being built.
    co_await tour.WaitFor([&] { return MainViewModel::Instance().Current() != nullptr; }, QStringLiteral("the main page"));
    vm = tour.ViewModel();
    // A finished start-up alone is not enough: the list must also be done loading and hold at
    // least one post, or the later steps would have nothing to pick.
    co_await tour.WaitFor([&] { return vm->StartUpFinished() && !vm->IsSubLoading() && vm->PostList() && vm->PostList()->Count() > 0; },
                          QStringLiteral("the front page's posts"));
    // Narrow, the steps before leave a post's page over the list.
    co_await tour.BackToTheList();
    QQuickItem *posts = tour.Item(QStringLiteral("lstPosts"));
    // The model having posts does not mean the view has taken them over, so the list item's own
    // count is waited for as well.
    co_await tour.WaitFor([&] { return posts->property("count").toInt() > 0; }, QStringLiteral("the post list's rows"));
    co_await tour.WaitFor([&] { return tour.Item(QStringLiteral("lstPins"))->isVisible(); }, QStringLiteral("the title row's pins"));
    co_await tour.Settle(1500ms);
}

// Opens the menu by a real drag, then tries the star and the pin of two entries. Each change is
// undone within the step, so the lists end as they began. The menu stays open for the suggestions
// step.
QCoro::Task<> SideMenu(Tour &tour)
{
    MainPageViewModel *vm = tour.ViewModel();
    QQuickItem *strip = tour.Item(QStringLiteral("swipeRectangle"));
    // The drag starts 4 units inside the strip's left edge, halfway down, and is mapped to scene
    // coordinates. It runs 240 to the right, well past the 40 that
    // MainPage::swipeRectangle_ManipulationCompleted asks for before it opens the menu.
    const QPointF from = strip->mapToScene(QPointF(4, strip->height() / 2));
    tour.StartFrameProbe();
    co_await tour.Drag(from, from + QPointF(240, 0));
    co_await tour.WaitFor([&] { return vm->IsMenuOpen() && PaneOffset(tour, QStringLiteral("splitView")) == 0; },
                          QStringLiteral("the side menu to open (open %1, offset %2)")
                              .arg(vm->IsMenuOpen())
                              .arg(PaneOffset(tour, QStringLiteral("splitView"))));
    // The probe runs on through this pause, so the last frames of the slide are still counted
    // before it stops.
    co_await tour.Settle(400ms);
    tour.StopFrameProbe(QStringLiteral("menu slide"));
    tour.Item(QStringLiteral("sub_frontpage"));

    // The star of an entry: a favourite that moves up, then back; the favourites are as before.
    const auto favourite = [&](const QString &name) {
        // The entry is looked up by name on each poll, because a changed star moves it in the list
        // and an index kept from before would point at another entry.
        for (const auto &entry : *vm->SubRedditList())
            if (entry->Name() == name)
                return entry->Favorite();
        throw TourError("no side-list entry " + name.toStdString());
    };
    // The order true, false expects r/aww not to be a favourite at the start: the first click sets
    // the star and the second clears it.
    for (const bool on : {true, false}) {
        // The star is found again on each pass, since the row may have moved after the first
        // click.
        co_await tour.Click(Tour::ItemIn(tour.Item(QStringLiteral("sub_aww")), QStringLiteral("FavoriteFilled")));
        co_await tour.WaitFor([&] { return favourite(QStringLiteral("aww")) == on; }, QStringLiteral("the star of r/aww"));
        co_await tour.Settle(300ms);
    }

    // The options flyout pins an entry to the title row; the pin's own flyout takes it off again.
    const auto pinned = [&] {
        // This asks the view model's pinned list, not the title row, so it can turn true before
        // the pin's item exists; the item has its own wait below.
        for (const auto &pin : *vm->PinnedSubRedditList())
            if (pin->Name() == QLatin1String("pics"))
                return true;
        return false;
    };
    co_await tour.RightClick(tour.Item(QStringLiteral("sub_pics")));
    co_await tour.WaitFor([&] { return tour.Item(QStringLiteral("btnPinToTitleBar"))->isVisible(); }, QStringLiteral("the options flyout"));
    co_await tour.Settle(300ms);
    co_await tour.Click(tour.Item(QStringLiteral("btnPinToTitleBar")));
    co_await tour.WaitFor(pinned, QStringLiteral("r/pics pinned"));
    co_await tour.Settle(300ms);
    QQuickItem *pin = nullptr;
    // FindItem may give null while the title row is still making the item. The lambda stores what
    // it finds in pin, which the right click below then uses.
    co_await tour.WaitFor([&] { return (pin = tour.FindItem(QStringLiteral("pin_pics"))) != nullptr; }, QStringLiteral("the pin of r/pics"));
    co_await tour.RightClick(pin);
    co_await tour.WaitFor([&] { return tour.Item(QStringLiteral("btnRemovePin"))->isVisible(); }, QStringLiteral("the pin's flyout"));
    co_await tour.Settle(300ms);
    co_await tour.Click(tour.Item(QStringLiteral("btnRemovePin")));
    co_await tour.WaitFor([&] { return !pinned(); }, QStringLiteral("r/pics unpinned"));
    co_await tour.Settle();
}

// The menu's search box suggests the entries that match what is typed.
QCoro::Task<> MenuSuggestions(Tour &tour)
{
    // The box is part of the menu that the step before left open; this step does not open it
    // itself.
    co_await tour.ClickShown(QStringLiteral("txtAutoSuggestBox"));
    co_await tour.Type(QStringLiteral("li"));
    co_await tour.WaitFor([&] {
        QQuickItem *suggestion = tour.FindItem(QStringLiteral("suggestion_linux"));
        // A suggestion can exist before it is laid out. The height is checked too, so that the
        // next step has a real area to click.
        return suggestion && suggestion->isVisible() && suggestion->height() > 0;
    }, QStringLiteral("the suggestion r/linux"));
    co_await tour.Settle(400ms);
}

// Carries on from the typed suggestions: picks r/linux, makes sure the menu is away, then opens
// the side bar and leaves it open for the search step.
QCoro::Task<> SideBar(Tour &tour)
{
    MainPageViewModel *vm = tour.ViewModel();
    // A subreddit whose side bar has formatted text, picked from the suggestions.
    co_await tour.Click(tour.Item(QStringLiteral("suggestion_linux")));
    // Both halves are needed: the name can change to the new subreddit while its posts are still
    // loading.
    co_await tour.WaitFor([&] { return vm->CurrentSubReddit() == QLatin1String("/r/linux") && !vm->IsSubLoading(); },
                          QStringLiteral("r/linux to load"));
    // Escape closes the menu, the layer on top.
    if (vm->IsMenuOpen())
        co_await tour.Key(Qt::Key_Escape);
    // The menu's pane lies on the left, so closed means -320 and open means 0. Waiting for the
    // exact value waits for the end of the slide, not just for the flag.
    co_await tour.WaitFor([&] { return PaneOffset(tour, QStringLiteral("splitView")) == -320; }, QStringLiteral("the side menu to close"));
    QQuickItem *text = tour.Item(QStringLiteral("sideBarText"));
    // The text arrives apart from the posts, so it is awaited before the side bar opens; otherwise
    // the panel could show empty.
    co_await tour.WaitFor([&] { return !text->property("markdown").toString().isEmpty(); }, QStringLiteral("the side bar's text"));
    co_await tour.Click(tour.Item(QStringLiteral("btnSideBar")));
    co_await tour.WaitFor([&] { return vm->IsSideBarOpen() && PaneOffset(tour, QStringLiteral("splitViewSideBar")) == 0; },
                          QStringLiteral("the side bar to open"));
    co_await tour.Settle(1200ms);
}

QCoro::Task<> Search(Tour &tour)
{
    MainPageViewModel *vm = tour.ViewModel();
    co_await tour.Key(Qt::Key_Escape);
    // The side bar's pane lies on the right, so its closed offset is +320, the mirror of the
    // menu's -320.
    co_await tour.WaitFor([&] { return !vm->IsSideBarOpen() && PaneOffset(tour, QStringLiteral("splitViewSideBar")) == 320; },
                          QStringLiteral("the side bar to close"));
    co_await tour.Click(tour.Item(QStringLiteral("btnSearch")));
    QQuickItem *overlay = tour.Item(QStringLiteral("searchBarHeader"));
    // An opacity of exactly 1 means the fade-in is over, not merely begun.
    co_await tour.WaitFor([&] { return vm->ShowSearchPrompt() && overlay->isVisible() && overlay->opacity() == 1; },
                          QStringLiteral("the search overlay"));
    // A subreddit search: its results are the search-result entries.
    co_await tour.Choose(co_await tour.WaitShown(QStringLiteral("cbSearchType"), overlay), QStringLiteral("SubReddit"));
    co_await tour.ClickShown(QStringLiteral("txtSearch"), overlay);
    co_await tour.Type(QStringLiteral("pics"));
    // The name btnSearch is used twice: above for the button that opens the overlay, here for the
    // one inside it. Searching within the overlay picks the right one.
    co_await tour.Click(Tour::ItemIn(overlay, QStringLiteral("btnSearch")));
    co_await tour.WaitFor([&] {
        // The result entry must show and the result template must be present, which tells a list
        // of subreddits from a list of posts.
        QQuickItem *result = tour.FindItem(QStringLiteral("result_pics"));
        return result && result->isVisible() && tour.FindItem(QStringLiteral("SubRedditTitleViewSearchResult"));
    }, QStringLiteral("the subreddit result r/pics"));
    co_await tour.Settle(600ms);
}
} // namespace

// The order is part of the contract: "menu-suggestions" types into the menu that "menu" left open,
// "sidebar" clicks the suggestion found there, and "search" first closes the side bar. Moving one
// of them means setting up its start state anew.
QList<Step> ShellSteps()
{
    return {{QStringLiteral("shell"), FrontPage},
            {QStringLiteral("menu"), SideMenu},
            {QStringLiteral("menu-suggestions"), MenuSuggestions},
            {QStringLiteral("sidebar"), SideBar},
            {QStringLiteral("search"), Search}};
}

} // namespace demotour
