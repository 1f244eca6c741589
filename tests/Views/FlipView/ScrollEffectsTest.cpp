// The swipe and fancy views' scroll-linked numbers.
#include "Views/FlipView/ScrollEffects.h"

#include <gtest/gtest.h>

TEST(ScrollEffects, FancyExpressions)
{
    const struct {
        qreal ty, clampSize;
        qreal progress, offset, blur, parentScale;
    } cases[] = {
        {0, 400, 0, 0, 0, 1},
        {-200, 400, 0.5, 80, 4, 0.9},
        {-400, 400, 1, 0, 8, 0.8},   // scrolled out: the parallax offset drops back
        {-900, 400, 1, 0, 8, 0.8},
        {-200, 0, 0, 80, 0, 1},      // no content height yet
        {60, 400, 0, -24, 0, 1},     // pulled down
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.ty);
        const qreal p = ScrollEffects::progress(c.ty, c.clampSize);
        EXPECT_DOUBLE_EQ(p, c.progress);
        EXPECT_DOUBLE_EQ(ScrollEffects::parallaxOffset(c.ty, p), c.offset);
        EXPECT_DOUBLE_EQ(ScrollEffects::blurAmount(p), c.blur);
        EXPECT_NEAR(ScrollEffects::parentScale(p), c.parentScale, 1e-12);
    }
    EXPECT_DOUBLE_EQ(ScrollEffects::pullScale(0), 1);
    EXPECT_DOUBLE_EQ(ScrollEffects::pullScale(-100), 1);
    EXPECT_DOUBLE_EQ(ScrollEffects::pullScale(50), 1.075);
    EXPECT_DOUBLE_EQ(ScrollEffects::pullScale(150), 1.225);
    EXPECT_DOUBLE_EQ(ScrollEffects::pullScale(400), 1.225);
}

TEST(ScrollEffects, Thresholds)
{
    const struct {
        qreal offset;
        bool flipBlur, viewerBlur, pastHalf;
    } cases[] = {
        {10, false, false, false},   // exactly 10 detaches
        {11, true, true, false},
        {400, true, true, false},    // exactly half of 800 is not past it
        {401, true, true, true},
        {800, false, true, true},    // the view's height: off in the flip item only
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.offset);
        EXPECT_EQ(ScrollEffects::blurAttached(c.offset, 800, true), c.flipBlur);
        EXPECT_EQ(ScrollEffects::blurAttached(c.offset, 800, false), c.viewerBlur);
        EXPECT_EQ(ScrollEffects::pastHalf(c.offset, 800), c.pastHalf);
    }
}
