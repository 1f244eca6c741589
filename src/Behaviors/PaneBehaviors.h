#pragma once
// The side menu and the side bar slide their split view's pane by its offset instead of the split
// view's own transition, and keep the view model's open flag true to what is on screen: a close the
// split view starts itself (light dismiss) is held back until the slide-out has run.
#include "Behaviors/AnimationRows.h"
#include "Behaviors/Behavior.h"

#include <QCoroTask>
#include <QPointer>

#include "platform/SplitView.h"

namespace behaviors {

class PaneSlideBehavior : public behaviors::Behavior
{
    Q_OBJECT
    QML_ANONYMOUS
    // The object whose open flag the end of a slide-out clears (the flag's own name, as on
    // MainPageViewModel); the app's view model when unset.
    Q_PROPERTY(QObject *dataContext READ DataContext WRITE SetDataContext NOTIFY DataContextChanged)
public:
    static constexpr int kPaneWidth = 320;
    static constexpr int kSlideInMs = 350;
    static constexpr int kSlideOutMs = 250;

    QObject *DataContext() const;
    void SetDataContext(QObject *viewModel);

    platform::SplitView *SplitViewItem() const { return splitView; }
    QQuickItem *PaneRoot() const { return paneRootGrid; }
    // The rows of the slide-in and the slide-out.
    AnimationRow SlideInRow() const { return {QStringLiteral("PaneRoot"), VisualProperty::OffsetX, 0, kSlideInMs}; }
    AnimationRow SlideOutRow() const { return {QStringLiteral("PaneRoot"), VisualProperty::OffsetX, ClosedOffset(), kSlideOutMs}; }

signals:
    void DataContextChanged();
    // The slide-out ended and the pane closed.
    void SlideOutFinished();

protected:
    explicit PaneSlideBehavior(QObject *parent) : Behavior(parent) {}
    virtual qreal ClosedOffset() const = 0;
    virtual const char *FlagName() const = 0;
    // Declared inside a split view's content: that split view.
    QQuickItem *DefaultAssociatedObject(QObject *parent) const override;

    void OnOpenChanged(bool open);
    // Finds the parts once and hooks the pane-closing event; false when they are missing.
    bool AssignAnimations();
    virtual void OpenSideMenu() = 0;
    void CloseSideMenu();
    void MyScopedBatchCloseAnimation_Completed();
    void SplitView_PaneClosing(platform::SplitViewPaneClosingEventArgs *args);

    bool compositorReady = false;
    QPointer<platform::SplitView> splitView;
    QPointer<QQuickItem> paneRootGrid;
    bool isSplitAnimationClosedComplete = false;
    QPointer<QAbstractAnimation> myScopedBatchCloseAnimation;
    bool isFirstRun = false;
    // The menu ignores a failed lookup; the side bar lets it stop the change.
    bool prepareOnFirstRun = false;

private:
    QPointer<QObject> m_dataContext;
    QMetaObject::Connection m_paneClosing;
};

class SideMenuBehavior : public behaviors::PaneSlideBehavior
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isMenuOpen READ IsMenuOpen WRITE SetIsMenuOpen NOTIFY IsMenuOpenChanged)
public:
    explicit SideMenuBehavior(QObject *parent = nullptr);
    bool IsMenuOpen() const { return m_open; }
    void SetIsMenuOpen(bool open);

signals:
    void IsMenuOpenChanged();

protected:
    qreal ClosedOffset() const override { return -kPaneWidth; }
    const char *FlagName() const override { return "IsMenuOpen"; }
    void OpenSideMenu() override;

private:
    QCoro::Task<> OpenSideMenuAsync();
    bool m_open = false;
};

class SideBarBehavior : public behaviors::PaneSlideBehavior
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isSideBarOpen READ IsSideBarOpen WRITE SetIsSideBarOpen NOTIFY IsSideBarOpenChanged)
public:
    explicit SideBarBehavior(QObject *parent = nullptr);
    bool IsSideBarOpen() const { return m_open; }
    void SetIsSideBarOpen(bool open);

signals:
    void IsSideBarOpenChanged();

protected:
    qreal ClosedOffset() const override { return kPaneWidth; }
    const char *FlagName() const override { return "IsSideBarOpen"; }
    void OpenSideMenu() override;

private:
    bool m_open = false;
};

} // namespace behaviors
