// The navigation service offscreen: animated navigation, the back rule, the visual-tree lookup.
#include "core/app/Navigation.h"
#include "TestSupport.h"
#include "core/models/ViewRecords.h"
#include "platform/SystemNavigation.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>
#include <memory>

// Drives a Navigation service over a bare platform::Frame and checks where the page, the back
// stack and the link overlay end up. The fixture builds an engine, frame and service, and
// OverlayOwner supplies the link that the service reads and clears. Back requests come through the
// process-wide SystemNavigationManager or the service's own coroutines, and Settled polls until a
// transition is over. Only one service can exist at a time, which fixes the order of teardown and
// rebuilding. The last test looks up items in a visual tree instead.
Q_IMPORT_QML_PLUGIN(Brindlecap_PlatformPlugin)
Q_IMPORT_QML_PLUGIN(BrindlecapTest_AppPagesPlugin)

// What the service reads of the main view model.
class OverlayOwner : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QObject *TappedLink READ Link CONSTANT)
public:
    QObject *Link() { return &link; }
    ::TappedLink link;
};

namespace {
using Type = Navigation::AnimationType;

class NavigationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(platform::Frame::RegisterPageModule(QStringLiteral("BrindlecapTest.AppPages")));
        engine = std::make_unique<QQmlEngine>();
        engine->addImportPath(QStringLiteral("qrc:/"));
        FreshFrame();
    }
    // An empty frame with the service over it.
    void FreshFrame()
    {
        // The old service has to go first: while it exists, constructing another throws, and
        // make_unique builds the new one before the assignment would drop the old.
        navigation.reset();
        delete frame;
        frame = new platform::Frame;
        frame->setSize({400, 300});
        // An object made in C++ has no QML context until one is set. The frame takes the engine's
        // root context, so TearDown deletes the frame before the engine.
        QQmlEngine::setContextForObject(frame, engine->rootContext());
        navigation = std::make_unique<Navigation>(frame, &owner);
    }
    void TearDown() override
    {
        navigation.reset();
        delete frame;
        engine.reset();
    }
    void Show(const QStringList &pages)
    {
        for (const QString &page : pages)
            ASSERT_TRUE(frame->Navigate(page));
    }
    // Settles when the shown page is back in place.
    bool Settled(const QString &pageType, qsizetype backStack)
    {
        // Position and opacity are polled along with the page type, because a page can already be
        // current while its transition still moves or fades it.
        return testsupport::WaitUntil([&] {
            QQuickItem *page = frame->Content();
            return frame->CurrentPageType() == pageType && frame->BackStack().size() == backStack && page
                && page->x() == 0 && page->y() == 0 && page->opacity() == 1;
        });
    }
    void OpenOverlay(const QString &url, int albumItems)
    {
        owner.link.setIsPanelOpen(true);
        owner.link.setIsLoading(true);
        owner.link.setLinkType("album");
        owner.link.setUrl(url);
        owner.link.setShowAlbumFlipView(true);
        // A count of 0 gives an empty list, not a null one. In BackRule the flip view stays on
        // after closing with 0 items and goes off with 2.
        auto album = std::make_shared<ObservableCollection<ImgurAlbumImageModel>>();
        for (int i = 0; i < albumItems; ++i)
            album->Add(std::make_shared<ImgurAlbumImageModel>());
        owner.link.setAlbumImageList(album);
    }

    OverlayOwner owner;
    std::unique_ptr<QQmlEngine> engine;
    // Owned by the fixture, with no parent. Null until FreshFrame runs, so TearDown can delete it
    // even when SetUp stops at its ASSERT.
    platform::Frame *frame = nullptr;
    std::unique_ptr<Navigation> navigation;
};
} // namespace

TEST_F(NavigationTest, OnlyOneService)
{
    EXPECT_EQ(Navigation::Instance(), navigation.get());
    try {
        Navigation second(frame, &owner);
        FAIL() << "a second service was made";
    } catch (const std::logic_error &e) {
        EXPECT_STREQ(e.what(), "Only one navigation service can exist.");
    }
}

