// The post list pages on as the user scrolls to its end, however they scroll: each page is asked
// for once, its rows show, and nothing more is asked past the listing's last page.
#include "JourneyFixture.h"

#include <QTest>
#include <functional>
#include <map>

using testsupport::WaitUntil;

namespace {
// The demo's front page: three pages, the last without a cursor to a next one.
constexpr int kFrontPagePosts = 25;
constexpr int kFurtherPages = 2;
} // namespace

class PagingJourney : public JourneyTest
{
protected:
    // How often each cursor of the front page was asked for.
    std::map<std::string, int> PagesAsked() const
    {
        std::map<std::string, int> asked;
        for (const auto &request : demo->Requests()) {
            const auto at = request.target.find("after=");
            if (request.path.find("/hot") != std::string::npos && at != std::string::npos)
                ++asked[request.target.substr(at + 6, request.target.find('&', at) - at - 6)];
        }
        return asked;
    }

    bool LastRowShows(QQuickItem *list)
    {
        const int count = list->property("count").toInt();
        QQuickItem *last = count > 0 ? Row(list, count - 1) : nullptr;
        if (!last || !last->isVisible())
            return false;
        const QRectF view = list->mapRectToScene(QRectF(0, 0, list->width(), list->height()));
        return view.intersects(last->mapRectToScene(QRectF(0, 0, last->width(), last->height())));
    }

    // The list's scroll bar handle dragged to the bar's foot.
    void DragScrollBarDown(QQuickItem *list)
    {
        QQuickItem *bar = nullptr;
        for (QQuickItem *item : list->childItems())
            if (item->inherits("QQuickScrollBar") && item->isVisible())
                bar = item;
        if (!bar)
            bar = list->property("ScrollBar.vertical").value<QQuickItem *>();
        ASSERT_TRUE(bar) << "no scroll bar";
        auto *handle = bar->property("contentItem").value<QQuickItem *>();
        ASSERT_TRUE(handle);
        QQuickWindow *w = list->window();
        const QPoint from = handle->mapToScene(QPointF(handle->width() / 2, handle->height() / 2)).toPoint();
        const QPoint to(from.x(), int(bar->mapToScene(QPointF(0, bar->height())).y()) + 20);
        QTest::mouseMove(w, from);
        QTest::mousePress(w, Qt::LeftButton, {}, from, 20);
        for (int step = 1; step <= 5; ++step)
            QTest::mouseMove(w, from + (to - from) * step / 5, 16);
        QTest::mouseRelease(w, Qt::LeftButton, {}, to, 20);
    }
};

TEST_F(PagingJourney, TheEndOfTheListAsksForEachPageOnceAndShowsIt)
{
    const struct
    {
        const char *way;
        std::function<void(QQuickItem *)> scroll;
    } kWays[] = {
        {"the mouse wheel", [this](QQuickItem *list) { Wheel(list, 6); }},
        {"the scroll bar", [this](QQuickItem *list) { DragScrollBarDown(list); }},
        {"End", [this](QQuickItem *) { Key(Qt::Key_End); }},
        {"Page Down", [this](QQuickItem *) { Key(Qt::Key_PageDown); }},
    };
    for (const auto &way : kWays) {
        SCOPED_TRACE(way.way);
        Open();
        QQuickItem *list = WaitShown(QStringLiteral("lstPosts"));
        ASSERT_TRUE(list);
        // The keys act on the list once a row of it has been clicked.
        Click(Row(list, 0));
        Settle();
        demo->ClearRequests();
        const bool all = WaitUntil([&] {
            way.scroll(list);
            QTest::qWait(100);
            return Vm()->PostList()->Count() == kFrontPagePosts && !Vm()->LoadingMorePosts() && LastRowShows(list);
        }, std::chrono::seconds(60));
        if (!all)
            Grab(QStringLiteral("paging-") + QString::fromLatin1(way.way).replace(u' ', u'-'));
        ASSERT_TRUE(all) << Vm()->PostList()->Count() << " rows";
        // Scrolled on at the end: the listing has no more pages to ask for.
        for (int turn = 0; turn < 6; ++turn) {
            way.scroll(list);
            Settle();
        }
        const auto asked = PagesAsked();
        EXPECT_EQ(int(asked.size()), kFurtherPages) << "each page after the first, and none past the last";
        for (const auto &[cursor, times] : asked)
            EXPECT_EQ(times, 1) << cursor;
        EXPECT_EQ(Vm()->PostList()->Count(), kFrontPagePosts);
        Close();
    }
}
