/*
 * Plays rows of property changes on the named parts of an item, and reads or writes the same
 * properties directly. StartBatch looks up each row's part, Build turns the row into an optional
 * pause followed by a RowAnimation, and the batch runs them all in parallel. Offsets live in a
 * Translate attached to the item, so moving a part leaves its x and y alone. Animations of one
 * property share a table that names the current writer; a newer start takes the entry over and the
 * older animation goes on without effect.
 */
#include "Behaviors/AnimationRows.h"

#include "platform/Delay.h"
#include "platform/EngineComponent.h"
#include "platform/SplitView.h"

#include <QParallelAnimationGroup>
#include <QHash>
#include <QPointer>
#include <QVariantAnimation>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickTransform>
#include <QSequentialAnimationGroup>

namespace behaviors {
namespace {

// Runs from the property's value at its start, and gives way to a later animation of the same
// property (the newest start wins, as a new animation of a visual property replaces the old).
class RowAnimation : public QVariantAnimation
{
public:
    RowAnimation(QObject *target, QByteArray property, QObject *parent)
        : QVariantAnimation(parent), m_target(target), m_key(target, std::move(property))
    {
    }
    ~RowAnimation() override
    {
        // Removes the entry only if it is still this animation's own; a later animation may have
        // taken it over and must keep it.
        auto it = Writers().find(m_key);
        if (it != Writers().end() && it.value() == this)
            Writers().erase(it);
    }

protected:
    void updateState(State newState, State oldState) override
    {
        // Only a start from Stopped reads the value and claims the property; resuming from a pause
        // does neither. If a fade to 1 has reached 0.4 when a fade to 0 starts, the new one runs
        // from 0.4 without a jump and the old one stops writing.
        if (newState == Running && oldState == Stopped && m_target) {
            setStartValue(m_target->property(m_key.second.constData()).toReal());
            Writers()[m_key] = this;
        }
        QVariantAnimation::updateState(newState, oldState);
    }
    void updateCurrentValue(const QVariant &value) override
    {
        if (m_target && Writers().value(m_key) == this)
            m_target->setProperty(m_key.second.constData(), value);
    }

private:
    // One table for the whole process, keyed by target and property name and used without a lock,
    // so these animations belong on one thread.
    static QHash<QPair<QObject *, QByteArray>, QPointer<RowAnimation>> &Writers()
    {
        static QHash<QPair<QObject *, QByteArray>, QPointer<RowAnimation>> writers;
        return writers;
    }
    // Becomes null when the target is destroyed, which ends the writing. The raw pointer in m_key
    // serves only as a lookup key and is never followed.
    QPointer<QObject> m_target;
    // The target as it was, so the entry goes also when the target has gone first.
    QPair<QObject *, QByteArray> m_key;
};

} // namespace

QString PropertyName(VisualProperty property)
{
    switch (property) {
    case VisualProperty::OffsetX:
        return QStringLiteral("Offset.X");
    case VisualProperty::OffsetY:
        return QStringLiteral("Offset.Y");
    case VisualProperty::Opacity:
        return QStringLiteral("Opacity");
    case VisualProperty::RotationAngleInDegrees:
        return QStringLiteral("RotationAngleInDegrees");
    }
    return {};
}

// Gives the item's offset transform, making one only if asked to. The result is null without an
// item, without an engine, or when the component yields no transform, so callers have to check it.
QObject *OffsetTransform(QQuickItem *item, bool create)
{
    if (!item)
        return nullptr;
    // An existing offset is reused; a second Translate would add its shift to the first.
    if (QQuickTransform *existing = platform::SplitView::OffsetOf(item))
        return existing;
    if (!create)
        return nullptr;
    // Translate is only reachable through the engine; an item made without one gets no offset.
    QQmlEngine *engine = qmlEngine(item);
    if (!engine)
        return nullptr;
    QQmlComponent *component = platform::EngineComponent(*engine, QStringLiteral("Offset"), "import QtQuick\nTranslate {}",
                                                         QUrl(QStringLiteral("qrc:/Brindlecap/Behaviors/Offset.qml")));
    auto *translate = qobject_cast<QQuickTransform *>(component->create());
    if (!translate)
        return nullptr;
    // The item becomes the owner, so the transform goes when the item does.
    translate->setParent(item);
    QQmlListProperty<QQuickTransform> transforms = item->transform();
    transforms.append(&transforms, translate);
    return translate;
}

QPointF Offset(QQuickItem *item)
{
    // Reading creates nothing: an item without a transform counts as being at (0, 0).
    QObject *offset = OffsetTransform(item, false);
    return offset ? QPointF(offset->property("x").toReal(), offset->property("y").toReal()) : QPointF();
}

void SetOffset(QQuickItem *item, QPointF offset)
{
    if (QObject *transform = OffsetTransform(item)) {
        transform->setProperty("x", offset.x());
        transform->setProperty("y", offset.y());
    }
}

qreal ValueOf(QQuickItem *item, VisualProperty property)
{
    if (!item)
        return 0;
    switch (property) {
    case VisualProperty::OffsetX:
        return Offset(item).x();
    case VisualProperty::OffsetY:
        return Offset(item).y();
    case VisualProperty::Opacity:
        return item->opacity();
    case VisualProperty::RotationAngleInDegrees:
        return item->rotation();
    }
    return 0;
}

void SetValue(QQuickItem *item, VisualProperty property, qreal value)
{
    if (!item)
        return;
    switch (property) {
    case VisualProperty::OffsetX:
        // SetOffset writes both axes, so the other one is read back to keep it: at (10, 5),
        // setting OffsetX to 30 gives (30, 5).
        SetOffset(item, {value, Offset(item).y()});
        break;
    case VisualProperty::OffsetY:
        SetOffset(item, {Offset(item).x(), value});
        break;
    case VisualProperty::Opacity:
        item->setOpacity(value);
        break;
    case VisualProperty::RotationAngleInDegrees:
        // Set before the angle, so the item turns about its middle whatever origin it had.
        item->setTransformOrigin(QQuickItem::Center);
        item->setRotation(value);
        break;
    }
}

// Returns null when the part is missing or can't be given an offset, and StartBatch then skips the
// row. Otherwise `owner` owns the returned sequence.
QAbstractAnimation *Build(const AnimationRow &row, QQuickItem *part, QObject *owner)
{
    if (!part)
        return nullptr;
    QObject *target = part;
    QByteArray name;
    switch (row.property) {
    case VisualProperty::OffsetX:
    case VisualProperty::OffsetY:
        // Offset rows animate "x" or "y" of the transform rather than of the item, whose own
        // position may be set by its layout.
        target = OffsetTransform(part);
        name = row.property == VisualProperty::OffsetX ? "x" : "y";
        break;
    case VisualProperty::Opacity:
        name = "opacity";
        break;
    case VisualProperty::RotationAngleInDegrees:
        part->setTransformOrigin(QQuickItem::Center);
        name = "rotation";
        break;
    }
    if (!target)
        return nullptr;
    auto *change = new RowAnimation(target, name, nullptr);
    // No start value is given here, as RowAnimation reads it when it begins to run. With a delay
    // that is after the pause, so changes made in the meantime are taken in.
    change->setEndValue(row.target);
    change->setDuration(int(platform::Scaled(std::chrono::milliseconds(row.durationMs)).count()));
    change->setEasingCurve(QEasingCurve::OutCubic);
    auto *sequence = new QSequentialAnimationGroup(owner);
    // Delay and duration go through the same scaling, which keeps rows in step with each other
    // when the speed changes.
    if (row.delayMs > 0)
        sequence->addPause(int(platform::Scaled(std::chrono::milliseconds(row.delayMs)).count()));
    // The sequence takes ownership of the change, which was created without a parent.
    sequence->addAnimation(change);
    return sequence;
}

QAbstractAnimation *StartBatch(const QList<AnimationRow> &rows, const PartLookup &partOf, QObject *owner)
{
    auto *batch = new QParallelAnimationGroup(owner);
    for (const AnimationRow &row : rows) {
        if (QAbstractAnimation *animation = Build(row, partOf(row.part), batch))
            batch->addAnimation(animation);
    }
    // The batch deletes itself and its children once it stops, so a caller that keeps the returned
    // pointer needs a guarded one. With no usable rows it has no duration and finishes during this
    // call.
    batch->start(QAbstractAnimation::DeleteWhenStopped);
    return batch;
}

// Searches depth first and returns the first match: a part nested in an earlier child wins over a
// later direct child of the same name. The starting item itself is not compared.
QQuickItem *FindPart(QQuickItem *parent, const QString &name)
{
    if (!parent)
        return nullptr;
    for (QQuickItem *child : parent->childItems()) {
        if (child->objectName() == name)
            return child;
        if (QQuickItem *found = FindPart(child, name))
            return found;
    }
    return nullptr;
}

} // namespace behaviors
