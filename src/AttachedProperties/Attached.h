#pragma once
#include <QObject>
#include <QQmlEngine>

namespace attachedproperties {

// The attached object of type T on `element`; made when `create` and there is none yet.
template <typename Attached>
Attached *AttachedOf(QObject *element, bool create)
{
    return element ? qobject_cast<Attached *>(qmlAttachedPropertiesObject<Attached>(element, create)) : nullptr;
}

} // namespace attachedproperties
