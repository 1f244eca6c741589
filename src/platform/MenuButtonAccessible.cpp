/*
 * Gives buttons whose type declares a menu their own accessible object, so readers learn that
 * there is a popup and whether it is open. The factory decides by the declared property, and the
 * interface then reads button and menu afresh on every query. A watcher owned by the interface
 * follows the menu's visibility and announces changes, because the interface itself only answers
 * when asked.
 */
#include "platform/MenuButtonAccessible.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>

namespace platform {
namespace {

// The type declares the menu it opens; read from the start, so the answer holds for every query
// (a reader may ask before the menu is bound).
bool DeclaresMenu(const QObject *object)
{
    // Menu items and menu bar items are abstract buttons too, so they have to be excluded by name.
    if (!object->inherits("QQuickAbstractButton") || object->inherits("QQuickMenuItem") || object->inherits("QQuickMenuBarItem"))
        return false;
    const int index = object->metaObject()->indexOfProperty("menu");
    // A property called "menu" that holds, say, a string does not qualify; its type must be a
    // pointer to a QObject class.
    return index >= 0 && object->metaObject()->property(index).metaType().flags().testFlag(QMetaType::PointerToQObject);
}

// Searches the existing children and creates nothing, so null means the item has no attached
// Accessible object yet.
QObject *AttachedAccessible(const QObject *item)
{
    for (QObject *child : item->children())
        if (child->inherits("QQuickAccessibleAttached"))
            return child;
    return nullptr;
}

// Tells readers when a button's menu opens or closes.
class MenuWatcher : public QObject
{
    Q_OBJECT
public:
    explicit MenuWatcher(QQuickItem *button) : QObject(button), m_button(button)
    {
        const QMetaObject *type = button->metaObject();
        const QMetaMethod changed = type->property(type->indexOfProperty("menu")).notifySignal();
        // The property is known only by name at run time, so the connection goes through
        // meta-methods. The slots are found by their text: renaming Rewatch or Tell means changing
        // these strings as well.
        if (changed.isValid())
            connect(button, changed, this, metaObject()->method(metaObject()->indexOfSlot("Rewatch()")));
        Rewatch();
    }

public slots:
    void Rewatch()
    {
        // Dropped first, so a replaced menu no longer reports for this button. With no menu bound,
        // the index stays -1 and nothing is connected.
        disconnect(m_shown);
        QObject *menu = m_button ? m_button->property("menu").value<QObject *>() : nullptr;
        const int visible = menu ? menu->metaObject()->indexOfProperty("visible") : -1;
        if (visible >= 0)
            m_shown = connect(menu, menu->metaObject()->property(visible).notifySignal(), this,
                              metaObject()->method(metaObject()->indexOfSlot("Tell()")));
    }
    void Tell()
    {
        if (!m_button)
            return;
        QAccessible::State changed;
        // In a state change event a set bit says which state changed, not its new value; this is
        // therefore true on closing too, and the reader gets the value from state().
        changed.expanded = true;
        QAccessibleStateChangeEvent event(m_button, changed);
        QAccessible::updateAccessibility(&event);
    }

private:
    QPointer<QQuickItem> m_button;
    QMetaObject::Connection m_shown;
};

class MenuButtonAccessible : public QAccessibleObject, public QAccessibleActionInterface
{
public:
    // The watcher is a child of the button, so either side may go first: if the button dies, the
    // QPointer is null and the destructor deletes nothing; if the interface goes first, it takes
    // the watcher with it.
    explicit MenuButtonAccessible(QQuickItem *button) : QAccessibleObject(button), m_watcher(new MenuWatcher(button)) {}
    ~MenuButtonAccessible() override { delete m_watcher.data(); }

    // The cast holds because the factory passes in nothing but QQuickItems. object() turns null
    // once the button is destroyed, which is why callers test the result.
    QQuickItem *Button() const { return static_cast<QQuickItem *>(object()); }
    QObject *Menu() const { return Button() ? Button()->property("menu").value<QObject *>() : nullptr; }

    QWindow *window() const override { return Button() ? Button()->window() : nullptr; }
    QAccessibleInterface *parent() const override
    {
        QQuickItem *button = Button();
        QQuickWindow *window = button ? button->window() : nullptr;
        // Climbs past ancestors that have no interface of their own. The walk ends at the content
        // item or at an item without a parent, and the window then answers as parent.
        for (QQuickItem *at = button ? button->parentItem() : nullptr; at && at->parentItem(); at = at->parentItem()) {
            if (window && at == window->contentItem())
                break;
            if (QAccessibleInterface *found = QAccessible::queryAccessibleInterface(at))
                return found;
        }
        return window ? QAccessible::queryAccessibleInterface(window) : nullptr;
    }
    // A leaf for readers: the button's inner items are not listed as children.
    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text kind) const override
    {
        QQuickItem *button = Button();
        if (!button)
            return {};
        const QObject *attached = AttachedAccessible(button);
        if (kind == QAccessible::Name) {
            // A name set through the attached object wins over the button's text; an empty one
            // counts as not set.
            const QString name = attached ? attached->property("name").toString() : QString();
            return name.isEmpty() ? button->property("text").toString() : name;
        }
        if (kind == QAccessible::Description)
            return attached ? attached->property("description").toString() : QString();
        return {};
    }
    QRect rect() const override
    {
        QQuickItem *button = Button();
        if (!button || !button->window())
            return {};
        const QRectF scene = button->mapRectToScene(QRectF(0, 0, button->width(), button->height()));
        // Rounded outwards so the whole button is covered: a span from 0.5 to 10.2 becomes 0 to
        // 11. The window's global origin then turns scene coordinates into screen ones.
        return scene.toAlignedRect().translated(button->window()->mapToGlobal(QPoint(0, 0)));
    }
    // Follows the menu bound at this moment, so a button whose menu is still null reads as a plain
    // button.
    QAccessible::Role role() const override { return Menu() ? QAccessible::ButtonMenu : QAccessible::Button; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        QQuickItem *button = Button();
        if (!button)
            return state;
        state.invisible = !button->isVisible() || !button->window() || !button->window()->isVisible() || qFuzzyIsNull(button->opacity());
        state.disabled = !button->isEnabled();
        state.focusable = button->activeFocusOnTab();
        state.focused = button->hasActiveFocus();
        state.pressed = button->property("pressed").toBool();
        if (const QObject *menu = Menu()) {
            state.hasPopup = true;
            state.expandable = true;
            state.expanded = menu->property("visible").toBool();
        }
        return state;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // The action interface is a second base class, so the cast must adjust the pointer before
        // it is returned as void*.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
    }
    QStringList actionNames() const override
    {
        return Menu() ? QStringList{pressAction(), showMenuAction()} : QStringList{pressAction()};
    }
    void doAction(const QString &name) override
    {
        // Either action emits the button's clicked signal, and what happens next is up to whatever
        // is connected to it. A disabled button, or a name not offered just now, does nothing.
        if (Button() && Button()->isEnabled() && actionNames().contains(name))
            QMetaObject::invokeMethod(Button(), "clicked");
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    QPointer<MenuWatcher> m_watcher;
};

QAccessibleInterface *MenuButtonFactory(const QString &, QObject *object)
{
    auto *item = qobject_cast<QQuickItem *>(object);
    // Null declines the object, leaving Qt to get its interface elsewhere.
    return item && DeclaresMenu(item) ? new MenuButtonAccessible(item) : nullptr;
}

} // namespace

void InstallMenuButtonAccessibility()
{
    QAccessible::installFactory(MenuButtonFactory);
}

} // namespace platform

#include "MenuButtonAccessible.moc"
