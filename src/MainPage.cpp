/*
 * Runs the main page around one view model: start-up, the wide and narrow layouts, the title row,
 * the back chain and the side menu. The constructor takes a view model prepared ahead, or makes
 * one, and connects its signals; componentComplete then builds the navigation service on the frame
 * and shows the post list, and Page_Loaded sets the first layout once. Input handlers mostly turn
 * taps and drags into view model commands, while layout changes are kept in fields and announced
 * with LayoutChanged or TitleBarChanged. Work that has to wait runs as a coroutine through Detach,
 * and code that touches the page after a wait first checks that it still exists.
 */
#include "MainPage.h"

#include "core/app/App.h"
#include "core/app/Navigation.h"
#include "core/app/ThemeAwareFrame.h"
#include "core/session/ServiceNames.h"
#include "core/settings/CommentViewingModes.h"
#include "core/viewmodel/MainPageViewModel.h"
#include "platform/Delay.h"
#include "platform/SystemInfo.h"
#include "platform/SystemNavigation.h"
#include "platform/TappedEventArgs.h"

#include <QElapsedTimer>
#include <QPropertyAnimation>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlProperty>
#include <memory>

using namespace std::chrono_literals;

namespace {
// The start parameter's waits end after this long; the page then acts as if they had been met.
constexpr auto kStartWaitLimit = 30s;
// These strings are compared with the states the markup reports, the view model's UI mode and the
// frame's page types, so they must match those spellings exactly.
const QString kWideState = QStringLiteral("WideState");
const QString kNarrowState = QStringLiteral("NarrowState");
const QString kPostListView = QStringLiteral("PostListView");
const QString kFlipviewMainView = QStringLiteral("FlipviewMainView");
const QString kProfileView = QStringLiteral("ProfileView");
const QString kProfileSinglePostView = QStringLiteral("ProfileSinglePostView");

// A function-local static is built on first use, so the factory can be set from other code's
// static initialisation without an order problem.
std::function<MainPageViewModel *(QObject *)> &ViewModelFactory()
{
    static std::function<MainPageViewModel *(QObject *)> factory;
    return factory;
}

MainPageViewModel *MakeViewModel(QObject *parent)
{
    return ViewModelFactory() ? ViewModelFactory()(parent) : new MainPageViewModel(parent);
}

// A QPointer, because the owner given to PrepareViewModel may be destroyed before a page takes the
// model. It then reads as null and TakeViewModel makes a new one.
QPointer<MainPageViewModel> &PreparedViewModel()
{
    static QPointer<MainPageViewModel> prepared;
    return prepared;
}

// The prepared view model, now the page's, or a new one.
MainPageViewModel *TakeViewModel(QObject *page)
{
    MainPageViewModel *model = PreparedViewModel().data();
    // Cleared at once, so a second page cannot take the same model. The new parent below moves its
    // lifetime from the preparing owner to the page.
    PreparedViewModel().clear();
    if (!model)
        return MakeViewModel(page);
    model->setParent(page);
    return model;
}

// Polls every `step` while `waiting` holds, for at most the start-up cap (on the scaled clock,
// whatever the steps round to).
QCoro::Task<> WaitAtMostTheCap(std::function<bool()> waiting, std::chrono::milliseconds step)
{
    QElapsedTimer clock;
    clock.start();
    const qint64 cap = platform::Scaled(kStartWaitLimit).count();
    // The condition is tested before the first delay, so one that already holds costs no wait.
    while (waiting() && clock.elapsed() < cap)
        co_await platform::Delay(step);
}

// Until the navigation service and a view model past its first selection exist, or the cap has
// passed; false only when the view model is gone.
QCoro::Task<bool> WaitForStartUp(QPointer<MainPageViewModel> vm)
{
    // Named, not temporaries of the co_await: GCC 12 may destroy those twice.
    std::function<bool()> noNavigation = [vm] { return vm && !App::NavService(); };
    // The header text "Loading..." stands for "no first selection yet". Both conditions also turn
    // false when the view model is gone, which ends the waits early.
    std::function<bool()> loading = [vm] { return vm && vm->HeaderText() == QLatin1String("Loading..."); };
    // Each wait has a cap of its own, so the two together can take twice the limit.
    co_await WaitAtMostTheCap(noNavigation, 50ms);
    co_await WaitAtMostTheCap(loading, 50ms);
    co_return bool(vm);
}

// Accepts "toast", which opens the inbox, or a text containing "launchuri", which is followed as a
// link; other parameters are ignored. Both pointers are guarded because the start-up wait can
// outlast the page.
QCoro::Task<> ActOnStartParameter(QPointer<MainPage> page, QString parameter)
{
    if (!page)
        co_return;
    QPointer<MainPageViewModel> vm(page->DataContext());
    const bool toast = parameter == QLatin1String("toast");
    if (!toast && !parameter.contains(QLatin1String("launchuri")))
        co_return;
    // The page is tested again after the wait: the result only speaks for the view model.
    if (!co_await WaitForStartUp(vm) || !page)
        co_return;
    // For a link the prefix is cut first, so "launchuri:/r/linux/" is parsed as "/r/linux/".
    if (toast)
        vm->GoToInboxCommand()->Execute();
    else
        co_await page->ParseAndLoadNavigationUrlAsync(QString(parameter).remove(QStringLiteral("launchuri:")));
}

// The subreddit name of a link: after the first "/r/" up to "/", "?" or "#".
QString SubRedditOfLink(const QString &link, qsizetype at)
{
    // Skips the three characters of "/r/" and keeps the nearest stop. For "/r/linux/top?x" with at
    // 0 the rest is "linux/top?x"; "/" is found at 5 and "?" at 9, so 5 wins and "linux" is
    // returned. Without a stop the whole rest is the name.
    const QString rest = link.mid(at + 3);
    qsizetype end = rest.size();
    for (QChar stop : {QChar(u'/'), QChar(u'?'), QChar(u'#')})
        if (const qsizetype found = rest.indexOf(stop); found >= 0)
            end = std::min(end, found);
    return rest.left(end);
}

// Runs a handler's body without waiting; its error goes to the last-chance handler.
void Detach(QCoro::Task<> task)
{
    // The task is passed as a parameter, not captured: a parameter is moved into the coroutine's
    // frame and lives as long as it runs, while a capture would die with the lambda at the end of
    // this statement.
    [](QCoro::Task<> body) -> QCoro::Task<> {
        try {
            co_await std::move(body);
        } catch (const std::exception &error) {
            App::Current_UnhandledException(QString::fromUtf8(error.what()));
        }
    }(std::move(task));
}
} // namespace

