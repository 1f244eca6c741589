/*
 * Slides a split view's pane in and out and keeps three things in step: the slide, the split
 * view's open state and the view model's flag. A flag change looks up the parts, then opens or
 * closes; a close runs the slide-out first, and its completion closes the pane and clears the
 * flag. The menu opens its pane after sliding in, the side bar before.
 */
#include "Behaviors/PaneBehaviors.h"

#include "core/viewmodel/MainPageViewModel.h"
#include "platform/Delay.h"
#include "platform/SplitView.h"

namespace behaviors {

QObject *PaneSlideBehavior::DataContext() const
{
    return m_dataContext ? m_dataContext.data() : MainViewModel::Instance().Current();
}

QQuickItem *PaneSlideBehavior::DefaultAssociatedObject(QObject *parent) const
{
    // Climbs from the declaring item itself, so the nearest enclosing split view wins.
    for (auto *item = qobject_cast<QQuickItem *>(parent); item; item = item->parentItem()) {
        if (qobject_cast<platform::SplitView *>(item))
            return item;
    }
    return Behavior::DefaultAssociatedObject(parent);
}

void PaneSlideBehavior::SetDataContext(QObject *viewModel)
{
    if (m_dataContext == viewModel)
        return;
    m_dataContext = viewModel;
    emit DataContextChanged();
}

void PaneSlideBehavior::OnOpenChanged(bool open)
{
    // The lookup runs on every change, as it also updates isFirstRun. Past this point the menu may
    // still lack its parts, while the side bar has both.
    if (!AssignAnimations() && !prepareOnFirstRun)
        return;
    // A menu closed during its slide-in has no open pane yet, so nothing starts here;
    // OpenSideMenuAsync sees the lowered flag after its wait.
    if (open)
        OpenSideMenu();
    else if (splitView && splitView->IsPaneOpen())
        CloseSideMenu();
}

bool PaneSlideBehavior::AssignAnimations()
{
    QQuickItem *associated = AssociatedObject();
    if (!associated)
        return false;
    // True on the first call that finds an attached item, false from then on.
    if (prepareOnFirstRun)
        isFirstRun = !compositorReady;
    compositorReady = true;
    if (!splitView)
        splitView = qobject_cast<platform::SplitView *>(associated);
    if (!paneRootGrid) {
        paneRootGrid = FindPart(associated, QStringLiteral("PaneRoot"));
        // The menu's pane starts out of sight; the side bar places its pane at every opening.
        if (paneRootGrid && prepareOnFirstRun)
            SetOffset(paneRootGrid, {ClosedOffset(), 0});
    }
    if (splitView && !m_paneClosing)
        m_paneClosing = connect(splitView, &platform::SplitView::PaneClosing, this, &PaneSlideBehavior::SplitView_PaneClosing);
    return splitView && paneRootGrid;
}

void PaneSlideBehavior::CloseSideMenu()
{
    if (myScopedBatchCloseAnimation) {
        myScopedBatchCloseAnimation->disconnect(this);
        myScopedBatchCloseAnimation->stop();
    }
    if (splitView)
        splitView->SetIsPaneClosing(true);
    QPointer<QQuickItem> pane = paneRootGrid;
    myScopedBatchCloseAnimation = StartBatch({SlideOutRow()}, [pane](const QString &) { return pane.data(); }, this);
    connect(myScopedBatchCloseAnimation, &QAbstractAnimation::finished, this, &PaneSlideBehavior::MyScopedBatchCloseAnimation_Completed);
}

void PaneSlideBehavior::MyScopedBatchCloseAnimation_Completed()
{
    // Set before the pane is closed, so that a PaneClosing raised by that close is let through
    // instead of starting another slide-out.
    isSplitAnimationClosedComplete = true;
    if (myScopedBatchCloseAnimation)
        myScopedBatchCloseAnimation->disconnect(this);
    if (splitView)
        splitView->SetIsPaneOpen(false);
    if (QObject *viewModel = DataContext(); viewModel && viewModel->property(FlagName()).toBool())
        viewModel->setProperty(FlagName(), false);
    emit SlideOutFinished();
}

// Has three outcomes: during a slide-in the close is cancelled and only the flag drops; after a
// finished slide-out it goes ahead; otherwise it is cancelled and the slide-out runs, whose end
// closes the pane.
void PaneSlideBehavior::SplitView_PaneClosing(platform::SplitViewPaneClosingEventArgs *args)
{
    // Asked to close while it slides in: the view model's flag goes down now, and the pane slides
    // back out once in, as for any close during the slide-in.
    if (splitView && splitView->IsPaneOpening()) {
        args->Cancel = true;
        if (QObject *viewModel = DataContext())
            viewModel->setProperty(FlagName(), false);
        return;
    }
    if (isSplitAnimationClosedComplete)
        return;
    args->Cancel = true;
    CloseSideMenu();
}

// An opening cancels a slide-out still running, whose end would otherwise close the pane again.
static void CancelPendingClose(QPointer<QAbstractAnimation> &batch, QObject *owner)
{
    if (!batch)
        return;
    batch->disconnect(owner);
    batch->stop();
    batch = nullptr;
}

SideMenuBehavior::SideMenuBehavior(QObject *parent) : PaneSlideBehavior(parent)
{
    // Makes the menu place its pane at -320 when first found, skip the opening on its first run
    // and carry on after a failed lookup.
    prepareOnFirstRun = true;
}

void SideMenuBehavior::SetIsMenuOpen(bool open)
{
    if (m_open == open)
        return;
    m_open = open;
    emit IsMenuOpenChanged();
    OnOpenChanged(open);
}

void SideMenuBehavior::OpenSideMenu()
{
    // The first change after attaching only puts the pane in place.
    if (isFirstRun)
        return;
    OpenSideMenuAsync();
}

QCoro::Task<> SideMenuBehavior::OpenSideMenuAsync()
{
    CancelPendingClose(myScopedBatchCloseAnimation, this);
    if (splitView)
        splitView->SetIsPaneClosing(false);
    // Lowered again so that the next close the split view starts is held back for a slide-out.
    isSplitAnimationClosedComplete = false;
    QPointer<QQuickItem> pane = paneRootGrid;
    StartBatch({SlideInRow()}, [pane](const QString &) { return pane.data(); }, this);
    if (splitView)
        splitView->SetIsPaneOpening(true);
    QPointer<SideMenuBehavior> self(this);
    co_await platform::Delay(std::chrono::milliseconds(kSlideInMs));
    // Both the behaviour and the split view can be gone after the wait of 350 ms.
    if (!self || !splitView)
        co_return;
    splitView->SetIsPaneOpening(false);
    // Closed again during the slide-in: the pane goes back instead of opening under a false flag.
    if (!m_open) {
        // Needs no completion handler: this opening has not opened the pane, and the menu's own
        // flag is already down.
        StartBatch({SlideOutRow()}, [pane](const QString &) { return pane.data(); }, this);
        co_return;
    }
    splitView->SetIsPaneOpen(true);
}

SideBarBehavior::SideBarBehavior(QObject *parent) : PaneSlideBehavior(parent) {}

void SideBarBehavior::SetIsSideBarOpen(bool open)
{
    if (m_open == open)
        return;
    m_open = open;
    emit IsSideBarOpenChanged();
    OnOpenChanged(open);
}

void SideBarBehavior::OpenSideMenu()
{
    CancelPendingClose(myScopedBatchCloseAnimation, this);
    // Placed at 320 before the pane opens, so it does not show at its final position before
    // sliding in. Both pointers are set here because OnOpenChanged stops the side bar when the
    // lookup fails.
    SetOffset(paneRootGrid, {ClosedOffset(), 0});
    splitView->SetIsPaneOpen(true);
    isSplitAnimationClosedComplete = false;
    QPointer<QQuickItem> pane = paneRootGrid;
    StartBatch({SlideInRow()}, [pane](const QString &) { return pane.data(); }, this);
}

} // namespace behaviors
