#include "platform/KeyboardFocus.h"

#include <QCoreApplication>
#include <QHash>
#include <QKeyEvent>
#include <QQuickWindow>
#include <QScopedValueRollback>
#include <QTimer>
#include <functional>

namespace platform {
namespace {
bool s_delivering = false;

QList<QPointer<FocusLayer>> &OpenLayers()
{
    static QList<QPointer<FocusLayer>> layers;
    return layers;
}

bool Inside(const QQuickItem *area, const QQuickItem *item)
{
    return area && item && (area == item || area->isAncestorOf(item));
}

// A field the user types into: its keys edit text, they do not move about the page.
bool TypesText(const QQuickItem *item)
{
    return item && (item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit")) && item->isEnabled()
        && !item->property("readOnly").toBool();
}

bool TakesTab(const QQuickItem *item)
{
    return item->activeFocusOnTab() && item->isEnabled() && item->isVisible();
}

// Where an item lies in a list view (its header, its footer, one of its rows), and which list.
enum class ListPart { None, Header, Footer, Row };
ListPart PartOfList(const QQuickItem *item, QQuickItem **list = nullptr)
{
    for (const QQuickItem *at = item; at && at->parentItem(); at = at->parentItem()) {
        const QQuickItem *content = at->parentItem();
        QQuickItem *view = content->parentItem();
        if (view && view->metaObject()->indexOfProperty("currentItem") >= 0
            && view->property("contentItem").value<QQuickItem *>() == content) {
            if (list)
                *list = view;
            if (at == view->property("headerItem").value<QQuickItem *>())
                return ListPart::Header;
            if (at == view->property("footerItem").value<QQuickItem *>())
                return ListPart::Footer;
            return ListPart::Row;
        }
    }
    return ListPart::None;
}

// Inside a row of a list that is not its current row: a list is one stop, its rows are walked
// with the arrow keys, and Tab reaches the controls of the current row only.
bool InOtherRow(const QQuickItem *item)
{
    for (const QQuickItem *at = item; at && at->parentItem(); at = at->parentItem()) {
        const QQuickItem *content = at->parentItem();
        const QQuickItem *view = content->parentItem();
        if (view && view->metaObject()->indexOfProperty("currentItem") >= 0
            && view->property("contentItem").value<QQuickItem *>() == content) {
            // The list's header and footer are no rows.
            if (at == view->property("headerItem").value<QQuickItem *>() || at == view->property("footerItem").value<QQuickItem *>())
                return false;
            return view->property("currentItem").value<QQuickItem *>() != at;
        }
    }
    return false;
}
} // namespace

namespace keyboard {
bool IsShown(const QQuickItem *item);
} // namespace keyboard

namespace {
// A list that takes Tab and whose header shows a control that does.
bool HeaderTakesTab(const QQuickItem *list)
{
    if (!TakesTab(list) || list->metaObject()->indexOfProperty("headerItem") < 0)
        return false;
    QQuickItem *header = list->property("headerItem").value<QQuickItem *>();
    QList<QQuickItem *> queue;
    if (header)
        queue << header;
    while (!queue.isEmpty()) {
        QQuickItem *item = queue.takeFirst();
        if (!item->isVisible())
            continue;
        if (TakesTab(item) && keyboard::IsShown(item))
            return true;
        queue << item->childItems();
    }
    return false;
}
} // namespace

namespace keyboard {

bool IsShown(const QQuickItem *item)
{
    if (!item || !item->isVisible() || !item->window() || item->width() <= 0 || item->height() <= 0)
        return false;
    const QRectF rect = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    QRectF bounds(QPointF(), item->window()->size());
    qreal opacity = 1;
    for (const QQuickItem *at = item; at; at = at->parentItem()) {
        opacity *= at->opacity();
        if (at != item && at->clip())
            bounds &= at->mapRectToScene(QRectF(0, 0, at->width(), at->height()));
    }
    const QRectF seen = rect & bounds;
    return opacity > 0 && seen.width() >= 1 && seen.height() >= 1;
}

bool InPopup(const QQuickItem *item)
{
    for (const QQuickItem *at = item; at; at = at->parentItem())
        if (at->inherits("QQuickPopupItem"))
            return true;
    return false;
}

QQuickItem *NextFocus(QQuickItem *from, bool forward, const QQuickItem *within)
{
    if (!from)
        return nullptr;
    // The chain is a ring over the whole window; one lap at most.
    QQuickItem *candidate = from;
    for (int steps = 0; steps < 10000; ++steps) {
        candidate = candidate->nextItemInFocusChain(forward);
        if (!candidate || candidate == from)
            return nullptr;
        // A list whose header holds controls (a post above its comments) reads in that order:
        // the header's controls, then the list's own stop (its current row), then that row's
        // controls. The list comes after its header, not before it.
        QQuickItem *list = nullptr;
        const ListPart part = PartOfList(candidate, &list);
        QQuickItem *fromList = nullptr;
        const ListPart fromPart = PartOfList(from, &fromList);
        const bool listStop = list && fromList == list && TakesTab(list) && IsShown(list) && (!within || Inside(within, list));
        // The stop is the current row itself, not the control of it the list last focused.
        QQuickItem *current = list ? list->property("currentItem").value<QQuickItem *>() : nullptr;
        if (forward && part == ListPart::Row && fromPart == ListPart::Header && listStop)
            return current ? current : list;
        if (!forward && part == ListPart::Header && fromPart == ListPart::Row && listStop && from != current)
            return current ? current : list;
        if (HeaderTakesTab(candidate) && (forward ? !Inside(candidate, from) : PartOfList(from) == ListPart::Header && Inside(candidate, from)))
            continue;
        if (TakesTab(candidate) && IsShown(candidate) && (!within || Inside(within, candidate)) && !InOtherRow(candidate))
            return candidate;
    }
    return nullptr;
}

QQuickItem *FirstFocusable(QQuickItem *area)
{
    if (!area)
        return nullptr;
    if (TakesTab(area) && IsShown(area))
        return area;
    return NextFocus(area, true, area);
}

QQuickItem *FieldToTypeInto(QQuickItem *area)
{
    QQuickItem *first = FirstFocusable(area);
    QQuickItem *filled = nullptr;
    for (QQuickItem *at = first; at; at = NextFocus(at, true, area)) {
        const bool editable = TypesText(at);
        if (editable && at->property("text").toString().isEmpty())
            return at;
        if (editable && !filled)
            filled = at;
        if (NextFocus(at, true, area) == first)
            break;
    }
    return filled ? filled : first;
}

bool Delivering()
{
    return s_delivering;
}

bool DeliveredFirst(QObject *window, const QKeyEvent *event)
{
    if (!window || s_delivering)
        return false;
    QScopedValueRollback guard(s_delivering, true);
    QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text(), event->isAutoRepeat(), ushort(event->count()));
    copy.setAccepted(false);
    QCoreApplication::sendEvent(window, &copy);
    return copy.isAccepted();
}

} // namespace keyboard

namespace {
// A dialog's layer (its area inside a popup) above an area of the page outside it.
bool UnderDialog(const FocusLayer *top, const QQuickItem *area)
{
    const QQuickItem *dialog = top->Area();
    return dialog && keyboard::InPopup(dialog) && !keyboard::InPopup(area) && !Inside(dialog, area);
}
} // namespace

FocusLayer::FocusLayer(QObject *parent) : QObject(parent) {}

FocusLayer::~FocusLayer()
{
    // Taken down while open (a dialog removed once answered): the focus still goes back.
    if (m_active) {
        m_active = false;
        Close();
    }
    OpenLayers().removeAll(this);
}

QQuickItem *FocusLayer::Area() const
{
    return m_area ? m_area.data() : qobject_cast<QQuickItem *>(parent());
}

void FocusLayer::SetArea(QQuickItem *area)
{
    if (m_area == area)
        return;
    m_area = area;
    emit AreaChanged();
}

void FocusLayer::SetInitialFocus(QQuickItem *item)
{
    if (m_initialFocus == item)
        return;
    m_initialFocus = item;
    emit InitialFocusChanged();
}

void FocusLayer::SetActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    emit ActiveChanged();
    if (active)
        Open();
    else
        Close();
}