// Takes effect for view models made after the call; one that is already prepared or in use stays.
// An empty function brings back the plain MainPageViewModel.
void MainPage::SetViewModelFactoryForTests(std::function<MainPageViewModel *(QObject *parent)> factory)
{
    ViewModelFactory() = std::move(factory);
}

void MainPage::PrepareViewModel(QObject *owner)
{
    // While a prepared model still waits for its page, a second call changes nothing.
    if (PreparedViewModel())
        return;
    PreparedViewModel() = MakeViewModel(owner);
    // Made current here already, so code that asks MainViewModel finds it before the page exists.
    MainViewModel::Instance().SetCurrent(PreparedViewModel());
}

MainPage::MainPage(QQuickItem *parent) : platform::Page(parent), m_viewModel(TakeViewModel(this))
{
    // The page owns the model as its QObject parent. Without this mark the QML engine could take a
    // parentless-looking object handed to it for its own and collect it.
    QQmlEngine::setObjectOwnership(m_viewModel, QQmlEngine::CppOwnership);
    MainViewModel::Instance().SetCurrent(m_viewModel);
    // The subreddit list loads what is selected; setting the selection itself loads nothing.
    connect(m_viewModel, &MainPageViewModel::SelectedSubRedditChanged, this, [this] {
        // Clearing the selection also raises the signal; there is nothing to load then.
        if (m_viewModel->SelectedSubReddit())
            m_viewModel->LoadSubRedditCommand()->Execute();
    });
    // A view model made ahead may have selected its home subreddit before there was a list to load it.
    if (m_viewModel->SelectedSubReddit())
        m_viewModel->LoadSubRedditCommand()->Execute();
    connect(m_viewModel, &MainPageViewModel::TappedLinkChanged, this, &MainPage::contentPopupContentChanged);
    connect(m_viewModel, &MainPageViewModel::CurrentSubSideBarChanged, this, &MainPage::sideBarAboutChanged);
    connect(&SettingsViewEvents::Instance(), &SettingsViewEvents::exitingSettingsPage, this, [this] { SetRightGridOpacity(1); });
    // A phone used by touch stays narrow: the wide state loses its setters now.
    if (platform::IsTouchPhone()) {
        m_wideStateHasSetters = false;
        m_viewModel->SetCurrentUIMode(kNarrowState);
    }
    connect(&ProfileViewCommentsEvents::Instance(), &ProfileViewCommentsEvents::ShowSinglePostFullScreenEvent, this,
            &MainPage::ShowSinglePostContent);
    // The profile and messaging hubs share one signal type and lead to the same two slots. The
    // profile comments hub above is connected for showing only.
    for (SinglePostPanelSignals *hub : std::initializer_list<SinglePostPanelSignals *>{&ProfileViewEvents::Instance(), &MessagingViewEvents::Instance()}) {
        connect(hub, &SinglePostPanelSignals::ShowSinglePostFullScreenEvent, this, &MainPage::ShowSinglePostContent);
        connect(hub, &SinglePostPanelSignals::HideSinglePostFullScreenEvent, this, &MainPage::HideSinglePostContent);
    }
}

MainPage::~MainPage()
{
    // Cleared only if it is still this page's model, so a page created meanwhile keeps its own
    // entry.
    if (MainViewModel::Instance().Current() == m_viewModel)
        MainViewModel::Instance().SetCurrent(nullptr);
    // Deleted by hand so that it goes first: it was given the view model, which is a child of the
    // page and is destroyed only later, in the QObject destructor.
    delete m_navigation;
}

void MainPage::SetNavFrame(platform::Frame *frame)
{
    if (m_navFrame == frame)
        return;
    m_navFrame = frame;
    emit navFrameChanged();
}

