#pragma once
#include <QObject>
#include <QQmlEngine>

namespace platform {

// The attached object of type Attached on `target` (the type that declares QML_ATTACHED), made
// when `create` and there is none yet. Keyed by the same function markup uses, but not looked up
// through the type registry: Qt's own template caches that lookup for the whole process, so a
// first call before the module registered its types left every later one null.
template <typename Attached>
Attached *AttachedOf(QObject *target, bool create = true)
{
    if (!target)
        return nullptr;
    return qobject_cast<Attached *>(qmlAttachedPropertiesObject(target, QQmlPrivate::attachedPropertiesFunc<Attached>(), create));
}

} // namespace platform
