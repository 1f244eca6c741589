#include "platform/FreedMemory.h"

#include <QCoreApplication>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>
#include <atomic>
#include <malloc.h>

namespace platform {

namespace {
std::atomic_bool g_pending{false};
} // namespace

QFuture<void> ReturnFreedMemory()
{
    return QtConcurrent::run([] { malloc_trim(0); });
}

void ReturnFreedMemorySoon(std::chrono::milliseconds delay)
{
    if (!QCoreApplication::instance() || g_pending.exchange(true))
        return;
    QTimer::singleShot(delay, QCoreApplication::instance(), [] {
        ReturnFreedMemory().then([] { g_pending = false; });
    });
}

} // namespace platform
