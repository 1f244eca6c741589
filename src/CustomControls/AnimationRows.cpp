/*
 * Runs one AnimationRow on an item, or reads and sets the item's vertical offset directly. Offsets
 * live on the transform object that OffsetOf finds, so the item's own y is not touched. An item
 * without that transform is passed over quietly.
 */
#include "CustomControls/AnimationRows.h"

#include "platform/Delay.h"
#include "platform/SplitView.h"

#include <QPauseAnimation>
#include <QPropertyAnimation>
#include <QSequentialAnimationGroup>

namespace customcontrols {

QObject *OffsetOf(QQuickItem *part)
{
    return platform::SplitView::OffsetOf(part);
}

std::optional<qreal> OffsetY(QQuickItem *part)
{
    QObject *offset = OffsetOf(part);
    if (!offset)
        return std::nullopt;
    return offset->property("y").toReal();
}

void SetOffsetY(QQuickItem *part, qreal y)
{
    if (QObject *offset = OffsetOf(part))
        offset->setProperty("y", y);
}

QAbstractAnimation *Start(const AnimationRow &row, QQuickItem *part, QObject *owner)
{
    QObject *target = row.property == AnimatedProperty::OffsetY ? OffsetOf(part) : part;
    if (!target)
        return nullptr;
    const QByteArray name = row.property == AnimatedProperty::OffsetY ? "y" : "opacity";
    // With no start value set, the current value is taken when the pause ends, not when Start is
    // called.
    auto *animation = new QPropertyAnimation(target, name);
    animation->setEndValue(row.target);
    animation->setDuration(int(platform::Scaled(std::chrono::milliseconds(row.durationMs)).count()));
    animation->setEasingCurve(QEasingCurve::OutCubic);
    auto *group = new QSequentialAnimationGroup(owner);
    if (row.delayMs && *row.delayMs > 0)
        group->addPause(int(platform::Scaled(std::chrono::milliseconds(*row.delayMs)).count()));
    group->addAnimation(animation);
    // The group deletes itself and its animations on stopping, so callers must not keep the
    // returned pointer unguarded.
    group->start(QAbstractAnimation::DeleteWhenStopped);
    return group;
}

} // namespace customcontrols
