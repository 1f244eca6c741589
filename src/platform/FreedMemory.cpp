/*
 * Gives freed heap memory back to the system a while after a page is left. ReturnFreedMemorySoon
 * waits, has ReleaseRenderCaches ask the exposed windows to drop their caches, then trims after a
 * frame, or at once when no window was asked.
 */
#include "platform/FreedMemory.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>
#include <atomic>
#include <memory>
#include <utility>
#include <malloc.h>

namespace platform {

namespace {
// Set from the accepted request until its trim ends; atomic because the continuation that clears
// it can run on a pool thread.
std::atomic_bool g_pending{false};
} // namespace

QFuture<void> ReturnFreedMemory()
{
    return QtConcurrent::run([] { malloc_trim(0); });
}

int ReleaseRenderCaches()
{
    int asked = 0;
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return asked;
    for (QWindow *window : QGuiApplication::topLevelWindows()) {
        auto *quick = qobject_cast<QQuickWindow *>(window);
        if (quick && quick->isExposed()) {
            quick->releaseResources();
            // Requests the frame the trim waits for; an idle window might draw none.
            quick->update();
            ++asked;
        }
    }
    return asked;
}

void ReturnFreedMemorySoon(std::chrono::milliseconds delay)
{
    if (!QCoreApplication::instance() || g_pending.exchange(true))
        return;
    QTimer::singleShot(delay, QCoreApplication::instance(), [] {
        const auto trim = [] { ReturnFreedMemory().then([] { g_pending = false; }); };
        if (ReleaseRenderCaches() == 0) {
            trim();
            return;
        }
        // The render thread drops its caches before it draws the next frame: trimmed after it,
        // or after a while if no frame comes.
        auto *once = new QObject(QCoreApplication::instance());
        // The connections and the timer hold separate copies, so the flag is shared: with two
        // windows, the first of three possible calls trims.
        const auto done = [once, trim, ran = std::make_shared<bool>(false)] {
            if (std::exchange(*ran, true))
                return;
            once->deleteLater();
            trim();
        };
        for (QWindow *window : QGuiApplication::topLevelWindows())
            if (auto *quick = qobject_cast<QQuickWindow *>(window))
                QObject::connect(quick, &QQuickWindow::frameSwapped, once, done, Qt::QueuedConnection);
        QTimer::singleShot(1000, once, done);
    });
}

} // namespace platform
