#pragma once
// The content control's template for a post shown at full size: the panel ChooseContent names,
// as the page type registered under that name; a panel not registered yet is stood in for by a
// placeholder that shows the post's preview and kind.
#include "CustomControls/ContentControl.h"

#include <QHash>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class FlipViewContentDataTemplateSelector : public customcontrols::DataTemplateSelector
{
    Q_OBJECT
    QML_ELEMENT
public:
    explicit FlipViewContentDataTemplateSelector(QObject *parent = nullptr);
    QQmlComponent *SelectTemplateCore(const QVariant &item, QQuickItem *container) override;

private:
    QQmlComponent *Component(const QString &name, QQuickItem *container);
    QHash<QString, QPointer<QQmlComponent>> m_components;
};
