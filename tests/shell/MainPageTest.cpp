// The main page's markup and code-behind, offscreen over the fake service with a scaled clock.
#include "CustomControls/HeaderControls.h"
#include "CustomControls/SearchBarHeader.h"
#include "MainPage.h"
#include "Views/FullscreenContentPanels/BaseFullScreenPanel.h"
#include "ViewModelFixture.h"
#include "Views/Placeholders/PlaceholderPages.h"
#include "core/app/Navigation.h"
#include "core/viewmodel/ViewEvents.h"
#include "core/storage/ListFiles.h"
#include "platform/Delay.h"
#include "platform/Frame.h"
#include "platform/Paths.h"
#include "platform/SplitView.h"
#include "platform/SystemInfo.h"
#include "platform/SystemNavigation.h"
#include "platform/TappedEventArgs.h"

#include <QDir>
#include <QElapsedTimer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <sys/inotify.h>
#include <unistd.h>

Q_IMPORT_QML_PLUGIN(Brindlecap_PlatformPlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_ViewModelPlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_Views_PlaceholdersPlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_CustomControlsPlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_BehaviorsPlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_MarkdownPlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_ConvertersPlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_ViewsPlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_Views_FullscreenContentPanelsPlugin)

using testsupport::WaitUntil;
using namespace std::chrono_literals;

namespace {
// Records the searches it is asked for, and each side-list tap as the re-sort sees it (the tapped
// element, the entry and whether it is a favourite by then) before re-sorting for real.
class ShellViewModel : public RecordingViewModel
{
public:
    using RecordingViewModel::RecordingViewModel;
    QStringList searches;
    QStringList resorts;
    QCoro::Task<> StartSearch(QString type, QString value, QString sort, QString time) override
    {
        searches << QStringList{type, value, sort, time}.join(u'|');
        co_return;
    }
    QCoro::Task<> ReSortSubRedditList(QVariant tap) override
    {
        const auto *args = tap.value<platform::TappedEventArgs *>();
        const auto *entry = args ? qobject_cast<SubRedditInfo *>(args->Entry.value<QObject *>()) : nullptr;
        resorts << QStringLiteral("%1:%2:%3").arg(args ? args->OriginalSourceName : QStringLiteral("-"),
                                                  entry ? entry->Name() : QStringLiteral("-"),
                                                  entry && entry->Favorite() ? QStringLiteral("favourite") : QStringLiteral("plain"));
        co_await MainPageViewModel::ReSortSubRedditList(tap);
    }
};

// Counts the rewrites of the list files: each one is a rename into place in the local folder.
class FileRewrites
{
public:
    FileRewrites()
    {
        QDir().mkpath(platform::LocalFolder());
        m_fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        inotify_add_watch(m_fd, QFile::encodeName(platform::LocalFolder()).constData(), IN_MOVED_TO);
    }
    ~FileRewrites() { ::close(m_fd); }
    // The rewrites of each file since the last call.
    QHash<QString, int> Take()
    {
        QTest::qWait(20);
        QHash<QString, int> counts;
        alignas(inotify_event) char buffer[4096];
        for (ssize_t n; (n = ::read(m_fd, buffer, sizeof buffer)) > 0;)
            for (char *at = buffer; at < buffer + n;) {
                const auto *event = reinterpret_cast<const inotify_event *>(at);
                if (event->len)
                    ++counts[QFile::decodeName(event->name)];
                at += sizeof(inotify_event) + event->len;
            }
        return counts;
    }

private:
    int m_fd = -1;
};

class MainPageTest : public ViewModelTest
{
protected:
    void SetUp() override
    {
        ViewModelTest::SetUp();
        // The real subreddit entries; the stand-in pages win over the module's real pages.
        platform::Frame::RegisterPageModule(QStringLiteral("Brindlecap.Views"));
        RegisterPlaceholderPages();
        // The real overlay frame, as the app has it.
        ASSERT_TRUE(platform::Frame::RegisterPageModule(QStringLiteral("Brindlecap.Views.FullscreenContentPanels")));
        MainPage::SetViewModelFactoryForTests([this](QObject *parent) {
            auto *model = new ShellViewModel(parent);
            recording = model;
            return model;
        });
        // One engine for the suite: its picture loader outlives every window.
        if (!engine) {
            engine = std::make_unique<QQmlEngine>();
            engine->addImportPath(QStringLiteral("qrc:/"));
        }
    }
    static void TearDownTestSuite()
    {
        engine.reset();
        ViewModelTest::TearDownTestSuite();
    }
    void TearDown() override
    {
        testsupport::WaitUntilQuiet([&] { return service->Requests().size(); });
        testsupport::CloseOpenDialogs();
        DestroyPage();
        MainPage::SetViewModelFactoryForTests({});
        platform::SetDeviceFamily(QStringLiteral("Windows.Desktop"));
        platform::SetUserInteractionMode(QStringLiteral("Mouse"));
        platform::SetTypePresent(QStringLiteral("Windows.UI.ViewManagement.ApplicationView"), true);
        ViewModelTest::TearDown();
    }
    void DestroyPage()
    {
        // The page's items release their textures with the window's scene graph.
        if (window)
            window->releaseResources();
        if (page)
            page->setParentItem(nullptr);
        delete page;
        page = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The page in a window of that width, loaded, its start-up done, the post list shown.
    void CreatePage(int width = 800)
    {
        window = std::make_unique<QQuickWindow>();
        window->resize(width, 700);
        QQmlComponent component(engine.get(), QUrl(QStringLiteral("qrc:/Brindlecap/Shell/MainPage.qml")));
        page = qobject_cast<MainPage *>(component.beginCreate(engine->rootContext()));
        ASSERT_NE(page, nullptr) << component.errorString().toStdString();
        page->setParentItem(window->contentItem());
        page->setSize(window->size());
        component.completeCreate();
        QObject::connect(window.get(), &QQuickWindow::widthChanged, page, [this] { page->setWidth(window->width()); });
        window->show();
        model = recording;
        ASSERT_TRUE(WaitUntil([&] { return model->StartUpFinished() && ShownPage() == "PostListView"; }));
        ASSERT_TRUE(WaitUntil([&] { return !model->CurrentUIMode().isEmpty(); })) << "the page loaded";
    }
    QString ShownPage() const { return page->NavService() ? page->NavService()->CurrentPageType() : QString(); }
    QQuickItem *Item(const char *name, QQuickItem *root = nullptr) const
    {
        QList<QQuickItem *> queue{root ? root : page};
        while (!queue.isEmpty()) {
            QQuickItem *item = queue.takeFirst();
            if (item->objectName() == QLatin1String(name))
                return item;
            queue << item->childItems();
        }
        return nullptr;
    }
    void ShowPage(const QString &type)
    {
        page->NavFrame()->Navigate(type);
        ASSERT_EQ(ShownPage(), type);
    }
    void Resize(int width)
    {
        window->resize(width, 700);
        QCoreApplication::processEvents();
    }
    bool Back() { return platform::SystemNavigationManager::Instance().RequestBack(); }
    std::shared_ptr<SubRedditInfo> Listed(const QString &name) const
    {
        for (const auto &entry : *model->SubRedditList())
            if (entry->Name() == name)
                return entry;
        return nullptr;
    }

    static QStringList Names(const SubRedditInfoCollection *list)
    {
        QStringList names;
        for (const auto &entry : *list)
            names << entry->Name();
        return names;
    }
    void Click(QQuickItem *item, QPointF at = {-1, -1})
    {
        ASSERT_NE(item, nullptr);
        const QPointF local = at.x() < 0 ? QPointF(item->width() / 2, item->height() / 2) : at;
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, item->mapToScene(local).toPoint());
    }