// Each row presses back once. An open overlay takes the press before the page does, and the url
// "processrunning" takes it without closing anything. Only the row with no overlay and an empty
// back stack is reported as unhandled.
TEST_F(NavigationTest, BackRule)
{
    const struct {
        const char *name;
        QStringList pages;
        bool overlay;
        QString url;
        int albumItems;
        bool handled;
        QString endPage;
        bool overlayOpenAfter;
        bool albumFlipViewAfter;
    } cases[] = {
        {"overlay closes, page stays", {"PostListView", "FlipviewMainView"}, true, "https://i.example/a.jpg", 0, true, "FlipviewMainView", false, true},
        {"album overlay is cleared", {"PostListView"}, true, "https://i.example/a", 2, true, "PostListView", false, false},
        {"sign-in running keeps the overlay", {"PostListView", "FlipviewMainView"}, true, "processrunning", 1, true, "FlipviewMainView", true, true},
        {"back one page", {"PostListView", "FlipviewMainView"}, false, "", 0, true, "PostListView", false, false},
        {"nothing behind: left to the system", {"PostListView"}, false, "", 0, false, "PostListView", false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FreshFrame();
        // FreshFrame replaces the frame and the service but not owner, so the previous row's
        // overlay state is cleared by hand.
        owner.link.setIsPanelOpen(false);
        owner.link.setShowAlbumFlipView(false);
        owner.link.setAlbumImageList(nullptr);
        Show(c.pages);
        if (c.overlay)
            OpenOverlay(c.url, c.albumItems);
        // A handler subscribed later sees the flag this service set.
        std::optional<bool> seen;
        // Qt calls slots in connection order, so this must be connected after FreshFrame has made
        // the service.
        auto later = QObject::connect(&platform::SystemNavigationManager::Instance(),
                                      &platform::SystemNavigationManager::BackRequested, frame,
                                      [&](platform::BackRequestedEventArgs *args) { seen = args->Handled; });
        EXPECT_EQ(platform::SystemNavigationManager::Instance().RequestBack(), c.handled);
        QObject::disconnect(later);
        // An empty optional equals neither true nor false, so this also fails when the signal
        // never reached the later handler.
        EXPECT_EQ(seen, c.handled);
        // The expected stack is the pages below the top, less one if the press went back: two
        // pages give 2 - 1 - 0 = 1 when the page stays and 2 - 1 - 1 = 0 when it changes.
        EXPECT_TRUE(Settled(c.endPage, c.pages.size() - 1 - (c.endPage != c.pages.last())));
        EXPECT_EQ(owner.link.IsPanelOpen(), c.overlayOpenAfter);
        EXPECT_EQ(owner.link.ShowAlbumFlipView(), c.albumFlipViewAfter);
        if (c.overlay && !c.overlayOpenAfter) {
            EXPECT_EQ(owner.link.Url(), "");
            EXPECT_EQ(owner.link.LinkType(), "");
            EXPECT_FALSE(owner.link.IsLoading());
            EXPECT_EQ(owner.link.albumImageList()->Count(), 0);
        }
        if (c.url == "processrunning") {
            EXPECT_EQ(owner.link.Url(), "processrunning");
        }
    }
}

TEST_F(NavigationTest, QuickPressesGoBackAtMostOnePageEach)
{
    const struct {
        const char *name;
        QStringList pages;
        QString end;
        int backStack;
    } cases[] = {
        {"one page behind", {"PostListView", "FlipviewMainView"}, "PostListView", 0},
        {"two pages behind", {"PostListView", "ProfileView", "FlipviewMainView"}, "PostListView", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FreshFrame();
        Show(c.pages);
        EXPECT_TRUE(platform::SystemNavigationManager::Instance().RequestBack());
        // Pressed again without waiting for the first transition. With one page behind there is
        // nothing left to go back to, yet the press must still count as handled; with two behind,
        // the stack goes from 2 to 0.
        EXPECT_TRUE(platform::SystemNavigationManager::Instance().RequestBack());
        EXPECT_TRUE(Settled(c.end, c.backStack));
        // Every transition has ended: nothing moves the page any more.
        testsupport::WaitUntil([] { return false; }, std::chrono::milliseconds(100));
        EXPECT_TRUE(Settled(c.end, c.backStack));
    }
}

TEST_F(NavigationTest, SoftwareButtonFollowsTheSameRule)
{
    Show({"PostListView", "ProfileView"});
    OpenOverlay("https://i.example/a.gif", 0);
    // Three presses in turn: close the overlay, go back a page, then find an empty stack and
    // change nothing.
    testsupport::Run(navigation->GoBackSoftwareButton());
    EXPECT_FALSE(owner.link.IsPanelOpen());
    EXPECT_EQ(frame->CurrentPageType(), "ProfileView");
    testsupport::Run(navigation->GoBackSoftwareButton());
    EXPECT_TRUE(Settled("PostListView", 0));
    testsupport::Run(navigation->GoBackSoftwareButton());
    EXPECT_EQ(frame->CurrentPageType(), "PostListView");
}

TEST_F(NavigationTest, NavigateToFromAnEmptyFrame)
{
    ASSERT_EQ(frame->Content(), nullptr);
    // With no current page there is nothing to put on the stack, so it stays at 0; the second call
    // adds PostListView and makes it 1.
    testsupport::Run(navigation->NavigateTo("PostListView", {}));
    EXPECT_TRUE(Settled("PostListView", 0));
    testsupport::Run(navigation->NavigateTo("ProfileView", QStringLiteral("p")));
    EXPECT_TRUE(Settled("ProfileView", 1));
    EXPECT_EQ(navigation->GetCurrentPage(), "ProfileView");
    ASSERT_EQ(navigation->GetBackStack().size(), 1);
    EXPECT_EQ(navigation->GetBackStack().at(0).pageType, "PostListView");
    EXPECT_FALSE(platform::SystemNavigationManager::Instance().AppViewBackButtonVisible());
}

TEST_F(NavigationTest, AnimationValues)
{
    // The out types have no start and move to 140 while fading to 0; the in types jump to 140 on
    // one side and return to 0 at full opacity. path names both the axis and the property read
    // back at the end.
    const struct {
        Type type;
        const char *path;
        std::optional<QPointF> start;
        qreal to;
        qreal opacity;
        int offsetMs, opacityMs, delayMs;
    } cases[] = {
        {Type::RightOut, "x", std::nullopt, 140, 0, 250, 200, 0},
        {Type::DownOut, "y", std::nullopt, 140, 0, 250, 200, 75},
        {Type::RightIn, "x", QPointF(-140, 0), 0, 1, 250, 250, 75},
        {Type::LeftIn, "x", QPointF(140, 0), 0, 1, 250, 250, 0},
    };
    Show({"PostListView"});
    QQuickItem *page = frame->Content();
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.type));
        const auto spec = Navigation::Spec(c.type);
        EXPECT_EQ(spec.vertical, QByteArray(c.path) == "y");
        EXPECT_EQ(spec.startOffset, c.start);
        EXPECT_EQ(spec.toOffset, c.to);
        EXPECT_EQ(spec.toOpacity, c.opacity);
        EXPECT_EQ(spec.offsetDuration.count(), c.offsetMs);
        EXPECT_EQ(spec.opacityDuration.count(), c.opacityMs);
        EXPECT_EQ(spec.delay.count(), c.delayMs);

        page->setPosition({0, 0});
        // Half opacity is neither end value, so a run that leaves opacity alone cannot pass.
        page->setOpacity(0.5);
        auto run = navigation->RunAnimation(c.type);
        // The run is not awaited yet, so this sees only what happens before it first suspends.
        // RightIn must already be at -140 and invisible, although its delay is 75 ms.
        if (c.start) {
            // Set at once, before any frame of the animation.
            EXPECT_EQ(page->position(), *c.start);
            EXPECT_EQ(page->opacity(), 0);
        }
        testsupport::Run(std::move(run));
        EXPECT_TRUE(testsupport::WaitUntil([&] {
            return page->property(c.path).toReal() == c.to && page->opacity() == c.opacity;
        }));
    }
}

