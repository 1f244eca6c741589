// The journeys of a narrow window (400 px): the list and the post are pages of their own, and the
// side menu opens over the page.
#include "JourneyFixture.h"
#include "platform/Delay.h"

#include <QElapsedTimer>
#include <functional>
#include <QTest>
#include <QWheelEvent>

using testsupport::WaitUntil;

class NarrowJourney : public JourneyTest
{
protected:
    static constexpr int kWidth = 400;

    QQuickItem *FlipPage() const
    {
        return ShownPage() == QLatin1String("FlipviewMainView") ? Shown(QStringLiteral("FlipviewMainView")) : nullptr;
    }

    // The flip view's item that shows the selected post.
    QQuickItem *ShownFlipItem() const
    {
        QQuickItem *flip = Shown(QStringLiteral("flipView"));
        return flip ? flip->property("currentItem").value<QQuickItem *>() : nullptr;
    }

    // A click on the row's title, as a user opens a post, and the flip page once it shows it.
    void OpenPost(int index)
    {
        QQuickItem *list = WaitShown(QStringLiteral("lstPosts"));
        ASSERT_TRUE(list);
        QQuickItem *row = Row(list, index);
        ASSERT_TRUE(row);
        QQuickItem *title = WaitShown(QStringLiteral("tbTitle"), row);
        ASSERT_TRUE(title);
        const auto post = Vm()->PostList()->At(index);
        Click(title);
        ASSERT_TRUE(WaitUntil([&] { return FlipPage() && Vm()->SelectedPost() == post; })) << ShownPage().toStdString();
        Settle();
    }

    void Back()
    {
        const QString was = ShownPage();
        Click(WaitShown(QStringLiteral("btnBack")));
        ASSERT_TRUE(WaitUntil([&] { return ShownPage() != was; }));
        Settle();
    }
};

