/*
 * Turns a drag distance into places and colours, and settles at the release which way it votes.
 * Move works statelessly except for the armed flag, which Finish reads and then clears. The
 * release is therefore judged by the last Move, not by its own x.
 */
#include "Views/SwipeTracker.h"

SwipeTracker::Step SwipeTracker::Move(double x, double width)
{
    Step step;
    if (x > -Limit && x < Limit) {
        step.changed = true;
        step.panelX = x;
        // Indicators travel at half the drag: at x = 40 the up one stands at -30, having rested at
        // -50.
        step.upX = x * 0.5 - IndicatorBase;
        step.downX = width + x * 0.5 - IndicatorBase;
        m_armed = x > ArmThreshold || x < -ArmThreshold;
        if (m_copy == Copy::Card) {
            step.up = step.down = m_armed ? Brush::Armed : Brush::Resting;
        } else {
            step.up = x > ArmThreshold ? Brush::Armed : Brush::Transparent;
            step.down = x < -ArmThreshold ? Brush::Armed : Brush::Transparent;
        }
        return step;
    }
    // At exactly 100 the armed flag keeps its earlier value.
    if (x == Limit || x == -Limit)
        return step;
    const bool right = x > Limit;
    step.changed = true;
    m_armed = true;
    step.panelX = right ? Limit : -Limit;
    if (right)
        step.upX = 0;
    else
        step.downX = width - Limit;
    // Content follows at a fifth of the excess: x = 150 gives 10.
    if (m_copy == Copy::Card)
        step.contentX = (right ? x - Limit : x + Limit) / 5;
    step.up = step.down = Brush::Armed;
    return step;
}

SwipeTracker::Release SwipeTracker::Finish(double x, double panelX)
{
    Release release;
    if (m_armed) {
        release.vote = true;
        release.upvote = panelX > 0;
        release.collapseDown = release.upvote;
        release.collapseUp = !release.upvote;
    } else if (x < 1) {
        // Unarmed, a zero or leftward x collapses the up side.
        release.collapseUp = true;
    } else {
        release.collapseDown = true;
    }
    m_armed = false;
    return release;
}
