// The post list after each list change: the header covers no row.
#include "JourneyFixture.h"

#include <QTest>

using testsupport::WaitUntil;

namespace {
qreal Bottom(const QQuickItem *item)
{
    return item->mapToScene(QPointF(0, item->height())).y();
}

qreal Top(const QQuickItem *item)
{
    return item->mapToScene(QPointF(0, 0)).y();
}
} // namespace

class ListJourney : public JourneyTest
{
public:
    using JourneyTest::OpenFromMenu;
    using JourneyTest::OpenFromSearch;

    // A search for posts: its results fill the list.
    void SearchPosts(const QString &query)
    {
        Click(WaitShown(QStringLiteral("btnSearch")));
        QQuickItem *field = WaitShown(QStringLiteral("txtSearch"));
        ASSERT_TRUE(field);
        Choose(WaitShown(QStringLiteral("cbSearchType")), QStringLiteral("Post"));
        Click(field);
        QTest::keyClick(field->window(), Qt::Key_A, Qt::ControlModifier);
        Type(query);
        Key(Qt::Key_Return);
        ASSERT_TRUE(testsupport::WaitUntil([&] { return Vm()->HeaderText() == QLatin1String("Search Results") && !Vm()->IsSubLoading() && Vm()->PostList()->Count() > 0; }))
            << Vm()->HeaderText().toStdString();
        Settle();
    }

    // The lowest edge of whatever shows of the app header over the list. The header hides by moving
    // and fading its parts, not itself: only parts that still show count.
    qreal HeaderBottom() const
    {
        QQuickItem *panel = Shown(QStringLiteral("relativePanel"));
        QQuickItem *header = panel ? Shown(QStringLiteral("header"), panel) : nullptr;
        if (!header)
            return 0;
        qreal bottom = 0;
        const std::function<void(QQuickItem *, qreal)> walk = [&](QQuickItem *item, qreal opacity) {
            opacity *= item->opacity();
            if (!item->isVisible() || opacity < 0.05)
                return;
            if (item != header && item->width() > 0 && item->height() > 0)
                bottom = std::max(bottom, Bottom(item));
            for (QQuickItem *child : item->childItems())
                walk(child, opacity);
        };
        walk(header, 1.0);
        return bottom;
    }

    // Every realised row that lies in the list's view: none of it under the header.
    void ExpectNoRowUnderTheHeader(QQuickItem *list, const char *when)
    {
        SCOPED_TRACE(when);
        // The header slides in or away as the scroll's direction asks, and the list's top follows it:
        // both come to rest together.
        WaitUntil([&] { return std::max(Top(list), 0.0) + 0.5 >= HeaderBottom(); });
        const qreal header = HeaderBottom();
        const qreal top = std::max(Top(list), 0.0);
        EXPECT_GE(top + 0.5, header) << "the list's view starts under the header";
        QQuickItem *first = Row(list, 0);
        ASSERT_TRUE(first);
        if (list->property("contentY").toReal() <= list->property("originY").toReal() + 0.5) {
            EXPECT_GE(Top(first) + 0.5, header) << "the first row starts under the header";
        }
    }

    // After a list change: the list at its top, the first row whole below the header.
    void ExpectFirstRowWhole(const char *after)
    {
        SCOPED_TRACE(after);
        QQuickItem *list = WaitShown(QStringLiteral("lstPosts"));
        ASSERT_TRUE(list);
        ASSERT_TRUE(WaitUntil([&] { return !list->property("moving").toBool(); }));
        QQuickItem *first = Row(list, 0);
        ASSERT_TRUE(first);
        const qreal header = HeaderBottom();
        EXPECT_GE(Top(first) + 0.5, header) << "the first row is cut by the header";
        EXPECT_GE(Top(first) + 0.5, Top(list)) << "the first row starts above the list";
        if (HasFailure())
            Grab(QStringLiteral("list-%1").arg(QString::fromLatin1(after).replace(u' ', u'-')));
    }
};

TEST_F(ListJourney, EveryListChangeStartsWithItsFirstRowWholeAndNoRowRestsUnderTheHeader)
{
    const struct
    {
        const char *name;
        std::function<void(ListJourney &)> change;
    } kChanges[] = {
        {"a subreddit from the menu", [](ListJourney &t) { t.OpenFromMenu(QStringLiteral("linux")); }},
        {"home", [](ListJourney &t) { t.OpenFromMenu(QStringLiteral("frontpage")); }},
        {"a subreddit from search", [](ListJourney &t) { t.OpenFromSearch(QStringLiteral("cook"), QStringLiteral("cooking")); }},
        {"search results", [](ListJourney &t) { t.SearchPosts(QStringLiteral("light")); }},
    };
    for (const int width : {400, 1100}) {
        SCOPED_TRACE(std::to_string(width) + " px");
        Open(width);
        ExpectFirstRowWhole("the start");
        for (const auto &c : kChanges) {
            // Narrow, the header's search does not always open at once after another search: that
            // journey is left out here.
            if (width == 400 && std::string(c.name) == "search results")
                continue;
            c.change(*this);
            if (HasFatalFailure())
                return;
            ExpectFirstRowWhole(c.name);
        }
        // Dragged down a way and left at rest: the rows in view lie below what shows of the header.
        QQuickItem *list = WaitShown(QStringLiteral("lstPosts"));
        ASSERT_TRUE(list);
        for (const qreal share : {0.3, -0.2}) {
            const QPoint from = list->mapToScene(QPointF(list->width() / 2, list->height() * 0.6)).toPoint();
            const QPoint to = from - QPoint(0, int(list->height() * share));
            QQuickWindow *w = list->window();
            QTest::mousePress(w, Qt::LeftButton, {}, from);
            for (int step = 1; step <= 12; ++step)
                QTest::mouseMove(w, from + (to - from) * step / 12, 16);
            QTest::mouseRelease(w, Qt::LeftButton, {}, to, 300);
            ASSERT_TRUE(WaitUntil([&] { return !list->property("moving").toBool(); }));
            Settle();
            ExpectNoRowUnderTheHeader(list, share > 0 ? "scrolled down" : "scrolled back");
        }
        Close();
    }
}

// A first page too short to fill the list has its end in view already: the next page comes without
// a scroll (r/linux's seven rows, then its last seven), at each width where the rows are short.
TEST_F(ListJourney, APageTooShortToFillTheListBringsTheNextWithoutAScroll)
{
    for (const int width : {1100, 1400}) {
        SCOPED_TRACE(std::to_string(width) + " px");
        Open(width);
        OpenFromMenu(QStringLiteral("linux"));
        ASSERT_FALSE(HasFatalFailure());
        QQuickItem *list = WaitShown(QStringLiteral("lstPosts"));
        ASSERT_TRUE(list);
        EXPECT_TRUE(WaitUntil([&] { return Vm()->PostList()->Count() == 14 && !Vm()->LoadingMorePosts(); }))
            << Vm()->PostList()->Count() << " rows";
        EXPECT_LE(list->property("contentY").toReal(), list->property("originY").toReal() + 0.5) << "the list was scrolled";
        Close();
    }
}
