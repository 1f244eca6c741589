/*
 * Finds a QML component among the engine's direct children by its object name and creates it only
 * when missing, so a name used again returns the first component whatever source is passed.
 */
#include "platform/EngineComponent.h"

#include <QQmlComponent>
#include <QQmlEngine>

namespace platform {

QQmlComponent *EngineComponent(QQmlEngine &engine, const QString &name, const QByteArray &source, const QUrl &url)
{
    const QString key = QStringLiteral("brindlecap.component.") + name;
    if (auto *component = engine.findChild<QQmlComponent *>(key, Qt::FindDirectChildrenOnly))
        return component;
    auto *component = new QQmlComponent(&engine, &engine);
    component->setObjectName(key);
    component->setData(source, url);
    return component;
}

} // namespace platform
