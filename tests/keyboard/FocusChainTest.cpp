// Only what the user sees takes the focus and the keys: closed panes, the hidden search panel and
// the page under an open layer are out of the Tab order, and a layer takes the focus when it opens.
#include "AppFixture.h"
#include "core/settings/AppSettings.h"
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

// An Escape while the side menu still slides in is the menu's: the menu closes, and the page under
// it stays (it was taken as the page's back).
TEST_F(FocusChainTest, EscapeWhileTheMenuSlidesInClosesTheMenuNotThePage)
{
    Launch(800);
    Key(Qt::Key_Comma, Qt::ControlModifier);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return Shown() == QLatin1String("SettingsView"); }));
    Settle();
    auto *split = qobject_cast<platform::SplitView *>(Find("splitView"));
    ASSERT_TRUE(split);
    QQuickItem *menuField = Find("txtAutoSuggestBox");
    ASSERT_TRUE(menuField);
    bool duringTheSlide = false;
    // A loaded machine can end the slide before the key: then the menu closes and it tries again.
    for (int attempt = 0; attempt < 5 && !duringTheSlide; ++attempt) {
        vm->SetIsMenuOpen(true);
        duringTheSlide = !split->IsPaneOpen();
        QTest::keyClick(window, Qt::Key_Escape);
        ASSERT_TRUE(testsupport::WaitUntil([&] { return !vm->IsMenuOpen() && !split->IsPaneOpen() && !menuField->isVisible(); }))
            << "the menu closes";
        Settle();
        EXPECT_EQ(Shown(), QStringLiteral("SettingsView")) << "the page under the menu stays";
    }
    EXPECT_TRUE(duringTheSlide) << "every try met a slide already ended";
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

// An open post reads in order: the post's own controls (its votes, save box, links) above its
// comments, then the comments' list at its current row, then that row's controls; Shift+Tab
// walks the same stops back.
TEST_F(FocusChainTest, AnOpenPostReadsItsControlsBeforeItsComments)
{
    Launch(800);
    QQuickItem *posts = Find("lstPosts");
    ASSERT_TRUE(TabTo([&](QQuickItem *item) { return item == posts->property("currentItem").value<QQuickItem *>(); }));
    Key(Qt::Key_Return);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return Shown() == QLatin1String("FlipviewMainView"); }));
    ASSERT_TRUE(testsupport::WaitUntil([&] { return vm->SelectedPost()->commentList() && vm->SelectedPost()->commentList()->Count() > 1; }));
    Settle();
    QQuickItem *comments = nullptr;
    ASSERT_TRUE(testsupport::WaitUntil([&] {
        for (QQuickItem *list = Find("lstComments"); list && !comments; list = nullptr)
            comments = platform::keyboard::IsShown(list) ? list : nullptr;
        return comments != nullptr;
    }));
    const auto inPost = [&](QQuickItem *item) { return Within(item, "mainGrid") && comments->isAncestorOf(item); };
    const auto isRow = [&](QQuickItem *item) { return item == comments->property("currentItem").value<QQuickItem *>(); };
    const QList<QQuickItem *> round = TabRound();
    const auto first = [&](const std::function<bool(QQuickItem *)> &wanted) {
        return int(std::find_if(round.cbegin(), round.cend(), wanted) - round.cbegin());
    };
    const int post = first(inPost), row = first(isRow);
    ASSERT_LT(post, round.size()) << "Tab reaches the post's controls: " << Names(round).join(u' ').toStdString();
    ASSERT_LT(row, round.size()) << "Tab reaches the comments: " << Names(round).join(u' ').toStdString();
    // The round starts anywhere; in reading order the post's stops come just before the row.
    EXPECT_TRUE(inPost(round.at((row + round.size() - 1) % round.size()))) << Names(round).join(u' ').toStdString();
    EXPECT_NE(row, (post + round.size() - 1) % round.size());

    // Back from the row's first control: the row, then the post's last control.
    round.at(row)->forceActiveFocus(Qt::TabFocusReason);
    Key(Qt::Key_Tab);
    QQuickItem *control = Focused();
    ASSERT_TRUE(round.at(row)->isAncestorOf(control)) << Names({control}).join(QString()).toStdString();
    Key(Qt::Key_Backtab);
    EXPECT_EQ(Focused(), round.at(row));
    Key(Qt::Key_Backtab);
    EXPECT_TRUE(inPost(Focused())) << Names({Focused()}).join(QString()).toStdString();
}

// In the tap mode the comments lie beneath the post until it is told to show them: Tab reaches
// none of their rows before (the focus ring would stand over the post), and reaches them after.
TEST_F(FocusChainTest, TheTapModesCommentsAreOutOfTheTabOrderUntilShown)
{
    Launch(1100);
    vm->AppSettings()->SetCommentViewingMode(QStringLiteral("Tap to view"));
    QQuickItem *posts = Find("lstPosts");
    ASSERT_TRUE(TabTo([&](QQuickItem *item) { return item == posts->property("currentItem").value<QQuickItem *>(); }));
    Key(Qt::Key_Down);
    ASSERT_TRUE(testsupport::WaitUntil([&] {
        const auto post = vm->SelectedPost();
        return post && post->commentList() && post->commentList()->Count() > 1 && !post->loadingComments();
    }));
    Settle();
    const auto post = vm->SelectedPost();
    ASSERT_FALSE(post->ViewingComments());
    const auto inComments = [](QQuickItem *item) { return Within(item, "lstComments"); };
    QList<QQuickItem *> round = TabRound();
    EXPECT_TRUE(std::none_of(round.cbegin(), round.cend(), inComments)) << Names(round).join(u' ').toStdString();

    ASSERT_TRUE(TabTo([](QQuickItem *item) { return Named(item, "btnShowPost") && platform::keyboard::IsShown(item); }, 60));
    Key(Qt::Key_Space);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return post->ViewingComments(); }));
    Settle();
    round = TabRound();
    EXPECT_TRUE(std::any_of(round.cbegin(), round.cend(), inComments)) << Names(round).join(u' ').toStdString();
}
