#pragma once
// The arithmetic of swipe-to-vote, shared by both post cards and the comment row: from the
// gesture's horizontal translation x and the view's width it gives where the sliding panel, the
// card's inner content and the two indicators go, whether the release will vote, and how the two
// indicator backgrounds are coloured. The views only move their items and raise their events.
#include <optional>

class SwipeTracker
{
public:
    // The cards colour both indicators while armed and move their content past the limit; the
    // comment row colours only the swiped side and has no inner content.
    enum class Copy { Card, Comment };
    enum class Brush { Armed, Resting, Transparent };

    static constexpr double Limit = 100;     // the sliding panel stops here
    static constexpr double ArmThreshold = 70; // beyond +-70 the release votes
    static constexpr double IndicatorBase = 50;

    // One move: only what changes is set; nothing at all at exactly +-Limit.
    struct Step {
        bool changed = false;
        double panelX = 0;
        std::optional<double> upX;
        std::optional<double> downX;
        std::optional<double> contentX;
        Brush up = Brush::Resting;
        Brush down = Brush::Resting;
    };

    // What the release does.
    struct Release {
        bool vote = false;   // toggle a box, update the record and raise the vote event
        bool upvote = false; // which box (when vote)
        bool collapseUp = false;   // collapsed at once
        bool collapseDown = false;
    };

    explicit SwipeTracker(Copy copy) : m_copy(copy) {}

    // A new gesture; the armed flag of an earlier one never carries over.
    void Start() { m_armed = false; }
    Step Move(double x, double width);
    // x: the gesture's final translation; panelX: where the sliding panel stands.
    Release Finish(double x, double panelX);

    bool Armed() const { return m_armed; }

    // Where the release animations take everything back to.
    static double RestingUpX() { return -IndicatorBase; }
    static double RestingDownX(double width) { return width - IndicatorBase; }

private:
    Copy m_copy;
    bool m_armed = false;
};