TEST_F(NavigationTest, WindowInputRaisesTheBackRequest)
{
    QQuickWindow window;
    window.resize(200, 200);
    window.show();
    auto &manager = platform::SystemNavigationManager::Instance();
    manager.Watch(&window);
    int raised = 0;
    auto counted = QObject::connect(&manager, &platform::SystemNavigationManager::BackRequested, &window,
                                    [&](platform::BackRequestedEventArgs *) { ++raised; });
    QTest::keyClick(&window, Qt::Key_Escape);
    QTest::keyClick(&window, Qt::Key_Left, Qt::AltModifier);
    QTest::mouseClick(&window, Qt::BackButton, {}, QPoint(10, 10));
    QTest::keyClick(&window, Qt::Key_Left);
    QTest::keyClick(&window, Qt::Key_Escape, Qt::ShiftModifier);
    EXPECT_EQ(raised, 3);
    QObject::disconnect(counted);
    // The manager outlives this local window, so it has to stop watching before the window is
    // destroyed.
    manager.Watch(nullptr);
}

namespace {
// Without Q_OBJECT its meta-object is QQuickItem's own, so a lookup by meta-object class name
// could not tell the two apart.
class DerivedItem : public QQuickItem
{
};
QQuickItem *Child(QQuickItem *parent, const char *name, QQuickItem *item = nullptr)
{
    if (!item)
        item = new QQuickItem;
    item->setObjectName(QString::fromLatin1(name));
    // The visual parent puts the item in the tree being searched but does not own it; the QObject
    // parent set next deletes it with the root.
    item->setParentItem(parent);
    item->setParent(parent);
    return item;
}
} // namespace

