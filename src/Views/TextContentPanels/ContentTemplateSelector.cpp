/*
 * Finds the QML component that shows a post by turning the chosen panel name into a registered
 * address and compiling it. Components are kept by name and owned by the selector, so a later post
 * of the same kind reuses one. A lookup that fails yields null and stores nothing.
 */
#include "Views/TextContentPanels/ContentTemplateSelector.h"

#include "core/models/ContentChoice.h"
#include "core/models/ViewRecords.h"
#include "platform/Frame.h"

#include <QQmlEngine>

FlipViewContentDataTemplateSelector::FlipViewContentDataTemplateSelector(QObject *parent) : DataTemplateSelector(parent) {}

QQmlComponent *FlipViewContentDataTemplateSelector::SelectTemplateCore(const QVariant &item, QQuickItem *container)
{
    const auto *post = qobject_cast<const SubRedditPost *>(item.value<QObject *>());
    return Component(ContentPanelName(ChooseContent(post)), container);
}

QQmlComponent *FlipViewContentDataTemplateSelector::Component(const QString &name, QQuickItem *container)
{
    // The weak pointer reads null once its component is destroyed, and the panel is then built
    // again.
    if (auto known = m_components.value(name))
        return known;
    QQmlEngine *engine = qmlEngine(container) ? qmlEngine(container) : qmlEngine(this);
    if (!engine)
        return nullptr;
    QUrl url = platform::Frame::RegisteredPageTypes().value(name);
    if (url.isEmpty())
        url = platform::Frame::RegisteredPageTypes().value(QStringLiteral("MediaPlaceholderPanel"));
    if (url.isEmpty())
        return nullptr;
    auto *component = new QQmlComponent(engine, url, QQmlComponent::PreferSynchronous, this);
    // A broken component is dropped here, so the next request tries to compile it afresh.
    if (component->isError()) {
        qWarning().noquote() << "content panel" << name << component->errorString();
        delete component;
        return nullptr;
    }
    m_components.insert(name, component);
    return component;
}
