#include "platform/ListKeys.h"

#include <QKeyEvent>
#include <QQuickWindow>
#include <QTimer>

namespace platform {
namespace {
constexpr int kContain = 4; // ListView.Contain
}

ListKeyNavigation::ListKeyNavigation(QObject *parent) : QObject(parent)
{
    // The list it is declared in, once the markup has set it up.
    QTimer::singleShot(0, this, [this] {
        if (!m_view)
            Attach(qobject_cast<QQuickItem *>(this->parent()));
    });
}

void ListKeyNavigation::SetView(QQuickItem *view)
{
    if (m_view == view)
        return;
    Attach(view);
    emit ViewChanged();
}

void ListKeyNavigation::Attach(QQuickItem *view)
{
    if (m_view)
        m_view->removeEventFilter(this);
    disconnect(m_focus);
    m_view = view;
    if (!view)
        return;
    view->installEventFilter(this);
    m_focus = connect(view, &QQuickItem::activeFocusChanged, this, &ListKeyNavigation::FocusChanged);
}

void ListKeyNavigation::FocusChanged()
{
    if (!m_view || !m_view->hasActiveFocus() || m_view->property("count").toInt() <= 0 || !m_view->window())
        return;
    // Only the list or its row itself: a click on a control inside a row leaves rows and scrolling alone.
    QQuickItem *focused = m_view->window()->activeFocusItem();
    if (focused != m_view && focused != m_view->property("currentItem").value<QQuickItem *>())
        return;
    int current = m_view->property("currentIndex").toInt();
    // Reached by Tab with no current row: the first row in sight becomes current.
    if (current < 0) {
        const qreal x = m_view->width() / 2 + m_view->property("contentX").toReal();
        const qreal y = m_view->property("contentY").toReal() + m_view->property("topMargin").toReal() + 1;
        QMetaObject::invokeMethod(m_view, "indexAt", Q_RETURN_ARG(int, current), Q_ARG(qreal, x), Q_ARG(qreal, y));
        current = std::max(current, 0);
        m_view->setProperty("currentIndex", current);
        emit moved(current);
    }
    // The focused row is in sight.
    Reveal(current);
}

void ListKeyNavigation::Reveal(int index)
{
    QMetaObject::invokeMethod(m_view, "positionViewAtIndex", Q_ARG(int, index), Q_ARG(int, kContain));
    // Once more after the list has laid out the rows it just made.
    QTimer::singleShot(0, m_view, [view = m_view, index] {
        if (view && view->property("currentIndex").toInt() == index)
            QMetaObject::invokeMethod(view, "positionViewAtIndex", Q_ARG(int, index), Q_ARG(int, kContain));
    });
}

int ListKeyNavigation::Target(int key, int current, int count, int page)
{
    if (count <= 0)
        return -1;
    const int from = current < 0 ? -1 : current;
    int to = -1;
    switch (key) {
    case Qt::Key_Down:
        to = from + 1;
        break;
    case Qt::Key_Up:
        to = from < 0 ? 0 : from - 1;
        break;
    case Qt::Key_PageDown:
        to = from + std::max(1, page);
        break;
    case Qt::Key_PageUp:
        to = from - std::max(1, page);
        break;
    case Qt::Key_Home:
        to = 0;
        break;
    case Qt::Key_End:
        to = count - 1;
        break;
    default:
        return -1;
    }
    return std::clamp(to, 0, count - 1);
}

int ListKeyNavigation::RowsPerPage() const
{
    auto *current = m_view->property("currentItem").value<QQuickItem *>();
    const qreal row = current && current->height() > 0 ? current->height() : 48;
    return std::max(1, int((m_view->height() - m_view->property("topMargin").toReal()) / row));
}

bool ListKeyNavigation::eventFilter(QObject *watched, QEvent *event)
{
    // Tab from a control inside the list (its header's) to the list itself changes nothing of
    // the list's own active focus: its first row in sight still becomes current.
    if (watched == m_view && event->type() == QEvent::FocusIn)
        FocusChanged();
    if (watched != m_view || event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->modifiers() & ~Qt::KeypadModifier)
        return false;
    const int current = m_view->property("currentIndex").toInt();
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && current >= 0) {
        emit activated(current);
        return true;
    }
    const int to = Target(key->key(), current, m_view->property("count").toInt(), RowsPerPage());
    if (to < 0)
        return false;
    if (to != current) {
        m_view->setProperty("currentIndex", to);
        emit moved(to);
    }
    Reveal(to);
    return true;
}

} // namespace platform
