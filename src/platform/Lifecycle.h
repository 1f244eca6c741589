#pragma once
// The application's lifecycle on the desktop: suspension is the main window minimised or hidden,
// or the app quitting (window closed, Ctrl+Q, session end, SIGTERM or SIGINT); resumption is the
// window back from minimised or hidden. Focus changes are neither.
#include <QObject>
#include <QPointer>
#include <chrono>
#include <functional>
#include <memory>

class QWindow;

namespace platform {

// Held by a handler that needs suspension to wait for its work; Complete() once it is done.
class SuspendingDeferral
{
public:
    explicit SuspendingDeferral(std::function<void()> done) : m_done(std::move(done)) {}
    void Complete();

private:
    std::function<void()> m_done;
};

class SuspendingEventArgs
{
public:
    explicit SuspendingEventArgs(std::function<std::shared_ptr<SuspendingDeferral>()> take) : m_take(std::move(take)) {}
    std::shared_ptr<SuspendingDeferral> GetDeferral() { return m_take(); }

private:
    std::function<std::shared_ptr<SuspendingDeferral>()> m_take;
};

class Lifecycle : public QObject
{
    Q_OBJECT
public:
    static Lifecycle &Instance();
    // The longest a quit waits for open deferrals.
    static constexpr std::chrono::milliseconds QuitWait{5000};

    // Follows the window's minimised and hidden states.
    void Watch(QWindow *window);
    // SIGTERM and SIGINT become a normal quit; a quit raises Suspending and waits for its deferrals.
    void InstallQuitHandling();

    // Raises Suspending once (a second call while suspended does nothing); `done` runs when every
    // deferral taken has completed.
    void Suspend(std::function<void()> done = {});
    void Resume();
    bool IsSuspended() const { return m_suspended; }
    int PendingDeferrals() const { return m_pending; }
    // Suspends and spins the event loop until the deferrals complete or `limit` passes.
    bool SuspendAndWait(std::chrono::milliseconds limit = QuitWait);

signals:
    // Handlers run in subscription order; each may take a deferral.
    void Suspending(platform::SuspendingEventArgs *args);
    void Resuming();
    void DeferralsCompleted();

private:
    Lifecycle() = default;
    void OnWindowStateChanged();

    QPointer<QWindow> m_window;
    bool m_suspended = false;
    bool m_quitting = false;
    bool m_quitHooked = false;
    bool m_shown = false;
    int m_pending = 0;
};

} // namespace platform
