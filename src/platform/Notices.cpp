/*
 * Queues each distinct text for TakePending and announces it through Posted; one process-wide
 * mutex guards both lists.
 */
#include "platform/Notices.h"

#include <QMutex>
#include <QMutexLocker>

namespace platform {
namespace {
QMutex &Lock()
{
    static QMutex mutex;
    return mutex;
}
} // namespace

void Notices::Post(const QString &text)
{
    {
        QMutexLocker lock(&Lock());
        if (m_seen.contains(text))
            return;
        m_seen.append(text);
        m_pending.append(text);
    }
    // Emitted after the lock is released, so a directly connected slot can call TakePending
    // without deadlocking.
    emit Posted(text);
}

QStringList Notices::TakePending()
{
    QMutexLocker lock(&Lock());
    return std::exchange(m_pending, {});
}

} // namespace platform
