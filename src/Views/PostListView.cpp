/*
 * Shows the post list and keeps it in step with the view model's selected post. The selection
 * lives in the view model as a post, and the row index is worked out from it on demand, so changes
 * to the selection or the rows are all announced as an index change. Taps select a post and, in
 * the narrow state, open it in the flip view. Scrolling there also switches the header mode.
 * Reaching the end loads more posts, and navigation decides which state is cleared and whether the
 * page stays cached.
 */
#include "Views/PostListView.h"

#include "CustomControls/AutoLoadListView.h"
#include "Views/ViewSupport.h"
#include "core/app/Navigation.h"
#include "core/viewmodel/MainPageViewModel.h"

namespace {
const QString kNarrow = QStringLiteral("NarrowState");
// ListView.Contain
constexpr int kContain = 4;
} // namespace

PostListView::PostListView(QQuickItem *parent) : customcontrols::AutoAnimatedPage(parent), m_vm(views::MainViewModel())
{
    SetCacheMode(NavigationCacheMode::Enabled);
    // Without a view model nothing is connected, and the methods below check for it again.
    if (!m_vm)
        return;
    m_postList = m_vm->PostList().get();
    connect(m_vm, &MainPageViewModel::SelectedPostChanged, this, &PostListView::selectedIndexChanged);
    connect(m_vm, &MainPageViewModel::LoadingMorePostsChanged, this, &PostListView::LoadingMorePostsChanged);
    if (auto settings = m_vm->AppSettings())
        connect(settings.get(), &AppSettings::ShowLargePostPreviewChanged, this, &PostListView::ShowLargePostPreviewChanged);
    if (auto list = m_vm->PostList()) {
        // Queued: the list must have moved its current row with the change before the binding sets
        // it, or a row coming or going above the selected post leaves the current row one off.
        for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
            connect(list.get(), signal, this, &PostListView::selectedIndexChanged, Qt::QueuedConnection);
        connect(list.get(), &QAbstractItemModel::modelReset, this, &PostListView::selectedIndexChanged, Qt::QueuedConnection);
        // Not queued, unlike the connections above: the handler has to see the row and the
        // selection while the post is still in the list.
        connect(list.get(), &QAbstractItemModel::rowsAboutToBeRemoved, this, &PostListView::SelectedRowLeaving);
    }
}

void PostListView::SelectedRowLeaving(const QModelIndex &, int first, int last)
{
    // A hidden post's card takes the selection and the keys with it: the card that takes its
    // place (or the one before, for the last) gets them, so the arrows go on from there. A list
    // read anew goes its own way.
    if (first != last || SelectedIndex() != first || !m_lstPosts)
        return;
    // Read now, because the focus may be gone once the card has been removed.
    const bool hadKeys = m_lstPosts->hasActiveFocus();
    // Queued: once the rows are out of the list.
    QMetaObject::invokeMethod(
        this,
        [this, first, hadKeys, leaving = std::weak_ptr(m_vm->SelectedPost())] {
            // The state is checked anew, since anything may have changed before the call runs. It
            // goes on only if the same post is still selected and no longer has a row; a new
            // selection or a post put back is left alone.
            if (!m_vm || !m_vm->PostList() || !m_vm->SelectedPost() || m_vm->SelectedPost() != leaving.lock() || SelectedIndex() >= 0
                || !m_lstPosts)
                return;
            const int count = int(m_vm->PostList()->Count());
            if (count == 0)
                return;
            // With five rows, removing row 2 selects the new row 2, formerly row 3. Removing row 4
            // leaves a count of 4, so min(4, 3) selects row 3.
            SelectIndex(std::min(first, count - 1));
            // The card's menu, still closing, hands the keys back to the list itself.
            if (hadKeys || m_lstPosts->hasActiveFocus())
                m_lstPosts->forceActiveFocus(Qt::OtherFocusReason);
        },
        Qt::QueuedConnection);
}