    static inline std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickWindow> window;
    MainPage *page = nullptr;
    ShellViewModel *recording = nullptr;
    ShellViewModel *model = nullptr;
    DialogAnswerer dialogs;
    // The fixture's subreddit icons point at a loopback port nothing listens on.
    testsupport::QmlWarningsExpected unreachableIcons{QRegularExpression(QStringLiteral("QQuickImage.*: Connection refused"))};
};
} // namespace

TEST_F(MainPageTest, ActivationLinks)
{
    CreatePage();
    struct Case {
        const char *link;
        const char *loads; // the subreddit LoadPosts is asked for; "" for nothing; "open" for OpenTappedLink
    };
    const Case cases[] = {
        {"https://www.reddit.com/r/pics/", "pics"},
        {"https://www.reddit.com/r/pics/top/?t=week", "pics"},
        {"https://www.reddit.com/r/pics#top", "pics"},
        {"https://www.reddit.com/R/pics/", ""},
        {"https://www.reddit.com/r/../x", ""},
        {"https://www.reddit.com/r/a", ""},
        {"https://www.reddit.com/u/someone", ""},
        {"https://www.reddit.com/r/pics/COMMENTS/abc/title/", "open"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.link);
        model->calls.clear();
        testsupport::Run(page->ParseAndLoadNavigationUrlAsync(QString::fromLatin1(c.link)));
        const QString loads = QString::fromLatin1(c.loads);
        if (loads == "open") {
            EXPECT_EQ(model->calls, QStringList{QStringLiteral("OpenTappedLink(%1,view)").arg(c.link)});
        } else if (loads.isEmpty()) {
            EXPECT_TRUE(model->calls.isEmpty()) << model->calls.join(", ").toStdString();
        } else {
            EXPECT_TRUE(WaitUntil([&] { return model->calls.contains("LoadPosts:" + loads); })) << model->calls.join(", ").toStdString();
            EXPECT_EQ(model->CurrentSortMode(), "hot");
        }
        EXPECT_EQ(model->SearchedSubName(), "");
    }
}

TEST_F(MainPageTest, AViewModelMadeAheadIsThePagesAndLoadsWhatItSelectedMeanwhile)
{
    QObject owner;
    MainPage::PrepareViewModel(&owner);
    QPointer<ShellViewModel> ahead = recording;
    ASSERT_NE(ahead, nullptr);
    ahead->serviceList = {QStringLiteral("frontpage"), QStringLiteral("pics")};
    // Its start-up runs with no page: the home subreddit is selected, and nothing loads it yet.
    ASSERT_TRUE(WaitUntil([&] { return ahead->StartUpFinished(); }));
    ASSERT_NE(ahead->SelectedSubReddit(), nullptr);
    const auto loads = [&] { return ahead->calls.filter(QRegularExpression(QStringLiteral("^LoadPosts:"))); };
    EXPECT_TRUE(loads().isEmpty()) << ahead->calls.join(", ").toStdString();

    // The page takes it over and loads the selection, once.
    CreatePage();
    EXPECT_EQ(page->DataContext(), ahead.data());
    EXPECT_EQ(ahead->parent(), page);
    ASSERT_TRUE(WaitUntil([&] { return !loads().isEmpty(); }));
    testsupport::WaitUntilQuiet([&] { return service->Requests().size(); });
    EXPECT_EQ(loads(), QStringList{QStringLiteral("LoadPosts:") + ahead->SelectedSubReddit()->Name()});

    // The next page makes its own.
    DestroyPage();
    EXPECT_TRUE(ahead.isNull());
    CreatePage();
    EXPECT_NE(page->DataContext(), nullptr);
}

TEST_F(MainPageTest, ASubredditLinkWaitsForTheLoadingSubreddit)
{
    CreatePage();
    model->SetIsSubLoading(true);
    model->calls.clear();
    page->ParseAndLoadNavigationUrl(QStringLiteral("https://www.reddit.com/r/linux"));
    QTest::qWait(50);
    EXPECT_FALSE(model->calls.contains("LoadPosts:linux"));
    model->SetIsSubLoading(false);
    EXPECT_TRUE(WaitUntil([&] { return model->calls.contains("LoadPosts:linux"); }));
}

