#pragma once
// A content control: shows its content through a template its selector chooses. The choice is
// made again only when the content or the selector changes, not when a property of the content
// does (the load triggers re-apply the selector for that).
#include <QObject>
#include <QPointer>
#include <QQmlComponent>
#include <QQuickItem>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace customcontrols {

// Chooses a template for an item. In markup: DataTemplateSelector { function selectTemplate(item) {...} }
class DataTemplateSelector : public QObject
{
    Q_OBJECT
    QML_ELEMENT
public:
    explicit DataTemplateSelector(QObject *parent = nullptr) : QObject(parent) {}
    virtual QQmlComponent *SelectTemplateCore(const QVariant &item, QQuickItem *container);
};

class ContentControl : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant content READ Content WRITE SetContent NOTIFY ContentChanged)
    Q_PROPERTY(customcontrols::DataTemplateSelector *contentTemplateSelector READ ContentTemplateSelector WRITE SetContentTemplateSelector NOTIFY ContentTemplateSelectorChanged)
    // The item the chosen template made (its `content` or `dataContext` property, when it has one, is the content).
    Q_PROPERTY(QQuickItem *contentItem READ ContentItem NOTIFY ContentItemChanged)
public:
    explicit ContentControl(QQuickItem *parent = nullptr);

    QVariant Content() const { return m_content; }
    void SetContent(const QVariant &content);
    DataTemplateSelector *ContentTemplateSelector() const { return m_selector; }
    void SetContentTemplateSelector(DataTemplateSelector *selector);
    QQuickItem *ContentItem() const { return m_item; }
    QQmlComponent *ChosenTemplate() const { return m_template; }

signals:
    void ContentChanged();
    void ContentTemplateSelectorChanged();
    void ContentItemChanged();

protected:
    void componentComplete() override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    void ChooseTemplate(bool contentChanged);

    QVariant m_content;
    QPointer<DataTemplateSelector> m_selector;
    QPointer<QQmlComponent> m_template;
    QPointer<QQuickItem> m_item;
};

} // namespace customcontrols
