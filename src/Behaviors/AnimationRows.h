#pragma once
// Animations as rows of data: which part, which property, to what value, for how long, after what
// delay. A row builds a Qt Quick property animation that runs from the property's value at its
// start. Offsets are the part's Translate transform (made when the part has none), rotations turn
// about the part's centre, and a batch of rows reports its end through `finished`.
#include <QAbstractAnimation>
#include <QList>
#include <QQuickItem>
#include <QString>
#include <functional>

namespace behaviors {

enum class VisualProperty { OffsetX, OffsetY, Opacity, RotationAngleInDegrees };

struct AnimationRow
{
    QString part;
    VisualProperty property = VisualProperty::Opacity;
    qreal target = 0;
    int durationMs = 0;
    int delayMs = 0;
    bool operator==(const AnimationRow &) const = default;
};

// The name the rows print for a property ("Offset.X", "Opacity", ...).
QString PropertyName(VisualProperty property);

// The item's first Translate transform; made and added when `create` and the item has none.
QObject *OffsetTransform(QQuickItem *item, bool create = true);
QPointF Offset(QQuickItem *item);
void SetOffset(QQuickItem *item, QPointF offset);

qreal ValueOf(QQuickItem *item, VisualProperty property);
void SetValue(QQuickItem *item, VisualProperty property, qreal value);

// The animation of one row on `part` (not started): a pause for the delay, then the change.
// Durations and delays go through the time scale. Null when there is no part.
QAbstractAnimation *Build(const AnimationRow &row, QQuickItem *part, QObject *owner);

using PartLookup = std::function<QQuickItem *(const QString &part)>;
// Every row on its part, started together in row order; the group's `finished` is the end of the
// batch. A row whose part is missing is left out. The group deletes itself when stopped.
QAbstractAnimation *StartBatch(const QList<AnimationRow> &rows, const PartLookup &partOf, QObject *owner);

// The first item below `parent` (depth first, a parent before its children) named `name`.
QQuickItem *FindPart(QQuickItem *parent, const QString &name);

} // namespace behaviors
