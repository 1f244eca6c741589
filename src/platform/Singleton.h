#pragma once
#include <QJSEngine>

class QQmlEngine;

namespace platform {

// The one instance of a process-wide object that C++ and QML share. A QML_SINGLETON class derives
// from Singleton<Self> and befriends it; QML reaches the instance through create() and never owns it.
template <typename T>
class Singleton
{
public:
    static T &Instance()
    {
        static T instance;
        return instance;
    }
    static T *create(QQmlEngine *, QJSEngine *)
    {
        T *instance = &Instance();
        QJSEngine::setObjectOwnership(instance, QJSEngine::CppOwnership);
        return instance;
    }

protected:
    Singleton() = default;
};

} // namespace platform
