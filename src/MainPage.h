#pragma once
// The main page's code-behind: it owns the main view model (its DataContext) and the inner frame's
// navigation service, chooses the layout, arranges the title row, and handles the side menu's
// gestures and buttons and the back presses. The markup hands its named parts to the properties
// below; the layout and title-row state it binds to are properties here too.
#include "core/app/IMainPage.h"
#include "core/models/ViewRecords.h"
#include "platform/Frame.h"
#include "markdown/MarkdownTextBlock.h"
#include "platform/SplitView.h"
#include "platform/TappedEventArgs.h"

#include <QCoroTask>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>

#include "core/viewmodel/MainPageViewModel.h"
class Navigation;
class ThemeChanger;
class QPropertyAnimation;
namespace platform {
struct BackRequestedEventArgs;
}

class MainPage : public platform::Page, public IMainPage
{
    Q_OBJECT
    QML_NAMED_ELEMENT(MainPageBase)
    Q_INTERFACES(IMainPage)
    Q_PROPERTY(MainPageViewModel *DataContext READ DataContext CONSTANT)
    Q_PROPERTY(platform::Frame *navFrame READ NavFrame WRITE SetNavFrame NOTIFY navFrameChanged)
    // Named parts.
    Q_PROPERTY(platform::SplitView *splitView MEMBER m_splitView)
    Q_PROPERTY(platform::SplitView *splitViewSideBar MEMBER m_splitViewSideBar)
    Q_PROPERTY(QQuickItem *rightGrid MEMBER m_rightGrid)
    Q_PROPERTY(QQuickItem *profileGridSinglePost MEMBER m_profileGridSinglePost)
    Q_PROPERTY(QQuickItem *lstSubReddits MEMBER m_lstSubReddits)
    Q_PROPERTY(QQuickItem *lstPins MEMBER m_lstPins)
    // The side bar's text; its link taps come through the control's weak event.
    Q_PROPERTY(QQuickItem *sideBarText READ SideBarText WRITE SetSideBarText NOTIFY sideBarTextChanged)
    // What the full-screen overlay host shows.
    Q_PROPERTY(TappedLink *contentPopupContent READ ContentPopupContent NOTIFY contentPopupContentChanged)
    // The current subreddit's side bar record, or null.
    Q_PROPERTY(QObject *sideBarAbout READ SideBarAbout NOTIFY sideBarAboutChanged)
    // The title row's arrangement.
    Q_PROPERTY(qreal SplitViewTopMargin READ SplitViewTopMargin NOTIFY TitleBarChanged)
    Q_PROPERTY(int TitleBarColumn READ TitleBarColumn NOTIFY TitleBarChanged)
    Q_PROPERTY(int TitleBarColumnSpan READ TitleBarColumnSpan NOTIFY TitleBarChanged)
    Q_PROPERTY(bool PinsVisible READ PinsVisible NOTIFY TitleBarChanged)
    Q_PROPERTY(bool GridTitleBarVisible READ GridTitleBarVisible NOTIFY TitleBarChanged)
    Q_PROPERTY(bool TitleBarTakenOver READ TitleBarTakenOver NOTIFY TitleBarChanged)
    // The layout.
    Q_PROPERTY(bool WideStateHasSetters READ WideStateHasSetters NOTIFY LayoutChanged)
    Q_PROPERTY(int RelativePanelColumnSpan READ RelativePanelColumnSpan NOTIFY LayoutChanged)
    Q_PROPERTY(bool SinglePostPanelVisible READ SinglePostPanelVisible NOTIFY LayoutChanged)
    Q_PROPERTY(qreal RightGridOpacity READ RightGridOpacity NOTIFY LayoutChanged)
public:
    // The widths at which the layouts switch and the menu pane's width.
    static constexpr qreal WideStateMinWidth = 1000;
    static constexpr qreal PaneWidth = 320;
    enum class TitleBarArrangement { Full, Reduced, Compact };

    explicit MainPage(QQuickItem *parent = nullptr);
    // Tests: the view model the next pages make (none: the app's own).
    static void SetViewModelFactoryForTests(std::function<MainPageViewModel *(QObject *parent)> factory);
    // Makes the next page's view model now, owned by `owner` until that page takes it: its
    // start-up (its wait before the home subreddit among it) runs while the window comes up.
    static void PrepareViewModel(QObject *owner);
    ~MainPage() override;