void PostListView::componentComplete()
{
    customcontrols::AutoAnimatedPage::componentComplete();
    if (!m_lstPosts)
        return;
    // The list's end-of-list signal pages on, and stays quiet while a page is loading.
    auto *autoLoad = customcontrols::AutoLoadListView::Of(m_lstPosts);
    connect(autoLoad, &customcontrols::AutoLoadListView::endDetectedEvent, this, &PostListView::lstPosts_EndDetectedEvent);
    // Sets the present state first, since the connection below only reports later changes. That
    // connection has autoLoad as its context and ends with it.
    autoLoad->SetSuppressEndOfListEvent(LoadingMorePosts());
    connect(this, &PostListView::LoadingMorePostsChanged, autoLoad, [this, autoLoad] { autoLoad->SetSuppressEndOfListEvent(LoadingMorePosts()); });
    // A first page of short rows leaves the list's end in view: the next page comes without a scroll.
    autoLoad->SetEndWhenShort(true);
}

// Searches by identity, not content, so an equal copy of a post has no row. A selected post that
// is not in the list gives -1, as does no selection.
int PostListView::SelectedIndex() const
{
    if (!m_vm || !m_vm->PostList() || !m_vm->SelectedPost())
        return -1;
    const auto &items = m_vm->PostList()->Items();
    for (qsizetype i = 0; i < items.size(); ++i)
        if (items.at(i) == m_vm->SelectedPost())
            return int(i);
    return -1;
}

void PostListView::ScrollSelectionIntoView()
{
    const int index = SelectedIndex();
    // Contain scrolls only as far as needed to show the whole row, so a row already in view does
    // not move.
    if (m_lstPosts && index >= 0)
        QMetaObject::invokeMethod(m_lstPosts, "positionViewAtIndex", Q_ARG(int, index), Q_ARG(int, kContain));
}

void PostListView::AutoAnimatedPage_Loaded()
{
    ScrollSelectionIntoView();
}

void PostListView::Sv_ViewChanged(double verticalOffset)
{
    // Offsets are not recorded outside the narrow state, so the first step after returning to it
    // is measured from the last narrow one.
    if (!m_vm || m_vm->CurrentUIMode() != kNarrow)
        return;
    PreviousSvOffset = verticalOffsetValue;
    verticalOffsetValue = verticalOffset;
    // Near the top the header is in its default mode whichever way the list moves.
    if (verticalOffsetValue < 128) {
        if (m_vm->HeaderMode() != Mode::Default)
            m_vm->SetHeaderMode(Mode::Default);
        return;
    }
    // The step since the previous report, not a running total. From 400 to 340 is -60 and restores
    // the default header, 400 to 370 is -30 and changes nothing, and 400 to 410 shrinks the
    // header.
    const double delta = verticalOffsetValue - PreviousSvOffset;
    if (delta < -50) {
        if (m_vm->HeaderMode() != Mode::Default)
            m_vm->SetHeaderMode(Mode::Default);
    } else if (delta > 0) {
        if (m_vm->HeaderMode() != Mode::SmallWithButtons)
            m_vm->SetHeaderMode(Mode::SmallWithButtons);
    }
}

void PostListView::lstPosts_EndDetectedEvent()
{
    if (m_vm)
        m_vm->LoadMorePostsCommand()->Execute(QVariant());
}

void PostListView::lstPosts_SelectionChanged()
{
    ScrollSelectionIntoView();
}

void PostListView::SelectIndex(int index)
{
    if (!m_vm || !m_vm->PostList())
        return;
    const auto list = m_vm->PostList();
    // An index outside the list gives a null post, which clears the selection.
    std::shared_ptr<SubRedditPost> post = index >= 0 && index < list->Count() ? list->At(index) : nullptr;
    if (post != m_vm->SelectedPost())
        m_vm->SetSelectedPost(post);
}

void PostListView::ItemTapped(QQuickItem *cell, int index, qreal x, qreal y)
{
    const std::optional<QQuickItem *> source = views::CellTapSource(cell, {x, y});
    // No value means the tap is not for the list to handle. A value may still hold a null item,
    // which ListView_Tapped treats as one without a name.
    if (!source)
        return;
    // Must come before ListView_Tapped, which does nothing without a selected post.
    SelectIndex(index);
    // The keys move on from the clicked row, as from a row reached by Tab.
    if (m_lstPosts)
        m_lstPosts->forceActiveFocus(Qt::MouseFocusReason);
    ListView_Tapped(*source);
}

