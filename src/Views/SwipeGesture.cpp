/*
 * Turns a horizontal drag into item positions and colours. Started shows the two action grids,
 * Moved applies what the tracker computes, and Completed returns the outcome to the caller.
 * SlideBack is a separate call that returns the items to rest and then emits Settled. Missing
 * items are skipped, so a view may supply only some of the parts.
 */
#include "Views/SwipeGesture.h"

#include "Views/ViewSupport.h"
#include "platform/Delay.h"

#include <QPropertyAnimation>

using namespace std::chrono_literals;

namespace {
// Serves as both the slide's duration and the wait before the grids are hidden; the two must stay
// together.
constexpr auto kSlideBack = 200ms;
constexpr auto kCollapseAfter = 200ms;
} // namespace

SwipeGesture::SwipeGesture(SwipeTracker::Copy copy, QObject *parent) : QObject(parent), m_tracker(copy), m_copy(copy) {}

void SwipeGesture::Started()
{
    m_tracker.Start();
    for (QQuickItem *grid : {parts.upGrid.data(), parts.downGrid.data()})
        if (grid)
            grid->setVisible(true);
}

void SwipeGesture::Paint(QQuickItem *background, SwipeTracker::Brush brush)
{
    if (!background)
        return;
    const QColor color = brush == SwipeTracker::Brush::Armed     ? views::ThemeColor(QStringLiteral("MainColor"))
                         : brush == SwipeTracker::Brush::Resting ? views::ThemeColor(QStringLiteral("SubRedditPointerOverItemBackground"))
                                                                 : QColor(Qt::transparent);
    // Set by property name, so any item with a color property can serve as background.
    background->setProperty("color", color);
}

void SwipeGesture::Moved(double x)
{
    // Without a view the tracker gets a width of 0.
    const double width = parts.view ? parts.view->width() : 0;
    const SwipeTracker::Step step = m_tracker.Move(x, width);
    if (!step.changed)
        return;
    if (parts.panel)
        parts.panel->setX(float(step.panelX));
    // An absent position means the item stays where it is, which differs from a position of 0.
    if (step.upX && parts.upGrid)
        parts.upGrid->setX(float(*step.upX));
    if (step.downX && parts.downGrid)
        parts.downGrid->setX(float(*step.downX));
    if (step.contentX && parts.content)
        parts.content->setX(float(*step.contentX));
    Paint(parts.upBackground, step.up);
    Paint(parts.downBackground, step.down);
}

SwipeTracker::Release SwipeGesture::Completed(double x)
{
    // The panel's real position is passed along with the drag distance, since the two need not be
    // equal.
    const SwipeTracker::Release release = m_tracker.Finish(x, parts.panel ? parts.panel->x() : 0);
    if (release.collapseUp && parts.upGrid)
        parts.upGrid->setVisible(false);
    if (release.collapseDown && parts.downGrid)
        parts.downGrid->setVisible(false);
    return release;
}

void SwipeGesture::Animate(QQuickItem *item, double to)
{
    if (!item)
        return;
    // No start value is set, so the slide begins wherever the item is now. The item owns the
    // animation, which therefore cannot outlive it.
    auto *animation = new QPropertyAnimation(item, "x", item);
    animation->setEndValue(to);
    animation->setDuration(int(platform::Scaled(kSlideBack).count()));
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

QCoro::Task<> SwipeGesture::SlideBack()
{
    QPointer<SwipeGesture> self(this);
    Paint(parts.upBackground, SwipeTracker::Brush::Resting);
    Paint(parts.downBackground, SwipeTracker::Brush::Resting);
    const double width = parts.view ? parts.view->width() : 0;
    Animate(parts.panel, 0);
    // Only the card copy slides its content back separately.
    if (m_copy == SwipeTracker::Copy::Card)
        Animate(parts.content, 0);
    Animate(parts.upGrid, SwipeTracker::RestingUpX());
    Animate(parts.downGrid, SwipeTracker::RestingDownX(width));
    co_await platform::Delay(kSlideBack);
    // The gesture may be destroyed during the wait, and its parts with it.
    if (!self)
        co_return;
    // Hidden only now, as hiding them earlier would cut the slide short. The pointers are read
    // again because an item may have gone in the meantime.
    for (QQuickItem *grid : {parts.upGrid.data(), parts.downGrid.data()})
        if (grid)
            grid->setVisible(false);
    emit Settled();
}