// The frame is set from markup, so the navigation service cannot be built in the constructor. The
// check below also keeps a second completion from building another service.
void MainPage::componentComplete()
{
    platform::Page::componentComplete();
    if (!m_navFrame || m_navigation)
        return;
    // The service registers itself as the one App::NavService() gives. The page runs the back
    // chain itself, the service's rule being one step of it.
    m_navigation = new Navigation(m_navFrame, m_viewModel);
    // The service's own connection is cut, or one press would be answered twice: once by it and
    // once by the page's chain, which calls it as a step.
    disconnect(&platform::SystemNavigationManager::Instance(), &platform::SystemNavigationManager::BackRequested, m_navigation, nullptr);
    connect(&platform::SystemNavigationManager::Instance(), &platform::SystemNavigationManager::BackRequested, this,
            &MainPage::NavigationService_BackRequested);
    // The title row follows the page the frame shows.
    connect(m_navFrame, &platform::Frame::Navigated, this,
            [this] { Detach(ShowHideCustomTitleBar(m_navFrame && m_navFrame->CurrentPageType() == kPostListView)); });
    // The first navigation comes after the Navigated connection, so the title row hears of it too.
    m_navigation->NavigateTo(kPostListView, {});
}

// --- start parameters ---

void MainPage::ParseAndLoadNavigationUrl(const QString &link)
{
    Detach(ParseAndLoadNavigationUrlAsync(link));
}

QCoro::Task<> MainPage::ParseAndLoadNavigationUrlAsync(QString link)
{
    QPointer<MainPageViewModel> vm(m_viewModel);
    // Tested before "/r/", because a post's link usually holds both: "/r/linux/comments/abc" must
    // open the post and not the subreddit's list.
    if (link.toLower().contains(QLatin1String("/comments/"))) {
        co_await vm->OpenTappedLink(link, false);
        co_return;
    }
    const qsizetype at = link.indexOf(QLatin1String("/r/"));
    if (link.isEmpty() || at < 0)
        co_return;
    const QString name = SubRedditOfLink(link, at);
    // The name comes from outside the application, so only a well-formed subreddit name goes on to
    // the load below.
    if (!ServiceNames::IsSubRedditName(name))
        co_return;
    // Lets a running list load finish first, up to the cap, so that two loads do not overlap.
    // After the cap the new load starts regardless.
    std::function<bool()> subLoading = [vm] { return vm && vm->IsSubLoading(); };
    co_await WaitAtMostTheCap(subLoading, 100ms);
    if (!vm)
        co_return;
    // The command's argument is only the sort order; the name travels through SearchedSubName. It
    // must be set before Execute and is emptied afterwards.
    vm->SetSearchedSubName(name);
    vm->LoadSearchedSub()->Execute(QStringLiteral("hot"));
    vm->SetSearchedSubName(QStringLiteral(""));
}

void MainPage::OnNavigatedTo(const QVariant &parameter)
{
    platform::Page::OnNavigatedTo(parameter);
    // The returned task is not awaited: the coroutine starts at once and goes on by itself. A
    // parameter that is not a QString becomes an empty text, which ActOnStartParameter ignores.
    ActOnStartParameter(this, parameter.metaType() == QMetaType::fromType<QString>() ? parameter.toString() : QString());
}

void MainPage::ExecuteGoToInbox()
{
    m_viewModel->GoToInboxCommand()->Execute();
}

// --- load and layout ---

void MainPage::Page_Loaded(const QString &currentState)
{
    // The set-up below must happen once only; later calls would replace the flip view and run the
    // menu's first opening again.
    if (m_loaded)
        return;
    m_loaded = true;
    // On a touch phone the constructor has already set the narrow mode, so the reported state is
    // not looked at.
    if (!platform::IsTouchPhone()) {
        if (currentState == kWideState) {
            m_viewModel->SetCurrentUIMode(kWideState);
            ClearChildren(m_rightGrid);
            CreateView(QStringLiteral("FlipviewMainUserControl"), m_rightGrid);
        } else {
            m_viewModel->SetCurrentUIMode(kNarrowState);
        }
    }
    // The theme changer is shared through its Instance; the page makes and owns one only if none
    // exists yet. Without an application it gets a null frame.
    if (!ThemeChanger::Instance)
        m_themeChanger = std::make_unique<ThemeChanger>(App::Current() ? App::Current()->RootFrame() : nullptr);
    // The menu behaviour prepares its parts on the first change; the user's first opening animates.
    m_viewModel->SetIsMenuOpen(true);
    // FindPane comes first, as SetPaneOffset does nothing until the pane's translate is known. The
    // pane is moved out by its full width while the menu counts as open, so nothing shows before
    // it is closed again.
    if (FindPane())
        SetPaneOffset(-PaneWidth);
    m_viewModel->SetIsMenuOpen(false);
    Detach(ShowHideCustomTitleBar(true));
    connect(&MainPageViewModelEvents::Instance(), &MainPageViewModelEvents::ShowHideCustomTitleBar, this,
            &MainPage::MainPageViewModel_HideCustomTitleBar, Qt::UniqueConnection);
}

