#pragma once
// Keyboard focus that follows what the user sees. Tab and Shift+Tab skip items that are hidden,
// off screen, clipped away or transparent, and stay inside the top-most open layer (an overlay,
// panel or editor declared with FocusLayer); a layer takes the focus when it opens and hands it
// back when it closes. The focus ring marks the focused item while keys move about the page (Tab,
// arrows, shortcuts); typing into a clicked field leaves it off.
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class QKeyEvent;
class QQuickWindow;

namespace platform {

namespace keyboard {
// Seen by the user: visible, with a size, inside the window and inside every clipping ancestor,
// and not faded out.
bool IsShown(const QQuickItem *item);
// Inside one of Qt Quick's popups (menus, dialogs, combo-box lists), which keep their own Tab order.
bool InPopup(const QQuickItem *item);
// The next item Tab (or Shift+Tab) reaches from `from` that is shown and, with `within`, inside it.
QQuickItem *NextFocus(QQuickItem *from, bool forward, const QQuickItem *within = nullptr);
// The first shown item inside `area` that takes Tab focus; null when there is none.
QQuickItem *FirstFocusable(QQuickItem *area);
// Where a user opening `area` types: its first empty text field, else its first text field, else
// its first control.
QQuickItem *FieldToTypeInto(QQuickItem *area);
// Sends the key to the window's focused item (and its parents) before anything else acts on it;
// true when one of them took it. Lets an editor keep Escape for itself before Escape means back.
bool DeliveredFirst(QObject *window, const QKeyEvent *event);
// True while DeliveredFirst hands a key on: window filters let it through untouched.
bool Delivering();
} // namespace keyboard

// A layer of the page that keeps the focus while it is open: the item it is declared in (or
// `area`). Opening takes the focus (to `initialFocus`, else the field to type into); closing gives
// it back to where it was.
class FocusLayer : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool active READ Active WRITE SetActive NOTIFY ActiveChanged)
    Q_PROPERTY(QQuickItem *area READ Area WRITE SetArea NOTIFY AreaChanged)
    Q_PROPERTY(QQuickItem *initialFocus READ InitialFocus WRITE SetInitialFocus NOTIFY InitialFocusChanged)
public:
    explicit FocusLayer(QObject *parent = nullptr);
    ~FocusLayer() override;

    bool Active() const { return m_active; }
    void SetActive(bool active);
    QQuickItem *Area() const;
    void SetArea(QQuickItem *area);
    QQuickItem *InitialFocus() const { return m_initialFocus; }
    void SetInitialFocus(QQuickItem *item);

    // The top-most open layer of that window whose area shows; null when none is open.
    static FocusLayer *Top(const QQuickWindow *window);
    // Moves the focus into the layer now.
    Q_INVOKABLE void TakeFocus();

signals:
    void ActiveChanged();
    void AreaChanged();
    void InitialFocusChanged();

private:
    void Open();
    void Close();
    QPointer<QQuickItem> m_area;
    QPointer<QQuickItem> m_initialFocus;
    QPointer<QQuickItem> m_returnTo;
    QPointer<QQuickWindow> m_window;
    QMetaObject::Connection m_shown;
    bool m_active = false;
};

// Watches one window's keys: Tab within what is shown and the top layer, the keyboard-or-pointer
// mode the focus ring follows, and keys that would reach a focused item no longer shown.
class KeyboardNavigator : public QObject
{
    Q_OBJECT
public:
    // The window's navigator, made on first use.
    static KeyboardNavigator *For(QQuickWindow *window);
    bool KeyboardMode() const { return m_keyboardMode; }
    // The item that last had the focus outside every popup: where a closing dialog hands it back.
    QQuickItem *LastOutsidePopup() const { return m_lastOutsidePopup; }

signals:
    void KeyboardModeChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit KeyboardNavigator(QQuickWindow *window);
    void SetKeyboardMode(bool on);
    QQuickWindow *m_window;
    QPointer<QQuickItem> m_lastOutsidePopup;
    bool m_keyboardMode = false;
};

// The focus ring: placed over the focused item (or the current row of a focused list) while the
// keyboard is in use; its look is the markup's.
class FocusRing : public QQuickItem
{
    Q_OBJECT
    QML_NAMED_ELEMENT(FocusRingBase)
    Q_PROPERTY(QQuickItem *target READ Target NOTIFY TargetChanged)
public:
    explicit FocusRing(QQuickItem *parent = nullptr);
    QQuickItem *Target() const { return m_target; }
    // The item the ring marks for a focused item: a list's current row, else the item itself.
    static QQuickItem *RingTarget(QQuickItem *focused);

signals:
    void TargetChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData &data) override;

private:
    void Follow();
    QPointer<QQuickItem> m_target;
    QPointer<QQuickWindow> m_window;
    QList<QMetaObject::Connection> m_connections;
};

} // namespace platform