    MainPageViewModel *DataContext() const { return m_viewModel; }
    platform::Frame *NavFrame() const { return m_navFrame; }
    void SetNavFrame(platform::Frame *frame);
    Navigation *NavService() const { return m_navigation; }

    // A launch link: a post is opened, a subreddit loaded; anything else is ignored.
    Q_INVOKABLE void ParseAndLoadNavigationUrl(const QString &link) override;
    QCoro::Task<> ParseAndLoadNavigationUrlAsync(QString link);
    // The inbox, as a notification tap asks for it in the running app.
    void ExecuteGoToInbox() override;
    // "toast" opens the inbox, "launchuri:" + a link loads it, once start-up has selected a subreddit.
    void OnNavigatedTo(const QVariant &parameter) override;

    // Load and layout.
    Q_INVOKABLE void Page_Loaded(const QString &currentState);
    Q_INVOKABLE void VisualStateGroup_CurrentStateChanged(const QString &newState);
    void ShowSinglePostContent();
    void HideSinglePostContent();
    QQuickItem *FlipView() const;
    QQuickItem *SinglePostViewer() const;

    // Title row.
    QCoro::Task<> ShowHideCustomTitleBar(bool show);
    void MainPageViewModel_HideCustomTitleBar(const QString &sender);

    // Back.
    void NavigationService_BackRequested(platform::BackRequestedEventArgs *args);
    Q_INVOKABLE void btnBack_Tapped();

    // Side menu: X is the cumulative horizontal translation of the gesture.
    Q_INVOKABLE void swipeRectangle_ManipulationStarted();
    Q_INVOKABLE void swipeRectangle_ManipulationDelta(qreal x);
    Q_INVOKABLE void swipeRectangle_ManipulationCompleted(qreal x);
    Q_INVOKABLE void rectToCloseMenu_ManipulationStarted();
    Q_INVOKABLE void rectToCloseMenu_ManipulationDelta(qreal x);
    Q_INVOKABLE void rectToCloseMenu_ManipulationCompleted(qreal x);
    // `source` is the item the tap landed on.
    Q_INVOKABLE void panelMenuPaneRoot_Tapped(QQuickItem *source);
    // A tap at `point` of the panel: the tapped item is the innermost one under it.
    Q_INVOKABLE void panelMenuPaneRoot_TappedAt(QQuickItem *panel, QPointF point);
    // A tap a control of a side-list row (`cell`) took and reports (`source`, the star): the
    // list's re-sort rule, after the control's own action.
    Q_INVOKABLE void lstSubReddits_Tapped(QQuickItem *cell, QQuickItem *source);
    // True when the entry gets the options flyout.
    Q_INVOKABLE bool lstSubReddits_RightTapped(QObject *entry);
    Q_INVOKABLE bool lstPins_RightTapped(QObject *entry);
    Q_INVOKABLE void lstPins_Tapped(QObject *entry);
    Q_INVOKABLE void btnLoadHomeSub_Tapped();
    // The box's text after the submit; `chosen` is the picked suggestion, if any.
    Q_INVOKABLE QString txtAutoSuggestBox_QuerySubmitted(const QString &text, QObject *chosen);
    Q_INVOKABLE void btnPinToTitleBar_Click();
    Q_INVOKABLE void btnRemovePin_Click();
    Q_INVOKABLE void btnAddFavorite_Click();
    Q_INVOKABLE void btnUnsubscribe_Click();
    Q_INVOKABLE void btnAccount_Tapped();
    Q_INVOKABLE void btnMessaging_Tapped();
    Q_INVOKABLE void btnGoToSettings_Tapped();
    // F5 and Ctrl+N: the post list's refresh and new-post menu, while the list is the page shown.
    Q_INVOKABLE void RefreshShortcut();
    Q_INVOKABLE void NewPostShortcut();
    Q_INVOKABLE void MarkdownTextBlock_OnMarkdownLinkTapped(const QString &link);
    // The side bar's subscribe box and the menu's multireddit button.
    Q_INVOKABLE void btnSubscribe_Click();
    Q_INVOKABLE void btnMulti_Tapped();