// Rebuilds the layout for a new state. Wide fills the right grid with a fresh flip view and may
// show a single post beside a profile; narrow empties both places and ends the comment view of the
// selected post. The UI mode is set early because the calls that follow read it.
void MainPage::VisualStateGroup_CurrentStateChanged(const QString &newState)
{
    auto endComments = [this] {
        if (const auto post = m_viewModel->SelectedPost())
            post->setViewingComments(false);
    };
    // A touch phone ignores the state it is told: it is treated as narrow, its wide setters stay
    // off and the panel spans both columns.
    if (platform::IsTouchPhone()) {
        m_viewModel->SetCurrentUIMode(kNarrowState);
        endComments();
        ClearChildren(m_rightGrid);
        m_wideStateHasSetters = false;
        m_relativePanelColumnSpan = 2;
        // Raised here explicitly, because HideSinglePostContent raises it only when the panel was
        // visible, and the column span has changed in either case.
        emit LayoutChanged();
        HideSinglePostContent();
    } else if (newState == kWideState) {
        m_wideStateHasSetters = true;
        m_viewModel->SetCurrentUIMode(kWideState);
        // A profile page keeps the header it has set; other pages return to the default one.
        if (!ShowsPage(kProfileView) && !ShowsPage(kProfileSinglePostView))
            m_viewModel->SetHeaderMode(Mode::Default);
        // In the wide state the right grid holds the flip view, so the full-page one is left by a
        // back step; otherwise posts would show in both places.
        if (ShowsPage(kFlipviewMainView) && m_navigation)
            m_navigation->NavigateBack();
        ClearChildren(m_rightGrid);
        CreateView(QStringLiteral("FlipviewMainUserControl"), m_rightGrid);
        if (platform::DeviceFamily() == QLatin1String("Windows.Mobile"))
            m_relativePanelColumnSpan = 1;
        emit LayoutChanged();
        if (ShowsPage(kProfileView)) {
            SetSinglePostPanelVisible(true);
        } else if (ShowsPage(kProfileSinglePostView)) {
            // The single post was a page of its own in the narrow state. Going back returns to
            // what lay under it, and the post moves to the side panel, with a viewer created
            // unless one is there.
            if (m_navigation)
                m_navigation->NavigateBack();
            SetSinglePostPanelVisible(true);
            if (!SinglePostViewer())
                CreateView(SinglePostViewerType(), m_profileGridSinglePost);
        }
    } else {
        m_viewModel->SetCurrentUIMode(kNarrowState);
        endComments();
        ClearChildren(m_rightGrid);
        HideSinglePostContent();
    }
    // Run after each change, since the arrangement depends on the UI mode just set.
    Detach(ShowHideCustomTitleBar(true));
}

// Acts in the wide state only; elsewhere there is no side panel to show. A viewer already in the
// panel is kept, so a second call does not build it again.
void MainPage::ShowSinglePostContent()
{
    if (m_viewModel->CurrentUIMode() != kWideState)
        return;
    SetSinglePostPanelVisible(true);
    if (!SinglePostViewer())
        CreateView(SinglePostViewerType(), m_profileGridSinglePost);
}

// Removes the viewer as well as hiding the panel, so the next showing creates a new one with the
// viewing mode then set.
void MainPage::HideSinglePostContent()
{
    ClearChildren(m_profileGridSinglePost);
    SetSinglePostPanelVisible(false);
}

QQuickItem *MainPage::FlipView() const
{
    return m_rightGrid && !m_rightGrid->childItems().isEmpty() ? m_rightGrid->childItems().constFirst() : nullptr;
}

QQuickItem *MainPage::SinglePostViewer() const
{
    return m_profileGridSinglePost && !m_profileGridSinglePost->childItems().isEmpty()
        ? m_profileGridSinglePost->childItems().constFirst()
        : nullptr;
}

// The type follows the comment viewing mode in the settings at the time of the call; without
// settings an empty mode is passed on.
QString MainPage::SinglePostViewerType() const
{
    const QString mode = m_viewModel->AppSettings() ? m_viewModel->AppSettings()->CommentViewingMode() : QString();
    return commentviewing::ViewerFor(mode);
}

// Creates a registered page type inside the given item, filling it. Returns null when there is no
// engine or parent, when the type is not registered, or when creation fails, which is also logged;
// callers here ignore the result and leave the place empty.
QQuickItem *MainPage::CreateView(const QString &typeName, QQuickItem *parent)
{
    QQmlEngine *engine = qmlEngine(this);
    const QUrl url = platform::Frame::RegisteredPageTypes().value(typeName);
    if (!engine || !parent || url.isEmpty())
        return nullptr;
    QQmlComponent component(engine, url);
    auto *item = qobject_cast<QQuickItem *>(component.createWithInitialProperties({}, qmlContext(this)));
    if (!item) {
        qWarning("MainPage: cannot create %s: %s", qPrintable(typeName), qPrintable(component.errorString()));
        return nullptr;
    }
    // Two parents are needed: the QObject parent owns the item, the visual parent makes it appear.
    item->setParent(parent);
    item->setParentItem(parent);
    // "anchors.fill" is a grouped property. QQmlProperty resolves the dotted name, whereas
    // QObject::setProperty would only add a dynamic property of that name.
    QQmlProperty(item, QStringLiteral("anchors.fill")).write(QVariant::fromValue<QQuickItem *>(parent));
    return item;
}

void MainPage::ClearChildren(QQuickItem *item)
{
    if (!item)
        return;
    // childItems() returns a copy, so detaching inside the loop is fine. Detaching at once makes
    // FlipView and SinglePostViewer see an empty place right away; the deletion itself waits for
    // the event loop, as the call may come from a handler of the child.
    for (QQuickItem *child : item->childItems()) {
        child->setParentItem(nullptr);
        child->deleteLater();
    }
}