TEST_F(NavigationTest, ByNameFindsTheFirstOfExactlyTheType)
{
    QQuickItem root;
    QQuickItem *a = Child(&root, "a");
    Child(&root, "target", new DerivedItem); // met before b, but of a derived type
    QQuickItem *b = Child(a, "target");
    Child(&root, "target");
    // Depth first: a's child comes before the later siblings of a.
    QQuickItem *derivedFirst = Child(&root, "d");
    Child(derivedFirst, "only", new DerivedItem);
    // A search level by level would meet the plain target under root first; b is expected because
    // a's subtree is finished before its siblings.
    EXPECT_EQ(GetChildren::ByName<QQuickItem>(&root, "target"), b);
    EXPECT_EQ(GetChildren::ByName<QQuickItem>(&root, "only"), nullptr);
    EXPECT_NE(GetChildren::ByName<DerivedItem>(&root, "only"), nullptr);
    EXPECT_EQ(GetChildren::ByName<QQuickItem>(&root, "nothing"), nullptr);
    EXPECT_EQ(GetChildren::ByName<QQuickItem>(nullptr, "target"), nullptr);
    EXPECT_EQ(GetChildren::ByName<QQuickItem>(&root, "Target"), nullptr) << "names compare exactly";

    // An element declaring properties in markup counts as its C++ type.
    QQmlComponent component(engine.get());
    // The added property gives the inner item a meta-object of its own, so comparing it directly
    // with QQuickItem's would miss the item.
    component.setData("import QtQuick\nItem { Item { objectName: \"q\"; property int extra: 1 } }", QUrl());
    std::unique_ptr<QObject> made(component.create());
    ASSERT_NE(made, nullptr) << component.errorString().toStdString();
    auto *madeRoot = qobject_cast<QQuickItem *>(made.get());
    ASSERT_EQ(madeRoot->childItems().size(), 1);
    EXPECT_NE(GetChildren::ByName<QQuickItem>(madeRoot, "q"), nullptr);
}

#include "NavigationTest.moc"