FocusLayer *FocusLayer::Top(const QQuickWindow *window)
{
    const auto &layers = OpenLayers();
    for (auto it = layers.crbegin(); it != layers.crend(); ++it) {
        FocusLayer *layer = *it;
        QQuickItem *area = layer ? layer->Area() : nullptr;
        if (area && layer->m_active && area->window() == window && area->isVisible())
            return layer;
    }
    return nullptr;
}

void FocusLayer::Open()
{
    QQuickItem *area = Area();
    if (!area)
        return;
    OpenLayers().removeAll(this);
    // Opened under a dialog that shows (a panel that opens on its own while a question waits):
    // the dialog keeps the keys, and this layer has them once the question is answered.
    FocusLayer *dialog = area->window() ? Top(area->window()) : nullptr;
    if (dialog && !UnderDialog(dialog, area))
        dialog = nullptr;
    OpenLayers().insert(dialog ? OpenLayers().indexOf(dialog) : OpenLayers().size(), this);
    if (QQuickWindow *window = area->window()) {
        m_window = window;
        KeyboardNavigator *navigator = KeyboardNavigator::For(window);
        QQuickItem *focused = window->activeFocusItem();
        // A dialog has taken the focus before it says it is open.
        if (Inside(area, focused) || keyboard::InPopup(focused))
            focused = navigator->LastOutsidePopup();
        m_returnTo = Inside(area, focused) ? nullptr : focused;
    }
    // Now, so the first key after opening lands here; again once the area shows or its bindings
    // settled, unless the focus is already on something shown inside.
    auto again = [this] {
        QQuickItem *area = Area();
        QQuickItem *focused = area && area->window() ? area->window()->activeFocusItem() : nullptr;
        if (m_active && area && area->isVisible() && !(Inside(area, focused) && focused != area && focused->isVisible()))
            TakeFocus();
    };
    TakeFocus();
    disconnect(m_shown);
    m_shown = connect(area, &QQuickItem::visibleChanged, this, again);
    QTimer::singleShot(0, this, again);
}

