/*
 * Keeps the open and closing state of a pane and decides when Esc or a light dismiss may shut it.
 * Both go through RequestClosePane, where a PaneClosing handler can cancel. Esc is caught by an
 * event filter on the window, which follows the item from one window to the next.
 */
#include "platform/SplitView.h"

#include "platform/KeyboardFocus.h"

#include <QKeyEvent>
#include <QQuickWindow>

namespace platform {

SplitView::SplitView(QQuickItem *parent) : QQuickItem(parent) {}

SplitView::~SplitView()
{
    if (m_window)
        m_window->removeEventFilter(this);
}

void SplitView::SetIsPaneOpen(bool open)
{
    // Open or shut, the pane no longer slides out.
    SetIsPaneClosing(false);
    if (m_paneOpen == open)
        return;
    m_paneOpen = open;
    emit IsPaneOpenChanged();
}

void SplitView::SetIsPaneClosing(bool closing)
{
    // A shut pane cannot be closing, so asking for it then counts as false and emits nothing if
    // the flag was already clear.
    closing = closing && m_paneOpen;
    if (m_paneClosing == closing)
        return;
    m_paneClosing = closing;
    emit IsPaneClosingChanged();
}

bool SplitView::RequestClosePane()
{
    if (!m_paneOpen && !m_paneOpening)
        return false;
    // Lives on the stack, so a handler has to set Cancel before the emit returns and must not keep
    // the pointer.
    SplitViewPaneClosingEventArgs args;
    emit PaneClosing(&args);
    if (args.Cancel)
        return false;
    SetIsPaneOpen(false);
    return true;
}

QQuickItem *SplitView::PaneRoot() const
{
    return findChild<QQuickItem *>(QStringLiteral("PaneRoot"));
}

QQuickTransform *SplitView::OffsetOf(QQuickItem *item)
{
    if (!item)
        return nullptr;
    QQmlListProperty<QQuickTransform> transforms = item->transform();
    for (qsizetype i = 0; i < transforms.count(&transforms); ++i) {
        QQuickTransform *transform = transforms.at(&transforms, i);
        // Matched by class name because QQuickTranslate is declared only in Qt's private headers.
        if (transform && transform->inherits("QQuickTranslate"))
            return transform;
    }
    return nullptr;
}

void SplitView::itemChange(ItemChange change, const ItemChangeData &data)
{
    if (change == ItemSceneChange) {
        // The old window lets go first, or it would go on sending its keys here.
        if (m_window)
            m_window->removeEventFilter(this);
        m_window = data.window;
        // Installed after the system back watcher, so it sees Esc first while the pane is open.
        if (m_window)
            m_window->installEventFilter(this);
    }
    QQuickItem::itemChange(change, data);
}

bool SplitView::eventFilter(QObject *watched, QEvent *event)
{
    if ((m_paneOpen || m_paneOpening) && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier && !key->isAutoRepeat()
            && !keyboard::Delivering()) {
            // The press is consumed even when a handler cancels the close, so Esc does not travel
            // on past an open pane.
            if (!keyboard::DeliveredFirst(watched, key))
                RequestClosePane();
            return true;
        }
    }
    return QQuickItem::eventFilter(watched, event);
}

} // namespace platform
