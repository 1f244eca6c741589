/*
 * Checks the arithmetic of a swipe without a window or QML. A gesture runs Start, then any number
 * of Move calls with the drag distance and the width, then Finish, which decides on the vote and
 * on the side to collapse. The armed state lives in the tracker between these calls, so the tests
 * look at what the last move leaves behind and at what Start clears. The card and comment copies
 * share the movement but differ in colours and in the content shift.
 */
#include "Views/SwipeTracker.h"

#include <gtest/gtest.h>

using Brush = SwipeTracker::Brush;
using Copy = SwipeTracker::Copy;

// Up to 100 either way the panel follows the drag and the two sides move at half its speed. At 70
// the up side is at -50 + 35 = -15 and the down side at 350 + 35 = 385. Past 100 the panel is held
// there. Arming needs more than 70.
TEST(SwipeTracker, MovesInsideAndBeyondTheLimit)
{
    constexpr double W = 400;
    const struct
    {
        const char *name;
        Copy copy;
        double x;
        bool changed;
        double panel;
        // An empty value means that the step leaves this part where it is.
        std::optional<double> up, down, content;
        bool armed;
        Brush upBrush, downBrush;
    } cases[] = {
        {"card at rest", Copy::Card, 0, true, 0, -50, 350, {}, false, Brush::Resting, Brush::Resting},
        {"card at 70 is not armed", Copy::Card, 70, true, 70, -15, 385, {}, false, Brush::Resting, Brush::Resting},
        {"card at 71 arms both", Copy::Card, 71, true, 71, -14.5, 385.5, {}, true, Brush::Armed, Brush::Armed},
        {"card at -71", Copy::Card, -71, true, -71, -85.5, 314.5, {}, true, Brush::Armed, Brush::Armed},
        {"card held right at 150", Copy::Card, 150, true, 100, 0, {}, 10, true, Brush::Armed, Brush::Armed},
        {"card held left at -150", Copy::Card, -150, true, -100, {}, 300, -10, true, Brush::Armed, Brush::Armed},
        {"exactly at the limit nothing moves", Copy::Card, 100, false, 0, {}, {}, {}, false, Brush::Resting, Brush::Resting},
        {"row at 80 colours only up", Copy::Comment, 80, true, 80, -10, 390, {}, true, Brush::Armed, Brush::Transparent},
        {"row at -80 colours only down", Copy::Comment, -80, true, -80, -90, 310, {}, true, Brush::Transparent, Brush::Armed},
        {"row at 30 is transparent", Copy::Comment, 30, true, 30, -35, 365, {}, false, Brush::Transparent, Brush::Transparent},
        {"row at 120 colours both, no content", Copy::Comment, 120, true, 100, 0, {}, {}, true, Brush::Armed, Brush::Armed},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SwipeTracker tracker(c.copy);
        tracker.Start();
        const SwipeTracker::Step step = tracker.Move(c.x, W);
        EXPECT_EQ(step.changed, c.changed);
        EXPECT_EQ(tracker.Armed(), c.armed);
        // At exactly 100 neither the moving nor the held branch applies, so the step has no
        // positions to compare.
        if (!c.changed)
            continue;
        EXPECT_DOUBLE_EQ(step.panelX, c.panel);
        EXPECT_EQ(step.upX, c.up);
        EXPECT_EQ(step.downX, c.down);
        EXPECT_EQ(step.contentX, c.content);
        EXPECT_EQ(step.up, c.upBrush);
        EXPECT_EQ(step.down, c.downBrush);
    }
}

TEST(SwipeTracker, ReleaseDecisions)
{
    constexpr double W = 400;
    {
        SCOPED_TRACE("past 70 and back to 30: no vote, the right side collapses");
        SwipeTracker tracker(Copy::Card);
        tracker.Start();
        tracker.Move(90, W);
        // The last position decides, not the furthest one: 90 armed the vote and 30 takes it back.
        tracker.Move(30, W);
        const auto release = tracker.Finish(30, 30);
        EXPECT_FALSE(release.vote);
        EXPECT_TRUE(release.collapseDown);
        EXPECT_FALSE(release.collapseUp);
    }
    {
        SCOPED_TRACE("held left: a downvote, the up side collapses");
        SwipeTracker tracker(Copy::Card);
        tracker.Start();
        tracker.Move(-150, W);
        // The drag went to -150 while the panel was held at -100, so the two arguments differ
        // here.
        const auto release = tracker.Finish(-150, -100);
        EXPECT_TRUE(release.vote);
        EXPECT_FALSE(release.upvote);
        EXPECT_TRUE(release.collapseUp);
    }
    {
        SCOPED_TRACE("a move-less gesture after an armed one does not vote");
        SwipeTracker tracker(Copy::Comment);
        tracker.Start();
        tracker.Move(90, W);
        EXPECT_TRUE(tracker.Finish(90, 90).vote);
        tracker.Start();
        const auto release = tracker.Finish(0, 0);
        EXPECT_FALSE(release.vote);
        // With no movement to either side, zero is treated like a swipe to the left.
        EXPECT_TRUE(release.collapseUp);
    }
}