void MainPage::SetSinglePostPanelVisible(bool visible)
{
    if (m_singlePostPanelVisible == visible)
        return;
    m_singlePostPanelVisible = visible;
    emit LayoutChanged();
}

void MainPage::SetRightGridOpacity(qreal opacity)
{
    if (m_rightGridOpacity == opacity)
        return;
    m_rightGridOpacity = opacity;
    emit LayoutChanged();
}

// False as long as there is no navigation service, so handlers guarded by it do nothing early on.
bool MainPage::ShowsPage(const QString &pageType) const
{
    return m_navigation && m_navigation->CurrentPageType() == pageType;
}

// --- title row ---

void MainPage::ApplyArrangement(TitleBarArrangement arrangement)
{
    // Each case sets only what it changes. Full leaves the split view's top margin to its caller,
    // which sets 32 beforehand, and Reduced leaves the visibility of the title row as it was.
    switch (arrangement) {
    case TitleBarArrangement::Full:
        m_titleBarColumn = 1;
        m_titleBarColumnSpan = 1;
        m_pinsVisible = true;
        m_gridTitleBarVisible = true;
        break;
    case TitleBarArrangement::Reduced:
        m_splitViewTopMargin = 32;
        m_titleBarColumn = 0;
        m_titleBarColumnSpan = 2;
        m_pinsVisible = false;
        break;
    case TitleBarArrangement::Compact:
        m_splitViewTopMargin = 0;
        m_titleBarColumn = 1;
        m_titleBarColumnSpan = 1;
        m_pinsVisible = false;
        m_gridTitleBarVisible = false;
        break;
    }
    emit TitleBarChanged();
}

void MainPage::TakeOverTitleBar()
{
    // The window keeps its system frame; the row below it is the app's own title row.
    if (platform::IsTypePresent(QStringLiteral("Windows.UI.ViewManagement.ApplicationView")) && !m_titleBarTakenOver) {
        m_titleBarTakenOver = true;
        emit TitleBarChanged();
    }
}

// Picks the arrangement for the title row. Hiding is immediate; showing takes a 400 ms wait in the
// wide mode, and in the narrow one where the full row is possible. Several runs can overlap, so
// the conditions are checked again after the wait and a run that is out of date ends without a
// change. A UI mode that is neither wide nor narrow changes nothing.
QCoro::Task<> MainPage::ShowHideCustomTitleBar(bool show)
{
    QPointer<MainPage> self(this);
    const bool hasApi = platform::IsTypePresent(QStringLiteral("Windows.UI.ViewManagement.ApplicationView"));
    if (!show) {
        if (hasApi)
            ApplyArrangement(platform::IsTouchPhone() ? TitleBarArrangement::Compact : TitleBarArrangement::Reduced);
        co_return;
    }
    const QString mode = m_viewModel->CurrentUIMode();
    if (mode == kWideState) {
        if (m_viewModel->ShowSearchPrompt())
            co_return;
        // In the wide mode the room for the row is made before the wait, so the content does not
        // jump when the row appears. The narrow branch sets its margin only together with the row.
        m_splitViewTopMargin = 32;
        emit TitleBarChanged();
        co_await platform::Delay(400ms);
        // The prompt may have opened during the wait.
        if (!self || !ShowsPage(kPostListView) || m_viewModel->ShowSearchPrompt())
            co_return;
        TakeOverTitleBar();
        ApplyArrangement(TitleBarArrangement::Full);
    } else if (mode == kNarrowState) {
        if (m_viewModel->ShowSearchPrompt())
            co_return;
        // Without the window API, or on a touch phone, there is no title row to take over, so the
        // compact form applies at once.
        if (!hasApi || platform::IsTouchPhone()) {
            ApplyArrangement(TitleBarArrangement::Compact);
            co_return;
        }
        co_await platform::Delay(400ms);
        // self is tested first, because ShowsPage reads members of a page that may have been
        // destroyed during the wait.
        if (!self || !ShowsPage(kPostListView) || m_viewModel->ShowSearchPrompt())
            co_return;
        m_splitViewTopMargin = 32;
        TakeOverTitleBar();
        ApplyArrangement(TitleBarArrangement::Full);
    }
}

void MainPage::MainPageViewModel_HideCustomTitleBar(const QString &sender)
{
    if (sender == QLatin1String("Hide")) {
        Detach(ShowHideCustomTitleBar(false));
        return;
    }
    // Any sender but "Hide" means show. The 200 ms here come on top of the 400 ms inside
    // ShowHideCustomTitleBar, so the full row appears about 600 ms after the event. The page is
    // passed as a guarded parameter, which the coroutine keeps in its frame.
    Detach([](QPointer<MainPage> self) -> QCoro::Task<> {
        co_await platform::Delay(200ms);
        if (!self)
            co_return;
        // Detached and not awaited, so the back button is hidden now and not after the inner wait.
        Detach(self->ShowHideCustomTitleBar(true));
        platform::SystemNavigationManager::Instance().SetAppViewBackButtonVisible(false);
    }(this));
}

// --- back ---