void FocusLayer::TakeFocus()
{
    QQuickItem *area = Area();
    if (!m_active || !area || !area->window())
        return;
    if (FocusLayer *top = Top(area->window()); top && top != this && UnderDialog(top, area))
        return;
    QQuickItem *target = m_initialFocus && m_initialFocus->isVisible() && m_initialFocus->isEnabled() ? m_initialFocus.data() : nullptr;
    if (!target)
        target = keyboard::FieldToTypeInto(area);
    // Nothing to focus inside yet: the area itself, so keys reach nothing under it.
    (target ? target : area)->forceActiveFocus(Qt::PopupFocusReason);
}

void FocusLayer::Close()
{
    OpenLayers().removeAll(this);
    disconnect(m_shown);
    QQuickItem *area = Area();
    // A popup's items have left the window by the time it says it closed.
    QPointer<QQuickWindow> window = area && area->window() ? area->window() : m_window.data();
    // A window taking its items down (closed with a dialog open) has dropped its content item
    // first; its focus is no longer there to hand back.
    if (!window || !window->contentItem())
        return;
    QPointer<QQuickItem> returnTo = m_returnTo;
    m_returnTo = nullptr;
    auto giveBack = [window, returnTo, area = QPointer<QQuickItem>(area)] {
        QQuickItem *focused = window->activeFocusItem();
        FocusLayer *below = Top(window);
        // Left alone when the focus went on into a layer opened meanwhile.
        if (focused && !Inside(area, focused) && below && Inside(below->Area(), focused))
            return;
        if (below && !Inside(below->Area(), returnTo)) {
            below->TakeFocus();
        } else if (returnTo && returnTo->window() == window && returnTo->isVisible() && returnTo->isEnabled()) {
            returnTo->forceActiveFocus(Qt::PopupFocusReason);
        } else if (QQuickItem *first = keyboard::FirstFocusable(window->contentItem())) {
            first->forceActiveFocus(Qt::PopupFocusReason);
        }
    };
    giveBack();
    // A closing popup hands its focus to the window's root after its exit; taken back once more.
    QTimer::singleShot(0, window, [window, giveBack] {
        QQuickItem *focused = window ? window->activeFocusItem() : nullptr;
        if (window && (!focused || focused == window->contentItem() || focused->inherits("QQuickRootItem")))
            giveBack();
    });
}

