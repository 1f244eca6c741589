#pragma once
#include <QObject>
#include <QQuickItem>
#include <QVariant>

namespace attached {

// The record behind an element: the "DataContext" property of the element or of its nearest
// ancestor that has one (the panels declare it), as markup frameworks inherit it.
inline QObject *DataContextOf(QObject *target)
{
    for (QObject *at = target; at;) {
        const QVariant value = at->property("DataContext");
        if (value.isValid())
            return value.value<QObject *>();
        auto *item = qobject_cast<QQuickItem *>(at);
        at = item ? static_cast<QObject *>(item->parentItem()) : at->parent();
    }
    return nullptr;
}

} // namespace attached