// Each back press does one thing, the first that applies, whichever way it comes.
TEST_F(MainPageTest, BackChain)
{
    CreatePage();
    ASSERT_TRUE(WaitUntil([&] { return !model->IsSubLoading(); }));
    model->SetSubRedditList(RecordingViewModel::List({"frontpage", "linux"}));

    // The prompt closes first, and only it.
    ShowPage("ProfileView");
    model->SetShowSearchPrompt(true);
    model->TappedLink()->setIsPanelOpen(true);
    model->TappedLink()->setUrl(QStringLiteral("https://i.example/a.png"));
    EXPECT_TRUE(Back());
    EXPECT_FALSE(model->ShowSearchPrompt());
    EXPECT_TRUE(model->TappedLink()->IsPanelOpen());
    EXPECT_EQ(ShownPage(), "ProfileView");

    // Then the overlay, not the frame.
    EXPECT_TRUE(Back());
    EXPECT_FALSE(model->TappedLink()->IsPanelOpen());
    EXPECT_EQ(ShownPage(), "ProfileView");

    // Then the frame.
    EXPECT_TRUE(Back());
    EXPECT_TRUE(WaitUntil([&] { return ShownPage() == "PostListView"; }));

    // "Search Results" over the post list picks the first subreddit; the frame stays.
    ShowPage("ProfileView");
    page->NavFrame()->GoBack();
    ASSERT_TRUE(page->NavFrame()->CanGoBack() == false);
    model->SetHeaderText(QStringLiteral("Search Results"));
    EXPECT_TRUE(Back());
    EXPECT_EQ(model->SelectedSubReddit(), model->SubRedditList()->At(0));

    // With an empty list and nowhere to go back to the press is left unhandled.
    model->SetSubRedditList(std::make_shared<SubRedditInfoCollection>());
    model->SetHeaderText(QStringLiteral("Search Results"));
    EXPECT_FALSE(Back());

    // The on-screen button closes the prompt and does not navigate.
    ShowPage("ProfileView");
    model->SetShowSearchPrompt(true);
    page->btnBack_Tapped();
    EXPECT_FALSE(model->ShowSearchPrompt());
    QTest::qWait(50);
    EXPECT_EQ(ShownPage(), "ProfileView");
    page->btnBack_Tapped();
    EXPECT_TRUE(WaitUntil([&] { return ShownPage() == "PostListView"; }));
}

TEST_F(MainPageTest, WideAndNarrowLayouts)
{
    CreatePage(1200);
    EXPECT_EQ(model->CurrentUIMode(), "WideState");
    QQuickItem *first = page->FlipView();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->objectName(), "FlipviewMainUserControl");

    // Narrowing ends comment viewing and drops the flip view.
    auto post = std::make_shared<SubRedditPost>();
    post->setViewingComments(true);
    model->SetSelectedPost(post);
    Resize(800);
    EXPECT_EQ(model->CurrentUIMode(), "NarrowState");
    EXPECT_FALSE(post->ViewingComments());
    EXPECT_EQ(page->FlipView(), nullptr);

    // Widening over the full-page flip view goes back and shows a new flip view beside the list.
    ShowPage("FlipviewMainView");
    model->SetHeaderMode(Mode::Hidden);
    Resize(1200);
    EXPECT_EQ(model->HeaderMode(), Mode::Default);
    ASSERT_NE(page->FlipView(), nullptr);
    EXPECT_EQ(Item("rightGrid")->childItems().size(), 1);
    EXPECT_TRUE(WaitUntil([&] { return ShownPage() == "PostListView"; }));

    // Over a profile post: back, and the single-post panel with the viewer the mode picks; a
    // second show keeps it; the header mode stays.
    Resize(800);
    model->AppSettings()->SetCommentViewingMode(QStringLiteral("Swipe to view"));
    ShowPage("ProfileSinglePostView");
    model->SetHeaderMode(Mode::Hidden);
    Resize(1200);
    EXPECT_EQ(model->HeaderMode(), Mode::Hidden);
    EXPECT_TRUE(page->SinglePostPanelVisible());
    QQuickItem *viewer = page->SinglePostViewer();
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->objectName(), "SinglePostViewSwipeComments");
    emit ProfileViewEvents::Instance().ShowSinglePostFullScreenEvent();
    EXPECT_EQ(page->SinglePostViewer(), viewer);
    emit MessagingViewEvents::Instance().HideSinglePostFullScreenEvent();
    EXPECT_FALSE(page->SinglePostPanelVisible());
    EXPECT_EQ(page->SinglePostViewer(), nullptr);

    // A show request in the narrow layout does nothing.
    Resize(800);
    emit ProfileViewEvents::Instance().ShowSinglePostFullScreenEvent();
    EXPECT_FALSE(page->SinglePostPanelVisible());
}

TEST_F(MainPageTest, ATouchPhoneStaysNarrow)
{
    platform::SetDeviceFamily(QStringLiteral("Windows.Mobile"));
    platform::SetUserInteractionMode(QStringLiteral("Touch"));
    CreatePage(1200);
    EXPECT_EQ(model->CurrentUIMode(), "NarrowState");
    EXPECT_FALSE(page->WideStateHasSetters());
    Resize(800);
    Resize(1300);
    EXPECT_EQ(model->CurrentUIMode(), "NarrowState");
    EXPECT_EQ(page->FlipView(), nullptr);
    EXPECT_FALSE(Item("rightGrid")->isVisible());
    // Every title-row request gives the compact row at once.
    EXPECT_EQ(page->SplitViewTopMargin(), 0);
    EXPECT_FALSE(page->GridTitleBarVisible());
}

TEST_F(MainPageTest, TitleRow)
{
    CreatePage(1200);
    ASSERT_TRUE(WaitUntil([&] { return page->PinsVisible(); })) << "full over the post list";
    EXPECT_EQ(page->TitleBarColumn(), 1);
    EXPECT_TRUE(page->TitleBarTakenOver());

    // Another page: reduced at once.
    ShowPage("SettingsView");
    EXPECT_FALSE(page->PinsVisible());
    EXPECT_EQ(page->TitleBarColumn(), 0);
    EXPECT_EQ(page->TitleBarColumnSpan(), 2);
    EXPECT_EQ(page->SplitViewTopMargin(), 32);
    // Back on the list: full only after the wait, and only if the list is still shown.
    page->NavFrame()->GoBack();
    EXPECT_FALSE(page->PinsVisible());
    EXPECT_TRUE(WaitUntil([&] { return page->PinsVisible(); }));
    page->NavFrame()->Navigate(QStringLiteral("PostListView"));
    page->NavFrame()->Navigate(QStringLiteral("ProfileView"));
    QTest::qWait(int(platform::Scaled(1000ms).count()) + 20);
    EXPECT_FALSE(page->PinsVisible()) << "a show that waited re-checks the page";
    page->NavFrame()->GoBack();
    ASSERT_TRUE(WaitUntil([&] { return page->PinsVisible(); }));

    // The prompt hides the pins; a show while it is open does nothing; closing shows them after
    // 200 + 400 ms.
    model->SetShowSearchPrompt(true);
    EXPECT_FALSE(page->PinsVisible());
    Resize(800);
    Resize(1200);
    QTest::qWait(int(platform::Scaled(1000ms).count()) + 20);
    EXPECT_FALSE(page->PinsVisible());
    model->SetShowSearchPrompt(false);
    EXPECT_FALSE(page->PinsVisible());
    EXPECT_TRUE(WaitUntil([&] { return page->PinsVisible(); }));

    // Without the application view the narrow row is compact.
    platform::SetTypePresent(QStringLiteral("Windows.UI.ViewManagement.ApplicationView"), false);
    Resize(800);
    EXPECT_EQ(page->SplitViewTopMargin(), 0);
    EXPECT_FALSE(page->GridTitleBarVisible());
}