void MainPage::NavigationService_BackRequested(platform::BackRequestedEventArgs *args)
{
    // One action a press, the first of: the search prompt, the overlay, the search results' way
    // back to the side list, the frame's back step.
    if (m_viewModel->ShowSearchPrompt()) {
        m_viewModel->SetShowSearchPrompt(false);
        platform::SystemNavigationManager::Instance().SetAppViewBackButtonVisible(false);
        args->Handled = true;
        return;
    }
    const TappedLink *overlay = m_viewModel->TappedLink().get();
    if (overlay && overlay->IsPanelOpen()) {
        // The return below matters: with an overlay open the search results rule must not run, so
        // the press goes to the service alone, which also decides whether it counts as handled.
        if (m_navigation)
            m_navigation->NavigationService_BackRequested(args);
        return;
    }
    const auto list = m_viewModel->SubRedditList();
    // Selecting the first entry is enough: the selection's change signal, connected in the
    // constructor, loads it. With an empty list the press falls through to the frame's back step.
    if (m_viewModel->HeaderText() == QLatin1String("Search Results") && ShowsPage(kPostListView) && list && !list->IsEmpty()) {
        m_viewModel->SetSelectedSubReddit(list->At(0));
        args->Handled = true;
        return;
    }
    if (m_navigation)
        m_navigation->NavigationService_BackRequested(args);
}

void MainPage::btnBack_Tapped()
{
    // The software button closes the search prompt first as well, and otherwise leaves the rest to
    // the navigation service.
    if (m_viewModel->ShowSearchPrompt()) {
        m_viewModel->SetShowSearchPrompt(false);
        return;
    }
    if (m_navigation)
        Detach(m_navigation->GoBackSoftwareButton());
}

// --- side menu ---

bool MainPage::FindPane()
{
    // Keeps the pane and its translate for the drag handlers, which do nothing until both are
    // found. It can be called again after a failure.
    if (!m_splitView)
        return false;
    m_paneRoot = GetChildren::ByName<QQuickItem>(m_splitView, QStringLiteral("PaneRoot"));
    if (!m_paneRoot)
        return false;
    // Its markup shows it whenever it is moved into sight.
    m_paneRootVisual = platform::SplitView::OffsetOf(m_paneRoot);
    return m_paneRootVisual;
}

qreal MainPage::PaneOffset() const
{
    // Before the pane is found it counts as closed, one pane width to the left.
    return m_paneRootVisual ? m_paneRootVisual->property("x").toReal() : -PaneWidth;
}

void MainPage::SetPaneOffset(qreal x)
{
    if (!m_paneRootVisual)
        return;
    // A snap still running would write its own x on the next tick and pull the pane away from the
    // finger.
    if (m_offsetOutAnimation)
        m_offsetOutAnimation->stop();
    m_paneRootVisual->setProperty("x", x);
}

