// The next-top-comment jump over a real list of comment rows, 100 px each in a 400 px list.
#include "TestSupport.h"
#include "Views/FlipView/NextTopComment.h"
#include "core/models/CommentRecords.h"
#include "core/models/ObservableCollection.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <gtest/gtest.h>
#include <memory>

namespace {
using Comments = ObservableCollection<modelComments::Data2>;

class NextTopCommentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window = std::make_unique<QQuickWindow>();
        window->resize(300, 400);
        QQmlComponent component(&engine);
        component.setData(R"(
            import QtQuick
            ListView {
                width: 300; height: 400
                delegate: Rectangle { required property var modelData; width: 300; height: 100 }
            })", QUrl());
        list = qobject_cast<QQuickItem *>(component.create());
        ASSERT_TRUE(list) << component.errorString().toStdString();
        list->setParentItem(window->contentItem());
    }
    void TearDown() override { delete list; }

    // One row per depth; `repeat` copies of the pattern.
    void Fill(std::initializer_list<int> depths, int repeat = 1)
    {
        for (int r = 0; r < repeat; ++r)
            for (int depth : depths) {
                auto row = std::make_shared<modelComments::Data2>();
                row->setCommentDepth(depth);
                comments.Add(row);
            }
        list->setProperty("model", QVariant::fromValue(static_cast<QObject *>(&comments)));
        QMetaObject::invokeMethod(list, "forceLayout");
    }
    qreal ContentY() const { return list->property("contentY").toReal(); }
    // Jumps and waits for the scroll to land.
    int Jump(qreal threshold, qreal margin)
    {
        const int row = NextTopComment::go(list, threshold, margin);
        testsupport::WaitUntil([this] { return list->findChildren<QObject *>(QStringLiteral("nextTopCommentScroll")).isEmpty(); });
        return row;
    }

    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
    QQuickItem *list = nullptr;
    Comments comments;
};
} // namespace

TEST_F(NextTopCommentTest, EachModeWalksTopLevelRows)
{
    const struct {
        const char *mode;
        qreal threshold, margin;
        // (row reached, contentY after) per press, from the top
        std::vector<std::pair<int, qreal>> presses;
    } cases[] = {
        // The top row at the viewport's top is passed over (0 is below 6); replies are skipped.
        {"tap", NextTopComment::TapThreshold, NextTopComment::TapMargin, {{3, 300}, {5, 500}, {9, 900}}},
        // 90 px below the top after each jump, then passed over (90 is below 96).
        {"swipe and fancy", NextTopComment::OffsetThreshold, NextTopComment::OffsetMargin, {{3, 210}, {5, 410}, {9, 810}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode);
        comments.Clear();
        Fill({0, 1, 2, 0, 1, 0, 1, 1, 1, 0, 1, 1, 1, 1});
        list->setProperty("contentY", 0);
        for (const auto &[row, y] : c.presses) {
            EXPECT_EQ(Jump(c.threshold, c.margin), row);
            EXPECT_DOUBLE_EQ(ContentY(), y);
        }
        // Only replies follow: nothing scrolls.
        EXPECT_EQ(Jump(c.threshold, c.margin), -1);
        EXPECT_DOUBLE_EQ(ContentY(), c.presses.back().second);
    }
}

TEST_F(NextTopCommentTest, RowsScreensAwayAndTheListsEnd)
{
    // The next top-level row 150 rows down, far beyond the realised ones.
    Fill({0});
    Fill({1}, 149);
    Fill({0});
    Fill({1}, 10);
    EXPECT_EQ(Jump(6, 0), 150);
    EXPECT_DOUBLE_EQ(ContentY(), 15000);
    // A row too near the end to reach the top: the list stops at its end.
    comments.Clear();
    Fill({0, 1, 1, 1, 1, 0, 1});
    EXPECT_EQ(Jump(6, 0), 5);
    EXPECT_DOUBLE_EQ(ContentY(), 300);
    EXPECT_EQ(Jump(6, 0), -1);
}

TEST_F(NextTopCommentTest, NothingToDo)
{
    Fill({});
    EXPECT_EQ(Jump(6, 0), -1);
    EXPECT_EQ(NextTopComment::go(nullptr, 6, 0), -1);
}
