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