TEST_F(MainPageTest, EdgeSwipeAndDragToClose)
{
    CreatePage();
    EXPECT_EQ(page->PaneOffset(), -320) << "primed at load";
    struct Swipe {
        std::vector<qreal> deltas;
        qreal release;
        qreal offsetBeforeRelease;
        bool opens;
    };
    const Swipe swipes[] = {
        {{20, 40}, 40, -279, false},
        {{41}, 41, -278, true},
        {{100}, 100, -219, true},
        {{300, 320, 400}, 400, -19, true},
    };
    for (const Swipe &s : swipes) {
        SCOPED_TRACE(s.release);
        model->SetIsMenuOpen(false);
        page->swipeRectangle_ManipulationStarted();
        for (qreal x : s.deltas)
            page->swipeRectangle_ManipulationDelta(x);
        EXPECT_EQ(page->PaneOffset(), s.offsetBeforeRelease);
        page->swipeRectangle_ManipulationCompleted(s.release);
        EXPECT_EQ(model->IsMenuOpen(), s.opens);
        if (!s.opens)
            EXPECT_TRUE(WaitUntil([&] { return page->PaneOffset() == -320; })) << "snaps back";
    }

    // Drags on the menu buttons: left or under 40 to the right closes; 40 and more snaps back open.
    const std::pair<qreal, bool> drags[] = {{-10, false}, {30, false}, {50, true}};
    for (const auto &[x, staysOpen] : drags) {
        SCOPED_TRACE(x);
        model->SetIsMenuOpen(true);
        page->rectToCloseMenu_ManipulationStarted();
        page->rectToCloseMenu_ManipulationDelta(x);
        if (x < 0)
            EXPECT_EQ(page->PaneOffset(), x);
        page->rectToCloseMenu_ManipulationCompleted(x);
        EXPECT_EQ(model->IsMenuOpen(), staysOpen);
        if (staysOpen)
            EXPECT_TRUE(WaitUntil([&] { return page->PaneOffset() == 0; }));
    }

    // Over any other page the swipe does nothing.
    model->SetIsMenuOpen(false);
    ShowPage("SettingsView");
    const qreal before = page->PaneOffset();
    page->swipeRectangle_ManipulationDelta(100);
    page->swipeRectangle_ManipulationCompleted(100);
    EXPECT_FALSE(model->IsMenuOpen());
    EXPECT_EQ(page->PaneOffset(), before);
}

TEST_F(MainPageTest, MenuTapsAndFlyouts)
{
    CreatePage(1200);
    ASSERT_TRUE(WaitUntil([&] { return !model->IsSubLoading(); }));
    auto list = RecordingViewModel::List({"frontpage", "pics", "Pics"});
    auto multi = RecordingViewModel::Entry("multi1", "/user/demo_user/m/multi1");
    multi->setIsMulti(true);
    list->Add(multi);
    model->SetSubRedditList(list);
    model->SetPinnedSubRedditList(std::make_shared<SubRedditInfoCollection>());
    const auto pics = list->At(1);
    FileRewrites rewrites;
    const QString pinFile = SaveLoadFavSubs::PinnedFile;
    const QString favouriteFile = SaveLoadFavSubs::FavoritesFile;

    // A tap on a part of the panel keeps the menu; one on its background closes it.
    model->SetIsMenuOpen(true);
    QQuickItem *panel = Item("panelMenuPaneRoot");
    page->panelMenuPaneRoot_Tapped(Item("btnAccount"));
    EXPECT_TRUE(model->IsMenuOpen());
    page->panelMenuPaneRoot_Tapped(panel);
    EXPECT_FALSE(model->IsMenuOpen());

    // Multireddits get no flyout and leave the remembered entry alone.
    EXPECT_TRUE(page->lstSubReddits_RightTapped(list->At(1).get()));
    EXPECT_FALSE(page->lstSubReddits_RightTapped(multi.get()));
    EXPECT_EQ(page->RightTappedSub(), list->At(1));

    // Pinning: by exact name; a second "pics" is refused, "Pics" is another name. Each change
    // rewrites the pin file once, a refusal not at all.
    rewrites.Take();
    testsupport::Run(page->PinToTitleBar());
    ASSERT_EQ(model->PinnedSubRedditList()->Count(), 1);
    EXPECT_EQ(rewrites.Take(), (QHash<QString, int>{{pinFile, 1}}));
    auto samePics = RecordingViewModel::Entry("pics");
    model->SubRedditList()->Add(samePics);
    page->lstSubReddits_RightTapped(samePics.get());
    testsupport::Run(page->PinToTitleBar());
    EXPECT_EQ(dialogs.Count(QStringLiteral("This sub is already pinned.")), 1);
    EXPECT_EQ(model->PinnedSubRedditList()->Count(), 1);
    EXPECT_TRUE(rewrites.Take().isEmpty());
    page->lstSubReddits_RightTapped(list->At(2).get());
    testsupport::Run(page->PinToTitleBar());
    EXPECT_EQ(model->PinnedSubRedditList()->Count(), 2);
    EXPECT_EQ(rewrites.Take(), (QHash<QString, int>{{pinFile, 1}}));
    EXPECT_EQ(Names(testsupport::Run(SaveLoadFavSubs::LoadPinnedSubs()).get()), (QStringList{"pics", "Pics"}));

    // A tapped pin loads by name and leaves nothing selected.
    model->calls.clear();
    Item("lstPins")->setProperty("currentIndex", 0);
    page->lstPins_Tapped(model->PinnedSubRedditList()->At(0).get());
    EXPECT_TRUE(WaitUntil([&] { return model->SelectedSubReddit() == pics; }));
    EXPECT_EQ(Item("lstPins")->property("currentIndex").toInt(), -1);
    EXPECT_EQ(model->SearchedSubName(), "");

    // Removing the remembered pin.
    ASSERT_TRUE(page->lstPins_RightTapped(model->PinnedSubRedditList()->At(1).get()));
    page->btnRemovePin_Click();
    ASSERT_EQ(model->PinnedSubRedditList()->Count(), 1);
    EXPECT_EQ(model->PinnedSubRedditList()->At(0)->Name(), "pics");
    EXPECT_EQ(rewrites.Take(), (QHash<QString, int>{{pinFile, 1}}));
    EXPECT_EQ(Names(testsupport::Run(SaveLoadFavSubs::LoadPinnedSubs()).get()), QStringList{"pics"});

    // The flyout's favourite switch: the favourites file once, and the pins untouched.
    page->lstSubReddits_RightTapped(pics.get());
    testsupport::Run(page->AddFavorite());
    EXPECT_TRUE(pics->Favorite());
    EXPECT_EQ(rewrites.Take(), (QHash<QString, int>{{favouriteFile, 1}}));
}

