#pragma once
#include <QByteArray>
#include <QString>
#include <QUrl>

class QQmlComponent;
class QQmlEngine;

namespace platform {

// A short piece of QML made from source, compiled at its first use in `engine` and kept by it (a
// child of the engine, gone with it): compiled for each object, the same source made a type of
// its own every time. `name` tells the pieces apart.
QQmlComponent *EngineComponent(QQmlEngine &engine, const QString &name, const QByteArray &source, const QUrl &url = {});

} // namespace platform