// A post opened from the list shows from its top: its title, its boxes and its content, not its
// comments; each post opened afterwards too, and back returns to the list.
TEST_F(NarrowJourney, APostOpensAtItsTopAndBackReturnsToTheList)
{
    Open(kWidth);
    for (const int index : {1, 4, 2}) {
        SCOPED_TRACE("row " + std::to_string(index));
        OpenPost(index);
        if (HasFatalFailure())
            return;
        QQuickItem *item = ShownFlipItem();
        ASSERT_TRUE(item);
        // Once the page has slid in and its rows have settled.
        for (const char *part : {"tbTitle", "cbUpvote", "cbSaved", "flipViewContentControl"})
            EXPECT_TRUE(WaitShown(QString::fromLatin1(part), item)) << part;
        QQuickItem *comments = Shown(QStringLiteral("lstComments"), item);
        ASSERT_TRUE(comments);
        Settle();
        const auto down = [comments] { return comments->property("contentY").toReal() - comments->property("originY").toReal(); };
        EXPECT_LE(down(), 0.5) << "opened scrolled into the comments";
        if (HasFailure())
            Grab(QStringLiteral("narrow-open-%1").arg(index));
        // The wheel takes the reader down to the comments, and there the list stays.
        const QPoint over = comments->mapToScene(QPointF(comments->width() / 2, comments->height() / 2)).toPoint();
        QElapsedTimer clock;
        clock.start();
        for (int turn = 0; turn < 3; ++turn) {
            QWheelEvent wheel(over, comments->window()->mapToGlobal(over), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            // The list measures the wheel's speed by the events' times.
            wheel.setTimestamp(ulong(clock.elapsed()));
            QCoreApplication::sendEvent(comments->window(), &wheel);
            // A hand turns a wheel notch by notch.
            QTest::qWait(60);
        }
        ASSERT_TRUE(WaitUntil([&] { return !comments->property("moving").toBool(); }));
        Settle();
        EXPECT_GT(down(), 100) << "the wheel did not scroll the post away";
        Back();
        EXPECT_EQ(ShownPage(), QStringLiteral("PostListView"));
        EXPECT_TRUE(WaitShown(QStringLiteral("lstPosts")));
    }
}

// The side menu and the search open at the first click right after a search has closed: the
// closing search panel takes no click that lands on the page.
TEST_F(NarrowJourney, TheMenuAndTheSearchOpenAtOnceAfterASearch)
{
    Open(kWidth);
    const auto searchFor = [&](const QString &query, const QString &name) {
        Click(WaitShown(QStringLiteral("btnSearch")));
        QQuickItem *field = WaitShown(QStringLiteral("txtSearch"));
        ASSERT_TRUE(field);
        Choose(WaitShown(QStringLiteral("cbSearchType")), QStringLiteral("SubReddit"));
        Click(field);
        QTest::keyClick(field->window(), Qt::Key_A, Qt::ControlModifier);
        Type(query);
        Key(Qt::Key_Return);
        QQuickItem *result = WaitShown(QStringLiteral("result_") + name);
        ASSERT_TRUE(result);
        Click(result);
        // At once, as a user goes on: while the panel is still fading.
        ASSERT_TRUE(WaitUntil([&] { return !Vm()->ShowSearchPrompt(); }));
    };
    searchFor(QStringLiteral("cook"), QStringLiteral("cooking"));
    if (HasFatalFailure())
        return;
    QQuickItem *hamburger = Shown(QStringLiteral("btnHamburgerTop"));
    ASSERT_TRUE(hamburger);
    Click(hamburger);
    EXPECT_TRUE(WaitUntil([&] { return Vm()->IsMenuOpen(); })) << "the first click on the menu button was lost";
    EXPECT_TRUE(WaitShown(QStringLiteral("lstSubReddits")));
    Key(Qt::Key_Escape);
    ASSERT_TRUE(WaitUntil([&] { return !Vm()->IsMenuOpen(); }));

    searchFor(QStringLiteral("linux"), QStringLiteral("linux"));
    if (HasFatalFailure())
        return;
    QQuickItem *search = Shown(QStringLiteral("btnSearch"));
    ASSERT_TRUE(search);
    Click(search);
    EXPECT_TRUE(WaitUntil([&] { return Vm()->ShowSearchPrompt(); })) << "the first click on the search button was lost";
    EXPECT_TRUE(WaitShown(QStringLiteral("txtSearch")));
}

// A click right after a pick in the side menu lands on the header under the sliding menu (the
// menu button) and beside it (the search button): neither the menu nor the strip beside it takes
// input once the slide-out has begun. The slide runs its real length only in the unscaled run
// (test_journeys_slide); scaled, it is over before a click can come.
TEST_F(NarrowJourney, AClickDuringTheMenusSlideOutReachesTheHeader)
{
    if (platform::TimeScale() < 0.5)
        GTEST_SKIP() << "the slide-out is too short to click into at this time scale";
    const struct
    {
        const char *control;
        std::function<bool(MainPageViewModel *)> opened;
    } kCases[] = {
        {"btnHamburgerTop", [](MainPageViewModel *vm) { return vm->IsMenuOpen(); }},
        {"btnSearch", [](MainPageViewModel *vm) { return vm->ShowSearchPrompt(); }},
    };
    // Picked in the menu, one that is not shown yet: the shown subreddit picked again changes
    // nothing and the menu stays.
    const auto entryToPick = [&] {
        const auto shown = Vm()->SelectedSubReddit();
        for (const char *name : {"linux", "pics"})
            if (!shown || shown->Name() != QLatin1String(name))
                return QString::fromLatin1(name);
        return QString();
    };
    Open(kWidth);
    QQuickItem *split = WaitShown(QStringLiteral("splitView"));
    ASSERT_TRUE(split);
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.control);
        QQuickItem *control = WaitShown(QString::fromLatin1(c.control));
        ASSERT_TRUE(control);
        // A loaded machine may end the slide before the click comes: a few tries to click into it.
        bool sliding = false;
        for (int attempt = 0; attempt < 5 && !sliding; ++attempt) {
            OpenMenu();
            ASSERT_TRUE(WaitUntil([&] { return split->property("IsPaneOpen").toBool(); }));
            Click(WaitShown(QStringLiteral("sub_") + entryToPick()));
            ASSERT_TRUE(WaitUntil([&] { return split->property("IsPaneClosing").toBool() || !split->property("IsPaneOpen").toBool(); }))
                << "the menu never began to slide out";
            sliding = split->property("IsPaneClosing").toBool();
            Click(control);
            if (sliding) {
                EXPECT_TRUE(WaitUntil([&] { return c.opened(Vm()); })) << "the click during the slide was lost";
                if (HasFailure())
                    Grab(QStringLiteral("slide-click-") + QString::fromLatin1(c.control));
            }
            // Closed again as a user closes them.
            if (Vm()->ShowSearchPrompt())
                Click(WaitShown(QStringLiteral("btnExitSearch")));
            else if (Vm()->IsMenuOpen()) {
                // Escape closes the menu once it has slid in (a click after the slide-out opens it anew).
                ASSERT_TRUE(WaitUntil([&] { return split->property("IsPaneOpen").toBool() && !split->property("IsPaneClosing").toBool(); }));
                Key(Qt::Key_Escape);
            }
            ASSERT_TRUE(WaitUntil([&] { return !Vm()->IsMenuOpen() && !Vm()->ShowSearchPrompt() && !split->property("IsPaneOpen").toBool(); }));
            Settle();
        }
        EXPECT_TRUE(sliding) << "no click came while the menu slid out";
    }
}