// The side list's rows are the real entry views: a star tap re-sorts once the entry's favourite
// has changed and stores the favourites once, without selecting; a tap beside it selects;
// multis have no star.
TEST_F(MainPageTest, SideListEntries)
{
    CreatePage(1200);
    ASSERT_TRUE(WaitUntil([&] { return !model->IsSubLoading(); }));
    // In the side list's order already, so a star moves only its own entry.
    auto list = RecordingViewModel::List({"alpha", "beta", "multi1", "pics"});
    list->At(2)->setIsMulti(true);
    model->SetSubRedditList(list);
    model->SetIsMenuOpen(true);
    ASSERT_TRUE(WaitUntil([&] { return page->PaneOffset() == 0; }));
    FileRewrites rewrites;

    QQuickItem *row = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (row = Item("sub_pics")) && row->isVisible(); }));
    QQuickItem *view = Item("SubRedditTitleView", row);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Item("tbName", view)->property("text").toString(), "pics");
    QQuickItem *multiRow = Item("sub_multi1");
    ASSERT_NE(multiRow, nullptr);
    EXPECT_FALSE(Item("favoriteBox", multiRow)->isVisible());

    // On, then off: each tap re-sorts after the box has set the entry, and writes the file once.
    const auto pics = Listed("pics");
    const std::pair<const char *, QStringList> taps[] = {
        {"favourite", {"pics", "alpha", "beta", "multi1"}},
        {"plain", {"alpha", "beta", "multi1", "pics"}},
    };
    for (const auto &[state, order] : taps) {
        SCOPED_TRACE(state);
        model->resorts.clear();
        rewrites.Take();
        row = Item("sub_pics");
        Click(Item("FavoriteFilled", row));
        ASSERT_TRUE(WaitUntil([&] { return !model->resorts.isEmpty(); }));
        EXPECT_EQ(model->resorts, QStringList{QStringLiteral("FavoriteFilled:pics:") + state});
        EXPECT_EQ(pics->Favorite(), QLatin1String(state) == "favourite");
        EXPECT_EQ(rewrites.Take(), (QHash<QString, int>{{SaveLoadFavSubs::FavoritesFile, 1}}));
        EXPECT_NE(model->SelectedSubReddit(), pics) << "the star does not select";
        EXPECT_EQ(Names(model->SubRedditList().get()), order);
    }

    // A tap on the name selects the entry, and neither re-sorts nor changes a file.
    model->resorts.clear();
    Click(Item("tbName", Item("sub_alpha")));
    EXPECT_TRUE(WaitUntil([&] { return model->SelectedSubReddit() == Listed("alpha"); }));
    EXPECT_TRUE(model->resorts.isEmpty());
    EXPECT_TRUE(rewrites.Take().isEmpty());
    // The selected row is marked, and stays marked when the list is filled again with new entries
    // for the same subreddits (as the start's second load does); no other row is.
    auto marked = [&] {
        QStringList names;
        for (const char *name : {"sub_alpha", "sub_beta", "sub_multi1", "sub_pics"})
            if (QQuickItem *item = Item(name); item && item->property("highlighted").toBool())
                names << QString::fromLatin1(name);
        return names;
    };
    EXPECT_TRUE(WaitUntil([&] { return marked() == QStringList{"sub_alpha"}; })) << marked().join(", ").toStdString();
    auto refilled = RecordingViewModel::List({"alpha", "beta", "multi1", "pics"});
    refilled->At(2)->setIsMulti(true);
    model->SetSubRedditList(refilled);
    EXPECT_TRUE(WaitUntil([&] { return marked() == QStringList{"sub_alpha"}; })) << marked().join(", ").toStdString();

    // The search box's suggestions are the search-result entries; a pick loads it by its name.
    // The pick closed the menu, which takes no input while it slides away: opened again first.
    model->SetIsMenuOpen(true);
    ASSERT_TRUE(WaitUntil([&] { return page->PaneOffset() == 0 && page->findChild<QQuickItem *>(QStringLiteral("PaneRoot"))->isEnabled(); }));
    QQuickItem *box = Item("txtAutoSuggestBox");
    window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    box->forceActiveFocus();
    QTest::keyClick(window.get(), Qt::Key_P);
    QTest::keyClick(window.get(), Qt::Key_I);
    QQuickItem *suggestion = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        suggestion = nullptr;
        for (QObject *popup : page->findChildren<QObject *>(QStringLiteral("suggestions")))
            if (auto *item = popup->property("contentItem").value<QQuickItem *>())
                suggestion = Item("suggestion_pics", item);
        return suggestion && suggestion->isVisible() && suggestion->height() > 0;
    }));
    EXPECT_EQ(Item("tbName", Item("SubRedditTitleViewSearchResult", suggestion))->property("text").toString(), "pics");
    model->calls.clear();
    Click(suggestion);
    EXPECT_TRUE(WaitUntil([&] { return model->calls.contains("LoadPosts:pics"); })) << model->calls.join(", ").toStdString();
    EXPECT_EQ(box->property("text").toString(), "pics");

    // A right click opens the options and leaves the selection; so does one on a pin.
    model->SetIsMenuOpen(true);
    ASSERT_TRUE(WaitUntil([&] { return page->PaneOffset() == 0 && page->PinsVisible(); }));
    SubRedditInfo *const selected = model->SelectedSubReddit().get();
    auto rightClick = [&](QQuickItem *item) {
        QTest::mouseClick(window.get(), Qt::RightButton, {}, item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    };
    rightClick(Item("sub_beta"));
    EXPECT_TRUE(WaitUntil([&] { return page->RightTappedSub() == Listed("beta"); }));
    EXPECT_EQ(model->SelectedSubReddit().get(), selected);
    QObject *options = page->findChild<QObject *>(QStringLiteral("subOptions"));
    ASSERT_NE(options, nullptr);
    EXPECT_TRUE(options->property("visible").toBool());
    QMetaObject::invokeMethod(options, "close");
    model->SetIsMenuOpen(false);
    ASSERT_TRUE(WaitUntil([&] { return page->PaneOffset() == -320 && !options->property("visible").toBool(); }));
    model->SetPinnedSubRedditList(RecordingViewModel::List({"beta"}));
    QQuickItem *pin = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (pin = Item("pin_beta")) && pin->width() > 0; }));
    model->calls.clear();
    rightClick(pin);
    EXPECT_TRUE(WaitUntil([&] { return page->RightTappedPin() == model->PinnedSubRedditList()->At(0); }));
    QTest::qWait(20);
    EXPECT_EQ(model->SelectedSubReddit().get(), selected);
    EXPECT_FALSE(model->calls.contains("LoadPosts:beta"));
}