void MainPage::SnapPaneBack(qreal to)
{
    if (!m_paneRootVisual)
        return;
    if (m_offsetOutAnimation)
        m_offsetOutAnimation->stop();
    // No start value is given, so the slide begins at the x where the drag left the pane.
    auto *animation = new QPropertyAnimation(m_paneRootVisual, "x", this);
    animation->setEndValue(to);
    animation->setDuration(int(platform::Scaled(250ms).count()));
    m_offsetOutAnimation = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void MainPage::swipeRectangle_ManipulationStarted()
{
    // The offset is reset only when the pane is first found; later swipes start from where it
    // stands.
    if (!m_paneRoot && !m_viewModel->IsMenuOpen() && FindPane())
        SetPaneOffset(-PaneWidth);
}

void MainPage::swipeRectangle_ManipulationDelta(qreal x)
{
    if (!(ShowsPage(kPostListView) || ShowsPage(kFlipviewMainView)) || m_viewModel->IsMenuOpen())
        return;
    // x is the distance dragged. With a PaneWidth of 320, a drag of 100 gives 100 - 319 = -219,
    // and 319 gives 0, fully open. At 320 the result is 1 and is ignored, so the pane stops at its
    // open place however far the finger goes.
    const qreal d = x - (PaneWidth - 1);
    if (x > 0 && m_paneRootVisual && d < 1)
        SetPaneOffset(d);
}

void MainPage::swipeRectangle_ManipulationCompleted(qreal x)
{
    if (!(ShowsPage(kPostListView) || ShowsPage(kFlipviewMainView)) || m_viewModel->IsMenuOpen())
        return;
    // More than 40 opens the menu, exactly 40 does not. A shorter swipe slides the pane back out,
    // because the menu was never open and its own closing would not move it.
    if (x > 40) {
        m_viewModel->SetIsMenuOpen(true);
    } else {
        m_viewModel->SetIsMenuOpen(false);
        SnapPaneBack(-PaneWidth);
    }
}

void MainPage::rectToCloseMenu_ManipulationStarted()
{
    if (!m_paneRoot && m_viewModel->IsMenuOpen())
        FindPane();
}

void MainPage::rectToCloseMenu_ManipulationDelta(qreal x)
{
    // The open pane rests at 0, so the leftward distance is its offset directly: a drag of -50
    // puts it at -50.
    if (m_viewModel->IsMenuOpen() && x < 0 && m_paneRootVisual)
        SetPaneOffset(x);
}

void MainPage::rectToCloseMenu_ManipulationCompleted(qreal x)
{
    if (!m_viewModel->IsMenuOpen())
        return;
    if (x >= 40)
        SnapPaneBack(0);
    else
        m_viewModel->SetIsMenuOpen(false);
}

void MainPage::panelMenuPaneRoot_Tapped(QQuickItem *source)
{
    // Taps on entries inside the panel arrive with another source; only a tap on the bare panel
    // closes the menu.
    if (source && source->objectName() == QLatin1String("panelMenuPaneRoot") && m_viewModel->IsMenuOpen())
        m_viewModel->SetIsMenuOpen(false);
}

void MainPage::panelMenuPaneRoot_TappedAt(QQuickItem *panel, QPointF point)
{
    panelMenuPaneRoot_Tapped(platform::TappedEventArgs::At(panel, point).OriginalSource);
}

// Turns the plain object that markup hands over into the list's own shared pointer, compared by
// address. An object that is not in the list gives null, and the pointer kept by the callers holds
// the entry alive even if the list drops it.
std::shared_ptr<SubRedditInfo> MainPage::Listed(const std::shared_ptr<SubRedditInfoCollection> &list, QObject *entry) const
{
    if (!list || !entry)
        return nullptr;
    for (const auto &listed : *list)
        if (listed.get() == entry)
            return listed;
    return nullptr;
}

void MainPage::lstSubReddits_Tapped(QQuickItem *cell, QQuickItem *source)
{
    Detach(SubRedditListTapped(platform::TappedEventArgs::Of(source, cell)));
}

QCoro::Task<> MainPage::SubRedditListTapped(platform::TappedEventArgs args)
{
    // The arguments live in this frame for as long as the command runs.
    co_await m_viewModel->ReSortSubRedditListCommand()->ExecuteAsync(QVariant::fromValue(&args));
}

bool MainPage::lstSubReddits_RightTapped(QObject *entry)
{
    const auto sub = Listed(m_viewModel->SubRedditList(), entry);
    // Multis have no options here. On false the entry remembered from an earlier right tap stays,
    // so the flyout should open only on true.
    if (!sub || sub->IsMulti())
        return false;
    m_rightTappedSub = sub;
    return true;
}

bool MainPage::lstPins_RightTapped(QObject *entry)
{
    const auto pin = Listed(m_viewModel->PinnedSubRedditList(), entry);
    if (!pin || pin->IsMulti())
        return false;
    m_rightTappedPin = pin;
    return true;
}

void MainPage::LoadByName(const QString &name)
{
    m_viewModel->SetSearchedSubName(name);
    m_viewModel->LoadSearchedSub()->Execute(QStringLiteral("hot"));
    m_viewModel->SetSearchedSubName(QStringLiteral(""));
}

void MainPage::lstPins_Tapped(QObject *entry)
{
    const auto *pin = qobject_cast<SubRedditInfo *>(entry);
    if (!pin)
        return;
    LoadByName(pin->Name());
    // Takes the selection off the pins, as the tap is a command and not a lasting choice.
    if (m_lstPins)
        m_lstPins->setProperty("currentIndex", -1);
}

void MainPage::btnLoadHomeSub_Tapped()
{
    if (const auto home = m_viewModel->MyHomePageSub())
        LoadByName(home->Name());
}

// Searches for the text, or for the suggestion if one was chosen: "li" with r/linux picked
// searches for "linux". The trimmed form goes to the search, while the query is returned with its
// spaces for the box to show. An empty text starts nothing.
QString MainPage::txtAutoSuggestBox_QuerySubmitted(const QString &text, QObject *chosen)
{
    if (text.isEmpty())
        return text;
    QString query = text;
    if (const auto *suggestion = qobject_cast<SubRedditInfo *>(chosen))
        query = suggestion->Name();
    // Only the space character is trimmed.
    qsizetype first = 0, last = query.size();
    while (first < last && query.at(first) == u' ')
        ++first;
    while (last > first && query.at(last - 1) == u' ')
        --last;
    m_viewModel->SetSearchedSubName(query.mid(first, last - first));
    if (const auto suggestions = m_viewModel->SearchSuggestions())
        suggestions->Clear();
    m_viewModel->LoadSearchedSub()->Execute(QStringLiteral("hot"));
    m_viewModel->SetSearchedSubName(QStringLiteral(""));
    return query;
}

QCoro::Task<> MainPage::PinToTitleBar()
{
    // A copy of the shared pointer, so another right tap during the dialog cannot change the entry
    // this run works on.
    const auto sub = m_rightTappedSub;
    const auto pins = m_viewModel->PinnedSubRedditList();
    if (!sub || !pins)
        co_return;
    for (const auto &pin : *pins)
        if (pin->Name() == sub->Name()) {
            // The coroutine ends right after the dialog instead of going on with the loop, since
            // the pins may have changed during the wait.
            co_await App::ShowDialog(QStringLiteral("This sub is already pinned."));
            co_return;
        }
    pins->Add(sub);
}

void MainPage::btnPinToTitleBar_Click()
{
    Detach(PinToTitleBar());
}

void MainPage::btnRemovePin_Click()
{
    const auto pins = m_viewModel->PinnedSubRedditList();
    if (!m_rightTappedPin || !pins)
        return;
    // Compares the pointers, not the names, and returns straight after the removal, which shifts
    // the indices. A pin that is already gone leaves the list as it is.
    for (qsizetype i = 0; i < pins->Count(); ++i)
        if (pins->At(i) == m_rightTappedPin) {
            pins->RemoveAt(i);
            return;
        }
}

QCoro::Task<> MainPage::AddFavorite()
{
    QPointer<MainPage> self(this);
    const auto sub = m_rightTappedSub;
    if (!sub)
        co_return;
    // The star is flipped before the list is sorted again, because the new order depends on it.
    // The focus signal follows only if the page has outlived the sorting.
    sub->setFavorite(!sub->Favorite());
    co_await m_viewModel->ResortSubRedditList2(sub);
    if (self)
        emit focusSubRedditList();
}

void MainPage::btnAddFavorite_Click()
{
    Detach(AddFavorite());
}

QCoro::Task<> MainPage::Unsubscribe()
{
    QPointer<MainPage> self(this);
    // Held in the frame, so the entry stays alive while it is being taken out of the list.
    const auto sub = m_rightTappedSub;
    if (!sub)
        co_return;
    co_await m_viewModel->UnsubscribeSubReddit(sub);
    if (self)
        emit focusSubRedditList();
}

void MainPage::btnUnsubscribe_Click()
{
    Detach(Unsubscribe());
}

QCoro::Task<> MainPage::GoToAccount()
{
    // The account entry's text doubles as the sign-in state: "Log In" opens the sign-in panel,
    // anything else is the user name whose profile is shown.
    const QString name = m_viewModel->UserAccountName();
    if (name == QLatin1String("Log In"))
        co_await m_viewModel->OpenCommand(ViewCommand::Kind::AccountLogin, {}, {});
    else
        m_viewModel->GoToProfilePage()->Execute(name);
}

void MainPage::btnAccount_Tapped()
{
    Detach(GoToAccount());
}

QCoro::Task<> MainPage::GoToMessaging()
{
    // An account name that is unset and one that is empty both count as signed out.
    if (!App::AccountName || App::AccountName->isEmpty()) {
        co_await App::ShowDialog(QStringLiteral("Messaging is only accessible if logged in."));
        co_return;
    }
    m_viewModel->GoToInboxCommand()->Execute();
}

void MainPage::btnMessaging_Tapped()
{
    Detach(GoToMessaging());
}

QCoro::Task<> MainPage::GoToSettings()
{
    QPointer<MainPage> self(this);
    // The menu is closed first and given 200 ms to slide away before the page changes.
    m_viewModel->SetIsMenuOpen(false);
    co_await platform::Delay(200ms);
    if (!self)
        co_return;
    // Hides the right grid behind the settings page. The handler of exitingSettingsPage, connected
    // in the constructor, sets the opacity back to 1.
    SetRightGridOpacity(0);
    m_viewModel->SetHeaderMode(Mode::Small);
    if (m_navigation)
        co_await m_navigation->NavigateTo(QStringLiteral("SettingsView"), {});
}

void MainPage::btnGoToSettings_Tapped()
{
    Detach(GoToSettings());
}

void MainPage::RefreshShortcut()
{
    if (ShowsPage(kPostListView))
        m_viewModel->RefreshAndPostSortCommand()->Execute(m_viewModel->CurrentSortMode());
}

void MainPage::NewPostShortcut()
{
    // The page in the frame is QML, so its function is called by name; the check above makes sure
    // it is the post list, which is expected to have it.
    if (ShowsPage(kPostListView) && m_navFrame && m_navFrame->Content())
        QMetaObject::invokeMethod(m_navFrame->Content(), "openNewPostMenu");
}

void MainPage::MarkdownTextBlock_OnMarkdownLinkTapped(const QString &link)
{
    // The side bar closes before the link opens, so it does not lie over the target.
    m_viewModel->SetIsSideBarOpen(false);
    Detach(m_viewModel->OpenTappedLink(link, false));
}

void MainPage::btnSubscribe_Click()
{
    m_viewModel->SetSubscriptionCommand()->Execute();
}

void MainPage::btnMulti_Tapped()
{
    m_viewModel->LoadMultiRedditsCommand()->Execute();
}

void MainPage::SetSideBarText(QQuickItem *text)
{
    // Setting the same item again must not add a second handler, or one tapped link would be
    // opened twice. For a new item the old one's handler is removed first; an item that is not a
    // MarkdownTextBlock is stored without a handler.
    if (m_sideBarText == text)
        return;
    if (auto *old = qobject_cast<Markdown::MarkdownTextBlock *>(m_sideBarText.data()))
        old->remove_OnMarkdownLinkTapped(this, &MainPage::SideBarText_OnMarkdownLinkTapped);
    m_sideBarText = text;
    if (auto *block = qobject_cast<Markdown::MarkdownTextBlock *>(text))
        block->add_OnMarkdownLinkTapped(this, &MainPage::SideBarText_OnMarkdownLinkTapped);
    emit sideBarTextChanged();
}

void MainPage::SideBarText_OnMarkdownLinkTapped(QObject *, const Markdown::OnMarkdownLinkTappedArgs &args)
{
    MarkdownTextBlock_OnMarkdownLinkTapped(args.Link);
}

QObject *MainPage::SideBarAbout() const
{
    const auto sideBar = m_viewModel->CurrentSubSideBar();
    QObject *about = sideBar ? sideBar->data.get() : nullptr;
    // The object belongs to the side bar data held by the view model. The mark keeps the QML
    // engine from collecting it; without a side bar the result is null.
    if (about)
        QQmlEngine::setObjectOwnership(about, QQmlEngine::CppOwnership);
    return about;
}
