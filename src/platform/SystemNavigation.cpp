#include "platform/SystemNavigation.h"

#include "platform/FreedMemory.h"
#include "platform/KeyboardFocus.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWindow>

namespace platform {

SystemNavigationManager &SystemNavigationManager::Instance()
{
    static SystemNavigationManager manager;
    return manager;
}

void SystemNavigationManager::Watch(QWindow *window)
{
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    if (window)
        window->installEventFilter(this);
}

bool SystemNavigationManager::RequestBack()
{
    BackRequestedEventArgs args;
    emit BackRequested(&args);
    // What is left (here or by a handler further on, as the split view's pane) is freed now;
    // the allocator keeps its pages unless asked.
    ReturnFreedMemorySoon();
    return args.Handled;
}

bool SystemNavigationManager::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool back = (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier)
            || (key->key() == Qt::Key_Left && key->modifiers() == Qt::AltModifier) || key->key() == Qt::Key_Back;
        // Escape is the focused item's first (an editor asks before closing); back when none took it.
        if (back && !key->isAutoRepeat() && !keyboard::Delivering()) {
            if (key->key() == Qt::Key_Escape && keyboard::DeliveredFirst(watched, key))
                return true;
            return RequestBack();
        }
    } else if (event->type() == QEvent::MouseButtonPress) {
        if (static_cast<QMouseEvent *>(event)->button() == Qt::BackButton)
            return RequestBack();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace platform