// The start waits end at 30 s (on the scaled clock) and then act.
TEST_F(MainPageTest, StartWaitsEndAtTheCap)
{
    CreatePage();
    ASSERT_TRUE(WaitUntil([&] { return !model->IsSubLoading(); }));
    const qint64 cap = platform::Scaled(30s).count();
    struct Case {
        const char *name;
        std::function<void()> hold;
        std::function<void()> start;
    };
    const Case cases[] = {
        {"a subreddit that never ends loading", [&] { model->SetIsSubLoading(true); },
         [&] { page->ParseAndLoadNavigationUrl(QStringLiteral("https://www.reddit.com/r/linux")); }},
        {"a header that stays \"Loading...\"", [&] { model->SetHeaderText(QStringLiteral("Loading...")); },
         [&] { page->OnNavigatedTo(QStringLiteral("launchuri:https://www.reddit.com/r/linux")); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.hold();
        model->calls.clear();
        QElapsedTimer clock;
        clock.start();
        c.start();
        QTest::qWait(int(cap / 2));
        EXPECT_FALSE(model->calls.contains("LoadPosts:linux")) << "still waiting";
        ASSERT_TRUE(WaitUntil([&] { return model->calls.contains("LoadPosts:linux"); }));
        EXPECT_GE(clock.elapsed(), cap);
        EXPECT_LT(clock.elapsed(), cap * 4);
        model->SetIsSubLoading(false);
        model->SetHeaderText(QStringLiteral("linux"));
        testsupport::WaitUntilQuiet([&] { return model->calls.size(); });
    }
}

TEST_F(MainPageTest, SearchBoxAndMenuButtons)
{
    CreatePage();
    ASSERT_TRUE(WaitUntil([&] { return !model->IsSubLoading(); }));
    model->calls.clear();

    // Only spaces are trimmed; an empty box does nothing; a picked suggestion is loaded by its name.
    QStringList searched;
    QObject::connect(model, &MainPageViewModel::SearchedSubNameChanged, page, [&] { searched << model->SearchedSubName(); });
    EXPECT_EQ(page->txtAutoSuggestBox_QuerySubmitted(QString(), nullptr), QString());
    EXPECT_TRUE(searched.isEmpty());
    page->txtAutoSuggestBox_QuerySubmitted(QStringLiteral(" \tlinux  "), nullptr);
    page->txtAutoSuggestBox_QuerySubmitted(QStringLiteral("  linux  "), nullptr);
    auto suggestion = RecordingViewModel::Entry("askscience");
    EXPECT_EQ(page->txtAutoSuggestBox_QuerySubmitted(QStringLiteral("ask"), suggestion.get()), "askscience");
    EXPECT_EQ(searched, (QStringList{"\tlinux", "", "linux", "", "askscience", ""}));
    EXPECT_TRUE(WaitUntil([&] { return model->calls.contains("LoadPosts:linux"); })) << model->calls.join(", ").toStdString();

    // Account: sign-in while nobody is signed in.
    testsupport::Run(page->GoToAccount());
    EXPECT_TRUE(model->calls.contains(QStringLiteral("OpenCommand(%1,,)").arg(int(ViewCommand::Kind::AccountLogin))));

    // Inbox: refused without an account.
    testsupport::Run(page->GoToMessaging());
    EXPECT_EQ(dialogs.Count(QStringLiteral("Messaging is only accessible if logged in.")), 1);
    EXPECT_NE(ShownPage(), "MessagingView");

    // Settings: the menu closes, then after 200 ms the right column hides and the header turns small.
    model->SetIsMenuOpen(true);
    page->btnGoToSettings_Tapped();
    EXPECT_FALSE(model->IsMenuOpen());
    EXPECT_EQ(page->RightGridOpacity(), 1);
    EXPECT_TRUE(WaitUntil([&] { return page->RightGridOpacity() == 0 && model->HeaderMode() == Mode::Small; }));
    EXPECT_TRUE(WaitUntil([&] { return ShownPage() == "SettingsView"; }));
    emit SettingsViewEvents::Instance().exitingSettingsPage();
    EXPECT_EQ(page->RightGridOpacity(), 1);

    // A link in the side-bar text closes the side bar and goes to the link hub.
    model->SetIsSideBarOpen(true);
    model->calls.clear();
    page->MarkdownTextBlock_OnMarkdownLinkTapped(QStringLiteral("https://example.com/a"));
    EXPECT_FALSE(model->IsSideBarOpen());
    EXPECT_EQ(model->calls, QStringList{QStringLiteral("OpenTappedLink(https://example.com/a,view)")});
}

TEST_F(MainPageTest, CompactHeader)
{
    CreatePage();
    auto *header = qobject_cast<customcontrols::AppHeaderControlCompact *>(Item("header", Item("relativePanel")));
    ASSERT_NE(header, nullptr);
    // The view model's first mode ran, although nothing came before it.
    ASSERT_EQ(header->HeaderMode(), int(model->HeaderMode()));
    QQuickItem *icon = header->Part(QStringLiteral("gridIcon"));
    QQuickItem *text = header->Part(QStringLiteral("headerTextPanel"));
    QQuickItem *menu = header->Part(QStringLiteral("btnHamburgerTop"));
    QQuickItem *sideBar = header->Part(QStringLiteral("btnSideBar"));
    ASSERT_TRUE(icon && text && menu && sideBar);
    // A captured 0 is a value: the header comes back to it.
    EXPECT_EQ(header->OriginalIconOffset(), std::optional<qreal>(0));
    model->SetHeaderMode(Mode::Default);
    model->SetHeaderMode(Mode::Hidden);
    EXPECT_TRUE(WaitUntil([&] {
        return customcontrols::OffsetY(icon) == -48 && customcontrols::OffsetY(text) == -48 && customcontrols::OffsetY(menu) == -48
            && customcontrols::OffsetY(header->Part(QStringLiteral("backDropPanel"))) == -48;
    }));
    model->SetHeaderMode(Mode::Default);
    EXPECT_TRUE(WaitUntil([&] { return customcontrols::OffsetY(icon) == 0 && customcontrols::OffsetY(menu) == 0; }));

    // The size handler per mode.
    const std::pair<Mode, bool> sizes[] = {{Mode::Default, true}, {Mode::Small, true}, {Mode::SmallWithButtons, false}, {Mode::Hidden, false}};
    for (const auto &[mode, visible] : sizes) {
        header->SetHeaderMode(int(mode));
        header->UserControl_SizeChanged();
        EXPECT_EQ(sideBar->isVisible(), visible) << int(mode);
    }

    // The settings page's request moves icon and title at once, after 50 ms, nothing else.
    header->SetHeaderMode(int(Mode::Default));
    ASSERT_TRUE(WaitUntil([&] { return customcontrols::OffsetY(icon) == 0; }));
    emit SettingsViewEvents::Instance().HideHeader();
    EXPECT_EQ(customcontrols::OffsetY(icon), 0);
    EXPECT_TRUE(WaitUntil([&] { return customcontrols::OffsetY(icon) == -48 && customcontrols::OffsetY(text) == -48; }));
    EXPECT_EQ(customcontrols::OffsetY(menu), 0);
}

TEST_F(MainPageTest, HeaderTables)
{
    using AnimatedProperty = behaviors::VisualProperty;
    using behaviors::AnimationRow;
    const QList<AnimationRow> hide = customcontrols::AppHeaderControlCompact::HideTable();
    // The search button leaves with the rest: it must not show on the pages that hide the header.
    ASSERT_EQ(hide.size(), 6);
    EXPECT_EQ(hide.at(0), (AnimationRow{"headerTextPanel", AnimatedProperty::OffsetY, -48, 300, 0}));
    EXPECT_EQ(hide.at(3), (AnimationRow{"btnSearch", AnimatedProperty::OffsetY, -48, 300, 150}));
    EXPECT_EQ(hide.at(5), (AnimationRow{"backDropPanel", AnimatedProperty::OffsetY, -48, 300, 200}));
    const QList<AnimationRow> show = customcontrols::AppHeaderControlCompact::ShowTable(12.5, 0);
    EXPECT_EQ(show.at(0), (AnimationRow{"headerTextPanel", AnimatedProperty::OffsetY, 12.5, 300, 100}));
    EXPECT_EQ(show.at(1), (AnimationRow{"gridIcon", AnimatedProperty::OffsetY, 0, 300, 0}));
    const QList<AnimationRow> fullHide = customcontrols::AppHeaderControl::HideTable();
    EXPECT_EQ(fullHide.at(0), (AnimationRow{"header", AnimatedProperty::OffsetY, -96, 250, 200}));
    EXPECT_EQ(fullHide.at(4), (AnimationRow{"imgHeader", AnimatedProperty::OffsetY, -16, 300, 200}));
    EXPECT_EQ(customcontrols::AppHeaderControl::ShowTable().at(2), (AnimationRow{"gridIcon", AnimatedProperty::OffsetY, 40, 300, 75}));
}

TEST_F(MainPageTest, SearchOverlay)
{
    CreatePage();
    ASSERT_TRUE(WaitUntil([&] { return !model->IsSubLoading(); }));
    // Made when first asked for, at once, and kept.
    EXPECT_EQ(Item("searchBarHeader"), nullptr);
    model->SetShowSearchPrompt(true);
    auto *search = qobject_cast<customcontrols::SearchBarHeader *>(Item("searchBarHeader"));
    ASSERT_NE(search, nullptr);
    EXPECT_TRUE(search->isVisible());
    model->SetShowSearchPrompt(false);
    EXPECT_TRUE(WaitUntil([&] { return !search->isVisible(); }));
    model->SetShowSearchPrompt(true);
    EXPECT_EQ(Item("searchBarHeader"), search);
    EXPECT_TRUE(search->isVisible());
    // Closed and at once opened again: the exit's wait keeps it.
    model->SetShowSearchPrompt(false);
    model->SetShowSearchPrompt(true);
    QTest::qWait(int(platform::Scaled(400ms).count()) + 30);
    EXPECT_TRUE(search->isVisible());

    QQuickItem *type = Item("cbSearchType");
    QQuickItem *limit = Item("cbLimitSearch");
    QQuickItem *text = Item("txtSearch");
    // The type's layout.
    model->SetSearchedSubs(RecordingViewModel::List({"old"}));
    type->setProperty("currentIndex", 1);
    EXPECT_EQ(search->PanelHeight(), 196);
    EXPECT_FALSE(search->FiltersVisible());
    EXPECT_EQ(model->SearchedSubs()->Count(), 0);
    type->setProperty("currentIndex", 0);
    EXPECT_EQ(search->PanelHeight(), 236);
    EXPECT_TRUE(search->FiltersVisible());

    // The limit: refused with the dialog on the front page, all and a multireddit.
    for (const char *current : {"frontpage", "/r/all", "/user/demo_user/m/multi1"}) {
        SCOPED_TRACE(current);
        model->SetCurrentSubReddit(QString::fromLatin1(current));
        limit->setProperty("checked", true);
        EXPECT_TRUE(WaitUntil([&] { return !limit->property("checked").toBool(); }));
    }
    EXPECT_EQ(dialogs.Count(QStringLiteral("Cannot limit search to 'frontpage.' Please select a subreddit if you'd like to search it.")), 1);

    // A limited post search on /r/pics.
    model->SetCurrentSubReddit(QStringLiteral("/r/pics"));
    limit->setProperty("checked", true);
    text->setProperty("text", QStringLiteral("cats"));
    Item("cbSort")->setProperty("currentIndex", 2);
    Item("cbTime")->setProperty("currentIndex", 2);
    EXPECT_EQ(Item("cbSort")->property("currentText").toString(), "Top");
    QStringList &searches = model->searches;
    testsupport::Run(search->PerformSearch());
    EXPECT_EQ(searches, QStringList{QStringLiteral("Post|subreddit:pics cats|Top|Past Week")});
    EXPECT_TRUE(limit->property("checked").toBool());
    // The box stays checked, but on "all" the search goes unlimited and unchecks it.
    model->SetCurrentSubReddit(QStringLiteral("all"));
    testsupport::Run(search->PerformSearch());
    EXPECT_EQ(searches.last(), QStringLiteral("Post|cats|Top|Past Week"));
    EXPECT_FALSE(limit->property("checked").toBool());
    EXPECT_EQ(model->CurrentSortMode(), "");

    // A picked result loads trimmed, sorted "hot", and the overlay closes.
    model->calls.clear();
    auto pick = RecordingViewModel::Entry(" pics ");
    search->lstSubSearch_SelectionChanged(pick.get());
    EXPECT_TRUE(WaitUntil([&] { return model->calls.contains("LoadPosts:pics"); })) << model->calls.join(", ").toStdString();
    EXPECT_EQ(model->SearchedSubName(), "");
    EXPECT_FALSE(model->ShowSearchPrompt());
}

TEST_F(MainPageTest, SplitViewLightDismissCanBeCancelled)
{
    CreatePage();
    auto *splitView = qobject_cast<platform::SplitView *>(Item("splitView"));
    ASSERT_NE(splitView, nullptr);
    splitView->SetIsPaneOpen(true);
    bool cancel = true;
    auto connection = QObject::connect(splitView, &platform::SplitView::PaneClosing, [&](platform::SplitViewPaneClosingEventArgs *args) {
        args->Cancel = cancel;
    });
    EXPECT_FALSE(splitView->RequestClosePane());
    EXPECT_TRUE(splitView->IsPaneOpen());
    cancel = false;
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_FALSE(splitView->IsPaneOpen());
    QObject::disconnect(connection);
}

// Input as a user gives it: a drag from the left edge slides the menu in; a tap beside it slides it out.
TEST_F(MainPageTest, SwipedInAndTappedAway)
{
    CreatePage();
    ASSERT_TRUE(WaitUntil([&] { return !model->IsSubLoading(); }));
    QQuickItem *strip = Item("swipeRectangle");
    ASSERT_NE(strip, nullptr);
    const QPoint from = strip->mapToScene(QPointF(4, strip->height() / 2)).toPoint();
    QTest::mousePress(window.get(), Qt::LeftButton, {}, from);
    for (int x = 10; x <= 240; x += 10)
        QTest::mouseMove(window.get(), from + QPoint(x, 0), 5);
    QTest::mouseRelease(window.get(), Qt::LeftButton, {}, from + QPoint(240, 0), 5);
    EXPECT_TRUE(model->IsMenuOpen());
    EXPECT_TRUE(WaitUntil([&] { return page->PaneOffset() == 0; })) << page->PaneOffset();
    auto *splitView = qobject_cast<platform::SplitView *>(Item("splitView"));
    EXPECT_TRUE(WaitUntil([&] { return splitView->IsPaneOpen(); }));
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, QPoint(600, 400));
    EXPECT_TRUE(WaitUntil([&] { return !model->IsMenuOpen() && page->PaneOffset() == -320 && !splitView->IsPaneOpen(); }));
}


// The full-screen frame covers the whole page above everything else in each layout, and its back
// button hides only on a phone used by touch.
TEST_F(MainPageTest, OverlayFrameCoversThePageInEachLayout)
{
    const struct {
        const char *name;
        const char *family;
        const char *mode;
        int width;
        const char *layout;
        bool backButton;
    } cases[] = {
        {"wide desktop", "Windows.Desktop", "Mouse", 1200, "WideState", true},
        {"narrow desktop", "Windows.Desktop", "Mouse", 800, "NarrowState", true},
        {"touch phone", "Windows.Mobile", "Touch", 1200, "NarrowState", false},
        {"phone with a mouse", "Windows.Mobile", "Mouse", 1200, "WideState", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        platform::SetDeviceFamily(QString::fromLatin1(c.family));
        platform::SetUserInteractionMode(QString::fromLatin1(c.mode));
        CreatePage(c.width);
        ASSERT_EQ(model->CurrentUIMode(), c.layout);
        QQuickItem *popup = Item("contentPopup");
        auto *frame = qobject_cast<BaseFullScreenPanel *>(Item("fullScreenPanel")->property("item").value<QQuickItem *>());
        ASSERT_TRUE(popup && frame);
        EXPECT_FALSE(popup->isVisible());

        TappedLink &link = *model->TappedLink();
        link.setIsPanelOpen(true);
        link.setIsLoading(true);
        link.setLinkType(QStringLiteral("image"));
        link.setUrl(QString::fromStdString(service->MediaOrigin("i.imgur.com")) + QStringLiteral("/i.imgur.com/Pic1aaa.png"));
        ASSERT_TRUE(popup->isVisible());
        EXPECT_EQ(frame->mapRectToItem(page, frame->boundingRect()), QRectF(0, 0, c.width, 700));
        // Topmost over the title row, the list and (when wide) the right column.
        for (const QPointF point : {QPointF(10, 10), QPointF(100, 300), QPointF(c.width - 100, 300)})
            EXPECT_EQ(page->childAt(point.x(), point.y()), popup) << point.x();
        EXPECT_EQ(Item("btnBack", frame)->isVisible(), c.backButton);
        // The picture's panel opens in it and ends the ring.
        ASSERT_TRUE(WaitUntil([&] { return !link.IsLoading(); }));
        EXPECT_EQ(frame->PanelType(), "ImagePanel");

        link.Close();
        EXPECT_FALSE(popup->isVisible());
        EXPECT_NE(page->childAt(100, 300), popup);
        testsupport::WaitUntilQuiet([&] { return service->Requests().size(); });
        DestroyPage();
    }
}
