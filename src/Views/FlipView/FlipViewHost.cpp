/*
 * Carries the flip view's actions from two QML base classes to the current view model. The page
 * and the user control hold no view model of their own: each handler fetches the current one and
 * hands it to a free function in flipview, which does nothing when it is null. Both share these
 * functions, but only the page asks for more posts as the end nears.
 */
#include "Views/FlipView/FlipViewHost.h"

#include "core/app/App.h"
#include "core/app/Navigation.h"
#include "core/viewmodel/MainPageViewModel.h"
#include "core/viewmodel/ViewEvents.h"

namespace flipview {

// With 25 posts, loading starts from index 22, the third from the end; with three or fewer, any
// index from 0 up starts it. The post is marked viewed whether or not a load was started.
void SelectionChanged(MainPageViewModel *vm, int index, int count, bool pages)
{
    if (!vm)
        return;
    // A page already on its way is not asked for again.
    if (pages && index >= count - 3 && !vm->LoadingMorePosts())
        vm->LoadMorePostsCommand()->Execute();
    vm->MarkSelectedPostViewed();
}

void RepairSelection(MainPageViewModel *vm)
{
    if (!vm)
        return;
    // Only a selected post without an article is replaced, by the first of the list; a missing
    // selection stays missing.
    const auto selected = vm->SelectedPost();
    const auto list = vm->PostList();
    if (selected && selected->article().isNull() && list && !list->IsEmpty())
        vm->SetSelectedPost(list->At(0));
}

void GoToSub(MainPageViewModel *vm)
{
    if (!vm || !vm->SelectedPost())
        return;
    // Execute is handed just "hot"; the subreddit's name travels through the view model, so it
    // must be set before the call and is emptied after it.
    vm->SetSearchedSubName(vm->SelectedPost()->subReddit());
    vm->LoadSearchedSub()->Execute(QStringLiteral("hot"));
    vm->SetSearchedSubName(QString());
}

void GoToUser(MainPageViewModel *vm)
{
    if (!vm || !vm->SelectedPost())
        return;
    vm->GoToProfilePage()->Execute(vm->SelectedPost()->author());
}

void ReturnedBack(MainPageViewModel *vm)
{
    if (!vm)
        return;
    vm->SetProfile(std::make_shared<ProfileModel>());
    if (auto posts = vm->UserSubmittedPosts())
        posts->Clear();
    if (auto comments = vm->UserSubmittedComments())
        comments->Clear();
}

void Leaving(MainPageViewModel *vm, const QString &targetPageType)
{
    // Going anywhere but to PostListView leaves the comments flag and the header mode as they are.
    if (!vm || !vm->SelectedPost() || targetPageType != QLatin1String("PostListView"))
        return;
    vm->SelectedPost()->setViewingComments(false);
    vm->SetHeaderMode(Mode::Default);
}

int SelectedIndex(MainPageViewModel *vm)
{
    const auto list = vm ? vm->PostList() : nullptr;
    const auto selected = vm ? vm->SelectedPost() : nullptr;
    // Matches the post object itself, not its contents. A null list or selection ends the loop
    // before At is reached and gives -1.
    for (qsizetype i = 0; list && selected && i < list->Count(); ++i)
        if (list->At(i) == selected)
            return int(i);
    return -1;
}

void AdoptShownPost(MainPageViewModel *vm, int shownIndex)
{
    // A selection that is still in the list wins over the shown index.
    if (!vm || SelectedIndex(vm) >= 0)
        return;
    const auto list = vm->PostList();
    if (list && shownIndex >= 0 && shownIndex < list->Count())
        vm->SetSelectedPost(list->At(shownIndex));
}

void ToggleComments(const QString &currentPageType)
{
    if (currentPageType == QLatin1String("FlipviewMainView"))
        emit FlipviewMainViewEvents::Instance().ShowHideComments();
}

} // namespace flipview

FlipviewMainViewBase::FlipviewMainViewBase(QQuickItem *parent) : customcontrols::AutoAnimatedPage(parent)
{
    // The signal is passed on because ViewModel() looks up the current view model on every call.
    connect(&MainViewModel::Instance(), &MainViewModel::CurrentChanged, this, &FlipviewMainViewBase::ViewModelChanged);
}

MainPageViewModel *FlipviewMainViewBase::ViewModel() const
{
    return MainViewModel::Instance().Current();
}

void FlipviewMainViewBase::flipView_SelectionChanged(int index, int count)
{
    flipview::SelectionChanged(ViewModel(), index, count, true);
}

void FlipviewMainViewBase::markViewed()
{
    if (auto *vm = ViewModel())
        vm->MarkSelectedPostViewed();
}

void FlipviewMainViewBase::gridToShowComments_Tapped()
{
    const Navigation *nav = App::NavService();
    flipview::ToggleComments(nav ? nav->CurrentPageType() : QString());
}

void FlipviewMainViewBase::btnGoToSub_Click()
{
    flipview::GoToSub(ViewModel());
}

void FlipviewMainViewBase::btnGoToUser_Click()
{
    flipview::GoToUser(ViewModel());
}

void FlipviewMainViewBase::OnNavigatedTo(const QVariant &parameter)
{
    customcontrols::AutoAnimatedPage::OnNavigatedTo(parameter);
    // Only a return by Back resets the profile and empties the user's lists; other arrivals keep
    // them.
    if (CurrentNavigationMode() == NavigationMode::Back)
        flipview::ReturnedBack(ViewModel());
}

void FlipviewMainViewBase::OnNavigatingFrom(const QString &targetPageType)
{
    customcontrols::AutoAnimatedPage::OnNavigatingFrom(targetPageType);
    flipview::Leaving(ViewModel(), targetPageType);
}

FlipviewMainUserControlBase::FlipviewMainUserControlBase(QQuickItem *parent) : QQuickItem(parent)
{
    connect(&MainViewModel::Instance(), &MainViewModel::CurrentChanged, this, &FlipviewMainUserControlBase::ViewModelChanged);
}

MainPageViewModel *FlipviewMainUserControlBase::ViewModel() const
{
    return MainViewModel::Instance().Current();
}

void FlipviewMainUserControlBase::userControlLoaded()
{
    // Repair comes before marking, so that the post marked viewed is the one put in place of an
    // article-less selection.
    flipview::RepairSelection(ViewModel());
    if (auto *vm = ViewModel())
        vm->MarkSelectedPostViewed();
}

void FlipviewMainUserControlBase::flipView_SelectionChanged(int index, int count)
{
    flipview::SelectionChanged(ViewModel(), index, count, false);
}

void FlipviewMainUserControlBase::btnGoToSub_Click()
{
    flipview::GoToSub(ViewModel());
}

void FlipviewMainUserControlBase::btnGoToUser_Click()
{
    flipview::GoToUser(ViewModel());
}
