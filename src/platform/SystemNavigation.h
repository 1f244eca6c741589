#pragma once
// The system back request: Esc, Alt+Left and the mouse's back button in the watched window.
// Handlers run in subscription order and see (and may set) the handled flag.
#include <QObject>
#include <QPointer>

class QWindow;

namespace platform {

struct BackRequestedEventArgs
{
    bool Handled = false;
};

class SystemNavigationManager : public QObject
{
    Q_OBJECT
public:
    static SystemNavigationManager &Instance();

    void Watch(QWindow *window);
    // Raises BackRequested; true when a handler marked it handled.
    bool RequestBack();

    // The system's own back button; the app keeps it collapsed.
    bool AppViewBackButtonVisible() const { return m_backButtonVisible; }
    void SetAppViewBackButtonVisible(bool visible) { m_backButtonVisible = visible; }

signals:
    void BackRequested(platform::BackRequestedEventArgs *args);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    SystemNavigationManager() = default;
    QPointer<QWindow> m_window;
    bool m_backButtonVisible = false;
};

} // namespace platform
