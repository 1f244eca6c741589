/*
 * Gets, sets and acts on values attached to QML elements. The static accessors look up the
 * attached object of an element and hand over to its member setter, which stores the value,
 * signals the change and then works on parent(), the element it was created for. The two load
 * triggers end in ReapplyTemplateSelector, while TrimHeader writes a property of the text itself.
 * Values are stored before the signal and the reaction, so code that reads them back from either
 * sees the new one.
 */
#include "AttachedProperties/TemplateTriggers.h"

#include "CustomControls/ContentControl.h"

#include <QQmlEngine>

namespace attachedproperties {
namespace {

// Getters pass false for `create`, so that merely reading an element doesn't leave an attached
// object on it; setters pass true. A null element gives null, which the callers check for.
template <typename Attached>
Attached *AttachedOf(QObject *element, bool create)
{
    return element ? qobject_cast<Attached *>(qmlAttachedPropertiesObject<Attached>(element, create)) : nullptr;
}

} // namespace

void ReapplyTemplateSelector(QObject *element)
{
    auto *control = qobject_cast<customcontrols::ContentControl *>(element);
    if (!control)
        return;
    // Read first, since the null write below replaces it.
    customcontrols::DataTemplateSelector *selector = control->ContentTemplateSelector();
    control->SetContentTemplateSelector(nullptr);
    control->SetContentTemplateSelector(selector);
}

bool FlipViewLoadTriggerProperty::GetLoadContent(QObject *element)
{
    auto *attached = AttachedOf<FlipViewLoadTriggerProperty>(element, false);
    return attached && attached->LoadContent();
}

void FlipViewLoadTriggerProperty::SetLoadContent(QObject *element, bool value)
{
    if (auto *attached = AttachedOf<FlipViewLoadTriggerProperty>(element, true))
        attached->SetLoadContent(value);
}

void FlipViewLoadTriggerProperty::SetLoadContent(bool value)
{
    // An equal value stops here, so a binding that yields the same result again doesn't make the
    // control choose its template anew.
    if (m_value == value)
        return;
    m_value = value;
    emit LoadContentChanged();
    ReapplyTemplateSelector(parent());
}

QString FullScreenPanelLoadTriggerProperty::GetContentType(QObject *element)
{
    auto *attached = AttachedOf<FullScreenPanelLoadTriggerProperty>(element, false);
    return attached ? attached->ContentType() : QString();
}

void FullScreenPanelLoadTriggerProperty::SetContentType(QObject *element, const QString &value)
{
    if (auto *attached = AttachedOf<FullScreenPanelLoadTriggerProperty>(element, true))
        attached->SetContentType(value);
}

void FullScreenPanelLoadTriggerProperty::SetContentType(const QString &value)
{
    if (m_value == value)
        return;
    m_value = value;
    emit ContentTypeChanged();
    ReapplyTemplateSelector(parent());
}

bool TrimHeader::GetTrimPostHeader(QObject *element)
{
    auto *attached = AttachedOf<TrimHeader>(element, false);
    return attached && attached->TrimPostHeader();
}

void TrimHeader::SetTrimPostHeader(QObject *element, bool value)
{
    if (auto *attached = AttachedOf<TrimHeader>(element, true))
        attached->SetTrimPostHeader(value);
}

void TrimHeader::SetTrimPostHeader(bool value)
{
    // Equality alone is not enough to return: m_value starts as false, so a first call with false
    // would otherwise leave the text without its 20-line limit. That call sets the limit but emits
    // nothing, as the value itself hasn't changed.
    if (m_value == value && m_applied)
        return;
    const bool changed = m_value != value;
    m_value = value;
    m_applied = true;
    if (changed)
        emit TrimPostHeaderChanged();
    QObject *text = parent();
    // Tested by class name, so elements of other types keep the value without being given a line
    // limit.
    if (text && text->inherits("QQuickText"))
        text->setProperty("maximumLineCount", value ? kTrimmedLines : kFullLines);
}

bool LoadCommentsAttachedProperty::GetLoadComments(QObject *element)
{
    auto *attached = AttachedOf<LoadCommentsAttachedProperty>(element, false);
    return attached && attached->LoadComments();
}

void LoadCommentsAttachedProperty::SetLoadComments(QObject *element, bool value)
{
    if (auto *attached = AttachedOf<LoadCommentsAttachedProperty>(element, true))
        attached->SetLoadComments(value);
}

void LoadCommentsAttachedProperty::SetLoadComments(bool value)
{
    if (m_value == value)
        return;
    m_value = value;
    emit LoadCommentsChanged();
}

} // namespace attachedproperties
