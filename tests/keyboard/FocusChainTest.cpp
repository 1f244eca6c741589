// Only what the user sees takes the focus and the keys: closed panes, the hidden search panel and
// the page under an open layer are out of the Tab order, and a layer takes the focus when it opens.
#include "AppFixture.h"
#include "platform/KeyboardFocus.h"
#include "platform/SplitView.h"

#include <QSet>

namespace {
class FocusChainTest : public AppFixture
{
public:
    using AppFixture::vm;

protected:
    // Every item Tab reaches from the current focus, once round.
    QList<QQuickItem *> TabRound()
    {
        QList<QQuickItem *> seen;
        for (int i = 0; i < 300; ++i) {
            Key(Qt::Key_Tab);
            QQuickItem *now = Focused();
            if (!now || seen.contains(now))
                break;
            seen << now;
        }
        return seen;
    }
    static QStringList Names(const QList<QQuickItem *> &items)
    {
        QStringList names;
        for (QQuickItem *item : items)
            names << (item->objectName().isEmpty() ? QString::fromLatin1(item->metaObject()->className()) : item->objectName());
        return names;
    }
};
} // namespace

TEST_F(FocusChainTest, ClosedPanesAndTheHiddenSearchAreOutOfTheTabOrder)
{
    Launch();
    const QList<QQuickItem *> round = TabRound();
    ASSERT_GT(round.size(), 3) << Names(round).join(u' ').toStdString();
    for (QQuickItem *item : round) {
        SCOPED_TRACE(Names({item}).join(QString()).toStdString());
        EXPECT_TRUE(platform::keyboard::IsShown(item));
        EXPECT_FALSE(Within(item, "panelMenuPaneRoot")) << "the closed side menu";
        EXPECT_FALSE(Within(item, "searchBarHeader")) << "the hidden search panel";
        EXPECT_FALSE(Within(item, "splitViewSideBar") && !Within(item, "relativePanel")) << "the closed side bar";
    }
}

TEST_F(FocusChainTest, TheSearchPanelTakesTheTypingAndKeepsTabInside)
{
    Launch();
    QQuickItem *menuField = Find("txtAutoSuggestBox");
    ASSERT_TRUE(menuField);
    const QString subBefore = vm->CurrentSubReddit();
    // The menu's field had the focus once: opened, typed into, closed.
    vm->SetIsMenuOpen(true);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return menuField->hasActiveFocus(); })) << "the opened menu focuses its field";
    vm->SetIsMenuOpen(false);
    QQuickItem *paneRoot = Find("PaneRoot");
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !menuField->isVisible(); }))
        << paneRoot->isVisible() << " " << platform::SplitView::OffsetOf(paneRoot)->property("x").toDouble() << " " << vm->IsMenuOpen();
    EXPECT_FALSE(menuField->hasActiveFocus());

    vm->SetShowSearchPrompt(true);
    QQuickItem *search = Find("txtSearch");
    ASSERT_TRUE(search);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return search->hasActiveFocus(); })) << "the search box has the focus at once";
    Type(QStringLiteral("otter"));
    EXPECT_EQ(search->property("text").toString(), QStringLiteral("otter"));
    EXPECT_EQ(menuField->property("text").toString(), QString());
    // Tab goes round the panel and never to the page under it.
    // Once it has slid in (the user sees it).
    QQuickItem *searchButton = Find("btnSearch", Find("searchBarHeader"));
    ASSERT_TRUE(testsupport::WaitUntil([&] { return platform::keyboard::IsShown(searchButton); }));
    const QList<QQuickItem *> round = TabRound();
    ASSERT_GE(round.size(), 3) << Names(round).join(u' ').toStdString();
    for (QQuickItem *item : round)
        EXPECT_TRUE(Within(item, "searchBarHeader")) << Names({item}).join(QString()).toStdString();
    EXPECT_EQ(vm->CurrentSubReddit(), subBefore);

    // Closed, it hands the focus back to the page and takes no more keys.
    vm->SetShowSearchPrompt(false);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !Within(Focused(), "searchBarHeader"); }));
    Type(QStringLiteral("x"));
    EXPECT_EQ(search->property("text").toString(), QStringLiteral("otter"));
}

TEST_F(FocusChainTest, EscapeClosesOnlyTheTopLayer)
{
    Launch();
    vm->SetShowSearchPrompt(true);
    QQuickItem *search = Find("txtSearch");
    ASSERT_TRUE(testsupport::WaitUntil([&] { return search->hasActiveFocus(); }));
    Key(Qt::Key_Escape);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !vm->ShowSearchPrompt(); }));
    EXPECT_EQ(Shown(), QStringLiteral("PostListView"));

    vm->SetIsMenuOpen(true);
    QQuickItem *menuField = Find("txtAutoSuggestBox");
    ASSERT_TRUE(testsupport::WaitUntil([&] { return menuField->hasActiveFocus(); }));
    Settle();
    Key(Qt::Key_Escape);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !vm->IsMenuOpen() && !menuField->isVisible(); }));
    EXPECT_EQ(Shown(), QStringLiteral("PostListView"));
    EXPECT_FALSE(vm->ShowSearchPrompt());
}

// Each open layer keeps Tab inside itself, and nothing of the page under it takes the focus.
TEST_F(FocusChainTest, AnOpenLayerKeepsTabFromThePageUnderIt)
{
    const struct {
        const char *name;
        std::function<void(FocusChainTest &)> open;
        const char *area;
    } layers[] = {
        {"side menu", [](FocusChainTest &t) { t.vm->SetIsMenuOpen(true); }, "panelMenuPaneRoot"},
        {"side bar", [](FocusChainTest &t) { t.vm->SetIsSideBarOpen(true); }, "splitViewSideBar"},
        {"search", [](FocusChainTest &t) { t.vm->SetShowSearchPrompt(true); }, "searchBarHeader"},
    };
    for (const auto &layer : layers) {
        SCOPED_TRACE(layer.name);
        Launch(800);
        layer.open(*this);
        QQuickItem *area = Find(layer.area);
        ASSERT_TRUE(area);
        ASSERT_TRUE(testsupport::WaitUntil([&] { return Within(Focused(), layer.area); })) << "the layer takes the focus";
        // Once it has slid in (the user sees it).
        ASSERT_TRUE(testsupport::WaitUntil([&] {
            const platform::FocusLayer *top = platform::FocusLayer::Top(window);
            return top && Within(top->Area(), layer.area) && platform::keyboard::IsShown(top->Area());
        }));
        Settle();
        const QList<QQuickItem *> round = TabRound();
        ASSERT_GE(round.size(), 1);
        for (QQuickItem *item : round) {
            EXPECT_TRUE(Within(item, layer.area)) << Names({item}).join(QString()).toStdString();
            EXPECT_FALSE(Within(item, "navFrame") && !Within(item, layer.area)) << "the page under the layer";
        }
        TearDown();
        SetUp();
    }
}
