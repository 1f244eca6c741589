#pragma once
#include <QObject>
#include <QQuickItem>
#include <QVariant>

namespace attached {

// The record behind an element: the "DataContext" (C++ bases) or "dataContext" (markup) property of
// the element or of its nearest ancestor that has one, as markup frameworks inherit it.
inline QObject *DataContextOf(QObject *target)
{
    for (QObject *at = target; at;) {
        for (const char *name : {"DataContext", "dataContext"}) {
            const QVariant value = at->property(name);
            if (value.isValid())
                return value.value<QObject *>();
        }
        auto *item = qobject_cast<QQuickItem *>(at);
        at = item ? static_cast<QObject *>(item->parentItem()) : at->parent();
    }
    return nullptr;
}

} // namespace attached
