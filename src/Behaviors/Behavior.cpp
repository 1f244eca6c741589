#include "Behaviors/Behavior.h"

namespace behaviors {

Behavior::Behavior(QObject *parent) : QObject(parent) {}

void Behavior::Attach(QQuickItem *item)
{
    if (m_associated || !item)
        return;
    m_associated = item;
    emit AssociatedObjectChanged();
    OnAttached();
}

void Behavior::componentComplete()
{
    // Declared inside an item without naming one: that item.
    if (!m_associated)
        Attach(DefaultAssociatedObject(parent()));
}

} // namespace behaviors