    // The gesture bodies, awaitable for tests.
    QCoro::Task<> SubRedditListTapped(platform::TappedEventArgs args);
    QCoro::Task<> PinToTitleBar();
    QCoro::Task<> AddFavorite();
    QCoro::Task<> Unsubscribe();
    QCoro::Task<> GoToAccount();
    QCoro::Task<> GoToMessaging();
    QCoro::Task<> GoToSettings();

    // The menu pane's offset, as the gestures and the menu behaviour move it.
    qreal PaneOffset() const;
    std::shared_ptr<SubRedditInfo> RightTappedSub() const { return m_rightTappedSub; }
    std::shared_ptr<SubRedditInfo> RightTappedPin() const { return m_rightTappedPin; }

    qreal SplitViewTopMargin() const { return m_splitViewTopMargin; }
    int TitleBarColumn() const { return m_titleBarColumn; }
    int TitleBarColumnSpan() const { return m_titleBarColumnSpan; }
    bool PinsVisible() const { return m_pinsVisible; }
    bool GridTitleBarVisible() const { return m_gridTitleBarVisible; }
    bool TitleBarTakenOver() const { return m_titleBarTakenOver; }
    bool WideStateHasSetters() const { return m_wideStateHasSetters; }
    int RelativePanelColumnSpan() const { return m_relativePanelColumnSpan; }
    bool SinglePostPanelVisible() const { return m_singlePostPanelVisible; }
    qreal RightGridOpacity() const { return m_rightGridOpacity; }

    QQuickItem *SideBarText() const { return m_sideBarText; }
    void SetSideBarText(QQuickItem *text);
    TappedLink *ContentPopupContent() const { return m_viewModel->TappedLink().get(); }
    QObject *SideBarAbout() const;

signals:
    void navFrameChanged();
    void sideBarTextChanged();
    void contentPopupContentChanged();
    void sideBarAboutChanged();
    void TitleBarChanged();
    void LayoutChanged();
    // The side list is to take the keyboard focus.
    void focusSubRedditList();

protected:
    void componentComplete() override;

private:
    void SideBarText_OnMarkdownLinkTapped(QObject *sender, const Markdown::OnMarkdownLinkTappedArgs &args);
    void ApplyArrangement(TitleBarArrangement arrangement);
    void TakeOverTitleBar();
    bool ShowsPage(const QString &pageType) const;
    void SetSinglePostPanelVisible(bool visible);
    void SetRightGridOpacity(qreal opacity);
    // A control of a registered view type, filling `parent`; null when the type is unknown.
    QQuickItem *CreateView(const QString &typeName, QQuickItem *parent);
    QString SinglePostViewerType() const;
    static void ClearChildren(QQuickItem *item);
    bool FindPane();
    void SetPaneOffset(qreal x);
    void SnapPaneBack(qreal to);
    void LoadByName(const QString &name);
    std::shared_ptr<SubRedditInfo> Listed(const std::shared_ptr<SubRedditInfoCollection> &list, QObject *entry) const;

    MainPageViewModel *m_viewModel = nullptr;
    QPointer<platform::Frame> m_navFrame;
    Navigation *m_navigation = nullptr;
    // The one theme changer, made when the page first loads.
    std::unique_ptr<ThemeChanger> m_themeChanger;

    QPointer<platform::SplitView> m_splitView;
    QPointer<platform::SplitView> m_splitViewSideBar;
    QPointer<QQuickItem> m_rightGrid;
    QPointer<QQuickItem> m_profileGridSinglePost;
    QPointer<QQuickItem> m_lstSubReddits;
    QPointer<QQuickItem> m_lstPins;
    QPointer<QQuickItem> m_sideBarText;

    QPointer<QQuickItem> m_paneRoot;
    QPointer<QObject> m_paneRootVisual;
    QPointer<QPropertyAnimation> m_offsetOutAnimation;
    std::shared_ptr<SubRedditInfo> m_rightTappedSub;
    std::shared_ptr<SubRedditInfo> m_rightTappedPin;
    bool m_loaded = false;

    qreal m_splitViewTopMargin = 0;
    int m_titleBarColumn = 1;
    int m_titleBarColumnSpan = 1;
    bool m_pinsVisible = false;
    bool m_gridTitleBarVisible = true;
    bool m_titleBarTakenOver = false;
    bool m_wideStateHasSetters = true;
    int m_relativePanelColumnSpan = 0;
    bool m_singlePostPanelVisible = false;
    qreal m_rightGridOpacity = 1;
};