KeyboardNavigator *KeyboardNavigator::For(QQuickWindow *window)
{
    static QHash<QQuickWindow *, KeyboardNavigator *> navigators;
    if (!window)
        return nullptr;
    if (KeyboardNavigator *existing = navigators.value(window))
        return existing;
    auto *navigator = new KeyboardNavigator(window);
    navigators.insert(window, navigator);
    QObject::connect(navigator, &QObject::destroyed, [window] { navigators.remove(window); });
    return navigator;
}

namespace {
// Presses on a window's items, by whatever road they reach them (the window's delivery, a popup's
// overlay, an item sent one directly): the application sees them all.
class PointerWatcher : public QObject
{
public:
    PointerWatcher(QQuickWindow *window, std::function<void()> pressed) : QObject(window), m_window(window), m_pressed(std::move(pressed))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick && type != QEvent::TouchBegin)
            return false;
        const auto *item = qobject_cast<const QQuickItem *>(watched);
        if (watched == m_window || (item && item->window() == m_window))
            m_pressed();
        return false;
    }

private:
    QQuickWindow *m_window;
    std::function<void()> m_pressed;
};
} // namespace

KeyboardNavigator::KeyboardNavigator(QQuickWindow *window) : QObject(window), m_window(window)
{
    window->installEventFilter(this);
    new PointerWatcher(window, [this] { SetKeyboardMode(false); });
    connect(window, &QQuickWindow::activeFocusItemChanged, this, [this] {
        QQuickItem *focused = m_window->activeFocusItem();
        if (focused && focused != m_window->contentItem() && !keyboard::InPopup(focused))
            m_lastOutsidePopup = focused;
    });
}

void KeyboardNavigator::SetKeyboardMode(bool on)
{
    if (m_keyboardMode == on)
        return;
    m_keyboardMode = on;
    emit KeyboardModeChanged();
}

