/*
 * Suspension is counted: each deferral taken adds one to m_pending, and the release that brings it
 * back to zero reports completion. Window changes and quitting both go through that count, and
 * quitting waits on it in a nested event loop, up to a limit. Stop signals become an ordinary quit
 * by way of a socket pair.
 */
#include "platform/Lifecycle.h"

#include "platform/Delay.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <QWindow>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {
namespace {
int g_signalPipe[2] = {-1, -1};

// Runs in signal context, where only async-signal-safe calls such as write() are allowed; quitting
// itself happens later, in the notifier's slot on the event loop.
void OnStopSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(g_signalPipe[0], &byte, 1);
}
} // namespace

void SuspendingDeferral::Complete()
{
    // m_done is emptied before the call, so a second Complete() does nothing and the count drops
    // once per deferral.
    if (auto done = std::exchange(m_done, nullptr))
        done();
}

Lifecycle &Lifecycle::Instance()
{
    static Lifecycle lifecycle;
    return lifecycle;
}

void Lifecycle::Suspend(std::function<void()> done)
{
    if (m_suspended) {
        if (done)
            done();
        return;
    }
    m_suspended = true;
    auto finished = std::make_shared<std::function<void()>>(std::move(done));
    // One extra hold while the handlers run, so a deferral completed at once cannot end it early.
    ++m_pending;
    QPointer<Lifecycle> self(this);
    // With one deferral completed inside its handler the count goes 1, 2, 1, and the release after
    // the signal takes it to 0. The callback is shared because every deferral holds a copy of this
    // lambda.
    auto release = [self, finished] {
        if (!self)
            return;
        if (--self->m_pending == 0) {
            emit self->DeferralsCompleted();
            if (*finished)
                (*finished)();
        }
    };
    // Each GetDeferral() call is a separate hold that needs its own Complete(). The arguments live
    // on this stack frame, so handlers must take deferrals before they return.
    SuspendingEventArgs args([this, release] {
        ++m_pending;
        return std::make_shared<SuspendingDeferral>(release);
    });
    emit Suspending(&args);
    release();
}

void Lifecycle::Resume()
{
    if (!m_suspended || m_quitting)
        return;
    m_suspended = false;
    emit Resuming();
}

bool Lifecycle::SuspendAndWait(std::chrono::milliseconds limit)
{
    bool done = false;
    if (m_suspended && m_pending == 0)
        return true;
    // A suspension already under way is joined through its signal; Suspend() would call back at
    // once without waiting for the open deferrals.
    if (m_suspended) {
        connect(this, &Lifecycle::DeferralsCompleted, this, [&done] { done = true; }, Qt::SingleShotConnection);
    } else {
        Suspend([&done] { done = true; });
    }
    QElapsedTimer timer;
    timer.start();
    while (!done && timer.elapsed() < limit.count()) {
        QEventLoop loop;
        // Wakes the loop every 10 ms, so the limit is noticed even when no other event arrives.
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return done;
}

void Lifecycle::Watch(QWindow *window)
{
    if (m_window)
        disconnect(m_window, nullptr, this, nullptr);
    m_window = window;
    m_shown = window && window->isVisible();
    if (!window)
        return;
    connect(window, &QWindow::windowStateChanged, this, &Lifecycle::OnWindowStateChanged);
    connect(window, &QWindow::visibleChanged, this, &Lifecycle::OnWindowStateChanged);
}

void Lifecycle::OnWindowStateChanged()
{
    if (!m_window || m_quitting)
        return;
    const bool away = !m_window->isVisible() || (m_window->windowStates() & Qt::WindowMinimized);
    // A window not yet shown is starting, not leaving.
    if (!m_shown && !m_window->isVisible())
        return;
    m_shown = true;
    if (away)
        Suspend();
    else
        Resume();
}

void Lifecycle::InstallQuitHandling()
{
    // The descriptors start at -1, so the pair is made once. The signal handlers go in last, when
    // the pair they write to and its reader exist.
    if (g_signalPipe[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) == 0) {
        auto *notifier = new QSocketNotifier(g_signalPipe[1], QSocketNotifier::Read, this);
        connect(notifier, &QSocketNotifier::activated, this, [] {
            char byte;
            [[maybe_unused]] const auto got = ::read(g_signalPipe[1], &byte, 1);
            QCoreApplication::quit();
        });
        struct sigaction action = {};
        action.sa_handler = OnStopSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        sigaction(SIGTERM, &action, nullptr);
        sigaction(SIGINT, &action, nullptr);
    }
    if (m_quitHooked)
        return;
    m_quitHooked = true;
    // aboutToQuit comes after the main loop has ended; a nested loop still runs the deferred work.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        // Set before waiting: from here Resume() and window changes are ignored, so a window
        // hidden or restored during the wait cannot alter the suspension.
        m_quitting = true;
        SuspendAndWait(Scaled(QuitWait));
    });
}

} // namespace platform
