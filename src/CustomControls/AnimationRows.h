#pragma once
// An animation as a row of data: which part, which property, to what, for how long, after what
// delay. Offsets are the part's Translate transform; the rows build Qt Quick property animations.
#include <QAbstractAnimation>
#include <QList>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <functional>
#include <optional>

namespace customcontrols {

enum class AnimatedProperty { OffsetY, Opacity };

struct AnimationRow
{
    QString part;
    AnimatedProperty property = AnimatedProperty::OffsetY;
    qreal target = 0;
    int durationMs = 0;
    std::optional<int> delayMs;
    bool operator==(const AnimationRow &) const = default;
};

// The part's offset transform (its first Translate); null when it has none.
QObject *OffsetOf(QQuickItem *part);
std::optional<qreal> OffsetY(QQuickItem *part);
void SetOffsetY(QQuickItem *part, qreal y);

// Starts one row on `part`, from the property's current value (durations and delays through the
// time scale). Null when the part or its offset is missing.
QAbstractAnimation *Start(const AnimationRow &row, QQuickItem *part, QObject *owner);

} // namespace customcontrols
