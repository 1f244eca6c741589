/*
 * Shows content through an item made from the template its selector picks. Both setters and
 * componentComplete lead to ChooseTemplate, which keeps the present item when the template is the
 * same and otherwise replaces it. The item is resized along with the control.
 */
#include "CustomControls/ContentControl.h"

#include <QQmlContext>
#include <QQmlEngine>

namespace customcontrols {
namespace {
// What a template's item may call the content: the text panels say `content`, the media panels
// `dataContext`.
constexpr const char *kContentNames[] = {"content", "dataContext"};
} // namespace

QQmlComponent *DataTemplateSelector::SelectTemplateCore(const QVariant &item, QQuickItem *)
{
    // The function is written in markup, where arguments and results are QVariants, so it is
    // looked up by that signature. Without it there is no template.
    if (metaObject()->indexOfMethod("selectTemplate(QVariant)") < 0)
        return nullptr;
    QVariant chosen;
    QMetaObject::invokeMethod(this, "selectTemplate", Q_RETURN_ARG(QVariant, chosen), Q_ARG(QVariant, item));
    return qobject_cast<QQmlComponent *>(chosen.value<QObject *>());
}

ContentControl::ContentControl(QQuickItem *parent) : QQuickItem(parent) {}

void ContentControl::SetContent(const QVariant &content)
{
    if (m_content == content)
        return;
    m_content = content;
    emit ContentChanged();
    ChooseTemplate(true);
}

void ContentControl::SetContentTemplateSelector(DataTemplateSelector *selector)
{
    if (m_selector == selector)
        return;
    m_selector = selector;
    emit ContentTemplateSelectorChanged();
    ChooseTemplate(false);
}

void ContentControl::componentComplete()
{
    QQuickItem::componentComplete();
    ChooseTemplate(true);
}

void ContentControl::ChooseTemplate(bool contentChanged)
{
    // Markup is still setting content and selector: one choice once both are there.
    if (!isComponentComplete())
        return;
    QQmlComponent *chosen = m_selector ? m_selector->SelectTemplateCore(m_content, this) : nullptr;
    // The same template keeps its item and the item's state; only new content is handed over. With
    // no item yet, creation is tried again even for the same template.
    if (chosen == m_template && m_item) {
        if (contentChanged)
            for (const char *name : kContentNames)
                if (m_item->metaObject()->indexOfProperty(name) >= 0)
                    m_item->setProperty(name, m_content);
        return;
    }
    if (m_item) {
        // Detaching hides the old item at once, while the deferred delete lets code still running
        // in it finish.
        m_item->setParentItem(nullptr);
        m_item->deleteLater();
        m_item = nullptr;
    }
    m_template = chosen;
    if (chosen && chosen->isReady()) {
        QQmlContext *context = chosen->creationContext() ? chosen->creationContext() : qmlContext(this);
        // Creation is split in two so the content is in place before completeCreate runs the
        // item's bindings and completion handlers.
        QObject *object = chosen->beginCreate(context);
        QVariantMap initial;
        for (const char *name : kContentNames)
            if (object && object->metaObject()->indexOfProperty(name) >= 0)
                initial.insert(QString::fromLatin1(name), m_content);
        if (!initial.isEmpty())
            chosen->setInitialProperties(object, initial);
        chosen->completeCreate();
        m_item = qobject_cast<QQuickItem *>(object);
        if (m_item) {
            // Keeps the script engine's garbage collector from deleting the item; the control owns
            // it as its parent.
            QQmlEngine::setObjectOwnership(m_item, QQmlEngine::CppOwnership);
            m_item->setParent(this);
            m_item->setParentItem(this);
            m_item->setSize(size());
        } else {
            // A template whose root is not a visual item cannot be shown, and nothing else owns
            // the object.
            delete object;
        }
    }
    emit ContentItemChanged();
}

void ContentControl::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (m_item)
        m_item->setSize(newGeometry.size());
}

} // namespace customcontrols