// In a narrow window a page holds one back arrow and its texts whole: an album's picture opened
// inside a post (the album's way back to its grid is not a second arrow), and the shortcuts' help,
// whose rows wrap inside the dialog instead of running past the window's edge.
TEST_F(NarrowJourney, APageHasOneBackArrowAndItsTextsFitTheWindow)
{
    Open(kWidth);
    QQuickItem *list = WaitShown(QStringLiteral("lstPosts"));
    ASSERT_TRUE(list);
    // Every control that shows a back arrow and that nothing covers.
    const auto arrows = [&] {
        int count = 0;
        std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
            if (!item->isVisible() || item->opacity() <= 0.01)
                return;
            if (item->property("glyph").toString() == QLatin1String("arrow-left") && OnTop(item))
                ++count;
            for (QQuickItem *child : item->childItems())
                walk(child);
        };
        walk(list->window()->contentItem());
        return count;
    };
    int album = -1;
    for (int i = 0; i < Vm()->PostList()->Count(); ++i)
        if (Vm()->PostList()->At(i)->article() == QLatin1String("fs04"))
            album = i;
    ASSERT_GE(album, 0);
    QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, album), Q_ARG(int, 1 /* ListView.Center */));
    Settle();
    OpenPost(album);
    if (HasFatalFailure())
        return;
    QQuickItem *grid = WaitShown(QStringLiteral("gridView"));
    ASSERT_TRUE(grid);
    QQuickItem *picture = Row(grid, 0);
    ASSERT_TRUE(picture);
    Click(picture);
    ASSERT_TRUE(WaitUntil([&] { return Vm()->SelectedPost()->ShowAlbumFlipView(); }));
    ASSERT_TRUE(WaitShown(QStringLiteral("btnAlbumBack")));
    EXPECT_EQ(arrows(), 1);
    if (HasFailure())
        Grab(QStringLiteral("narrow-album-arrows"));
    Click(WaitShown(QStringLiteral("btnAlbumBack")));
    EXPECT_TRUE(WaitShown(QStringLiteral("gridView")));
    Back();

    Key(Qt::Key_F1);
    QQuickItem *help = WaitShown(QStringLiteral("shortcutList"));
    ASSERT_TRUE(help);
    const QRectF window(QPointF(), help->window()->size());
    int rows = 0;
    for (QQuickItem *row : help->property("contentItem").value<QQuickItem *>()->childItems())
        for (QQuickItem *label : row->childItems()) {
            if (!label->inherits("QQuickText") || !label->isVisible())
                continue;
            ++rows;
            const QRectF at = label->mapRectToScene(QRectF(0, 0, label->width(), label->height()));
            EXPECT_TRUE(window.contains(at)) << label->property("text").toString().toStdString() << " runs out of the window";
            EXPECT_LE(label->property("contentWidth").toReal(), label->width() + 0.5) << label->property("text").toString().toStdString() << " is cut";
        }
    EXPECT_GT(rows, 20);
    Key(Qt::Key_Escape);
    EXPECT_TRUE(WaitUntil([&] { return !Shown(QStringLiteral("shortcutList")); }));
}

// A post of the profile opens as a page of its own, from its top too.
TEST_F(NarrowJourney, AProfilePostOpensAtItsTop)
{
    Open(kWidth);
    OpenFromMenuButton(QStringLiteral("btnAccount"), QStringLiteral("ProfileView"));
    QQuickItem *list = WaitShown(QStringLiteral("lstPosts"));
    ASSERT_TRUE(list);
    QQuickItem *row = Row(list, 0);
    ASSERT_TRUE(row);
    Click(WaitShown(QStringLiteral("tbTitle"), row));
    ASSERT_TRUE(WaitUntil([&] { return ShownPage() == QLatin1String("ProfileSinglePostView"); })) << ShownPage().toStdString();
    for (const char *part : {"tbTitle", "cbUpvote", "cbSaved"})
        EXPECT_TRUE(WaitShown(QString::fromLatin1(part))) << part;
    Settle();
    QQuickItem *comments = Shown(QStringLiteral("lstComments"));
    ASSERT_TRUE(comments);
    EXPECT_LE(comments->property("contentY").toReal() - comments->property("originY").toReal(), 0.5) << "opened scrolled into the comments";
    if (HasFailure())
        Grab(QStringLiteral("narrow-profile-post"));
    Back();
    EXPECT_EQ(ShownPage(), QStringLiteral("ProfileView"));
}
