#include "CustomControls/AutoLoadListView.h"

#include "platform/QmlAttached.h"

namespace customcontrols {

AutoLoadListView::AutoLoadListView(QObject *list) : QObject(list), m_list(qobject_cast<QQuickItem *>(list))
{
    // Markup is still building the list: watch it once it stands.
    QMetaObject::invokeMethod(this, &AutoLoadListView::AutoLoadListView_Loaded, Qt::QueuedConnection);
}

AutoLoadListView *AutoLoadListView::Of(QObject *list)
{
    return platform::AttachedOf<AutoLoadListView>(list);
}

void AutoLoadListView::SetSuppressEndOfListEvent(bool suppress)
{
    if (suppressEndOfListEvent == suppress)
        return;
    suppressEndOfListEvent = suppress;
    emit SuppressEndOfListEventChanged();
}

void AutoLoadListView::AutoLoadListView_Loaded()
{
    // Only a flickable list scrolls vertically; anything else stays silent.
    if (!m_list || m_list->metaObject()->indexOfProperty("contentY") < 0)
        return;
    connect(m_list, SIGNAL(contentYChanged()), this, SLOT(ContentYChanged()));
    // A page too short to fill the list can never be scrolled to its end: its end shows already.
    connect(m_list, SIGNAL(contentHeightChanged()), this, SLOT(CheckFilled()));
    connect(m_list, SIGNAL(heightChanged()), this, SLOT(CheckFilled()));
    connect(this, &AutoLoadListView::SuppressEndOfListEventChanged, this, &AutoLoadListView::CheckFilled);
}

void AutoLoadListView::SetEndWhenShort(bool ask)
{
    m_endWhenShort = ask;
    CheckFilled();
}

void AutoLoadListView::CheckFilled()
{
    if (!m_list || !m_endWhenShort || suppressEndOfListEvent)
        return;
    const qreal content = m_list->property("contentHeight").toReal();
    const qreal shown = m_list->height();
    // Once for each length of content: a page that failed, or brought nothing, is not asked for again
    // until the list changes.
    if (content <= 0 || shown <= 0 || content > shown || content == m_filledAt)
        return;
    m_filledAt = content;
    emit endDetectedEvent(m_list);
}

void AutoLoadListView::ContentYChanged()
{
    if (!m_list)
        return;
    const qreal value = m_list->property("contentY").toReal() - m_list->property("originY").toReal();
    const qreal maximum = m_list->property("contentHeight").toReal() - m_list->height();
    MyScrollBar_ValueChanged(value, maximum);
}

void AutoLoadListView::MyScrollBar_ValueChanged(qreal value, qreal maximum)
{
    if (!suppressEndOfListEvent && IsNearEnd(value, maximum))
        emit endDetectedEvent(m_list);
}

} // namespace customcontrols