void PostListView::ListView_Tapped(QQuickItem *source)
{
    if (!m_vm || !m_vm->SelectedPost())
        return;
    const QString name = source ? source->objectName() : QString();
    // A tap whose source has "btn" in its object name selects the row but does not open the post.
    if (name.contains(QLatin1String("btn")))
        return;
    // Outside the narrow state selecting the post is enough and no navigation follows.
    if (m_vm->CurrentUIMode() != kNarrow)
        return;
    m_vm->SetHeaderMode(Mode::SmallWithButtons);
    if (Navigation *navigation = Navigation::Instance())
        navigation->NavigateTo(QStringLiteral("FlipviewMainView"), QVariant());
}

void PostListView::btnLink_Click()
{
    emit Events().SubmitNewPost(ViewCommand::Command(ViewCommand::Kind::LinkPost));
}

void PostListView::btnSelfText_Click()
{
    emit Events().SubmitNewPost(ViewCommand::Command(ViewCommand::Kind::SelfTextPost));
}

bool PostListView::ShowLargePostPreview() const
{
    // Large previews are the default when there is no view model or no settings.
    return !m_vm || !m_vm->AppSettings() || m_vm->AppSettings()->ShowLargePostPreview();
}

void PostListView::btnSearch_Click()
{
    if (m_vm)
        m_vm->ShowHideSearchCommand()->Execute();
}

void PostListView::btnSortPosts_Click(const QString &sort)
{
    if (m_vm)
        m_vm->RefreshAndPostSortCommand()->Execute(sort);
}

void PostListView::btnRefreshPostListBtm_Click()
{
    // Runs the sort command with the mode already in use, which reloads without changing the
    // order.
    if (m_vm)
        m_vm->RefreshAndPostSortCommand()->Execute(m_vm->CurrentSortMode());
}

void PostListView::btnSideBar_Click()
{
    if (m_vm)
        m_vm->OpenSideBarCommand()->Execute();
}

void PostListView::btnHamburgerBottom_Click()
{
    if (m_vm)
        m_vm->OpenSideMenuCommand()->Execute();
}

void PostListView::OnNavigatedTo(const QVariant &parameter)
{
    platform::Page::OnNavigatedTo(parameter);
    // Has to run before the selection is replaced below: an empty new post has no row, so there
    // would be nothing to scroll to.
    ScrollSelectionIntoView();
    if (!m_vm)
        return;
    // A selected post with LoadComments set is not kept. The selection goes through null to an
    // empty post, so it is non-null afterwards but matches no row.
    if (m_vm->SelectedPost() && m_vm->SelectedPost()->LoadComments()) {
        m_vm->SetSelectedPost(nullptr);
        m_vm->SetSelectedPost(std::make_shared<SubRedditPost>());
    }
    // Coming back also drops the profile data: an empty profile takes its place and the submitted
    // posts and comments are cleared in their existing lists.
    if (CurrentNavigationMode() == NavigationMode::Back) {
        m_vm->SetProfile(std::make_shared<ProfileModel>());
        if (auto posts = m_vm->UserSubmittedPosts())
            posts->Clear();
        if (auto comments = m_vm->UserSubmittedComments())
            comments->Clear();
        m_vm->SetHeaderMode(Mode::Default);
    }
}

void PostListView::OnNavigatingFrom(const QString &targetPageType)
{
    platform::Page::OnNavigatingFrom(targetPageType);
    // Leaving for the settings turns caching off for this page. If the same page is later left for
    // another target, the navigation cache is cleared first and caching is turned on again; while
    // caching is already on, neither step runs.
    if (targetPageType == QLatin1String("SettingsView")) {
        SetCacheMode(NavigationCacheMode::Disabled);
    } else if (CacheMode() != NavigationCacheMode::Enabled) {
        if (Navigation *navigation = Navigation::Instance())
            navigation->ClearNavigationCache();
        SetCacheMode(NavigationCacheMode::Enabled);
    }
}