bool KeyboardNavigator::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        if (keyboard::Delivering())
            break;
        const auto *key = static_cast<QKeyEvent *>(event);
        const int code = key->key();
        FocusLayer *top = FocusLayer::Top(m_window);
        QQuickItem *focused = m_window->activeFocusItem();
        const bool tab = (code == Qt::Key_Tab || code == Qt::Key_Backtab)
            && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        // The ring is for moving about by keys: Tab, arrows, shortcuts. Typing into a field the
        // user clicked (Return and Ctrl+A included) leaves it off.
        if (code != Qt::Key_Shift && code != Qt::Key_Control && code != Qt::Key_Alt && code != Qt::Key_Meta
            && (tab || !TypesText(focused)))
            SetKeyboardMode(true);
        // A focused item the user cannot see (a closed pane, a page under an open layer) gets no keys.
        if (focused && !keyboard::InPopup(focused)
            && (!focused->isVisible() || (top && !Inside(top->Area(), focused)))) {
            if (top)
                top->TakeFocus();
            else
                m_window->contentItem()->forceActiveFocus(Qt::OtherFocusReason);
            focused = m_window->activeFocusItem();
        }
        // Tab moves on from a text box; Ctrl+Tab puts a tab into a box of many lines (an indent
        // in markdown), as plain Tab would have.
        if (code == Qt::Key_Tab && key->modifiers() == Qt::ControlModifier && focused && focused->inherits("QQuickTextEdit")
            && TypesText(focused)) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
            QScopedValueRollback guard(s_delivering, true);
            QCoreApplication::sendEvent(focused, &press);
            return true;
        }
        // Enter acts on a focused button, box or toggle as Space does (Qt Quick's own key for them).
        if ((code == Qt::Key_Return || code == Qt::Key_Enter) && !(key->modifiers() & ~Qt::KeypadModifier) && focused
            && focused->inherits("QQuickAbstractButton") && focused->isEnabled()) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
            QScopedValueRollback guard(s_delivering, true);
            QPointer<QQuickItem> button(focused);
            QCoreApplication::sendEvent(button, &press);
            if (button)
                QCoreApplication::sendEvent(button, &release);
            return true;
        }
        if (!tab || (focused && keyboard::InPopup(focused)))
            break;
        const bool forward = code == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
        QQuickItem *from = focused ? focused : m_window->contentItem();
        if (QQuickItem *next = keyboard::NextFocus(from, forward, top ? top->Area() : nullptr)) {
            // A list reached with no current row takes the focus itself (and makes the first row
            // in sight current), not the control of its header it focused last.
            if (next->isFocusScope() && next->metaObject()->indexOfProperty("currentItem") >= 0
                && !next->property("currentItem").value<QQuickItem *>())
                if (QQuickItem *inside = next->scopedFocusItem())
                    inside->setFocus(false);
            next->forceActiveFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        }
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin:
        SetKeyboardMode(false);
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

FocusRing::FocusRing(QQuickItem *parent) : QQuickItem(parent)
{
    setVisible(false);
}

QQuickItem *FocusRing::RingTarget(QQuickItem *focused)
{
    if (!focused)
        return nullptr;
    if (focused->metaObject()->indexOfProperty("currentItem") >= 0)
        if (auto *current = focused->property("currentItem").value<QQuickItem *>())
            return current;
    return focused;
}

void FocusRing::itemChange(ItemChange change, const ItemChangeData &data)
{
    if (change == ItemSceneChange && data.window != m_window) {
        for (const auto &connection : std::as_const(m_connections))
            disconnect(connection);
        m_connections.clear();
        m_window = data.window;
        if (m_window) {
            KeyboardNavigator *navigator = KeyboardNavigator::For(m_window);
            m_connections << connect(m_window, &QQuickWindow::activeFocusItemChanged, this, &FocusRing::Follow)
                          << connect(m_window, &QQuickWindow::afterAnimating, this, &FocusRing::Follow)
                          << connect(navigator, &KeyboardNavigator::KeyboardModeChanged, this, &FocusRing::Follow);
        }
    }
    QQuickItem::itemChange(change, data);
}

void FocusRing::Follow()
{
    if (!m_window || !parentItem())
        return;
    KeyboardNavigator *navigator = KeyboardNavigator::For(m_window);
    QQuickItem *target = RingTarget(m_window->activeFocusItem());
    if (target != m_target) {
        m_target = target;
        emit TargetChanged();
    }
    QRectF rect;
    if (target && navigator->KeyboardMode() && keyboard::IsShown(target)) {
        rect = target->mapRectToScene(QRectF(0, 0, target->width(), target->height()));
        for (const QQuickItem *at = target->parentItem(); at; at = at->parentItem())
            if (at->clip())
                rect &= at->mapRectToScene(QRectF(0, 0, at->width(), at->height()));
        // A whole page or layer holding the focus has nothing to point at.
        const QSizeF window = m_window->size();
        if (rect.width() * rect.height() > 0.8 * window.width() * window.height())
            rect = QRectF();
    }
    const bool shown = !rect.isEmpty();
    if (shown) {
        const QRectF local = parentItem()->mapRectFromScene(rect);
        if (QPointF(x(), y()) != local.topLeft())
            setPosition(local.topLeft());
        if (size() != local.size())
            setSize(local.size());
    }
    if (isVisible() != shown)
        setVisible(shown);
}

} // namespace platform
