/*
 * Looks a program up, starts it and suspends until it ends, giving up with no value at the first
 * step that fails.
 */
#include "platform/Processes.h"

#include <QCoroProcess>
#include <QProcess>
#include <QStandardPaths>

namespace platform {

QCoro::Task<std::optional<int>> RunProgram(QString program, QStringList arguments, std::chrono::milliseconds timeout)
{
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty())
        co_return std::nullopt;
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    if (!co_await qCoro(process).start(path, arguments, QIODevice::ReadOnly, timeout))
        co_return std::nullopt;
    if (!co_await qCoro(process).waitForFinished(timeout)) {
        // The child has to be gone before the local process object is destroyed. This last wait
        // blocks the thread, for at most one second.
        process.kill();
        process.waitForFinished(1000);
        co_return std::nullopt;
    }
    if (process.exitStatus() != QProcess::NormalExit)
        co_return std::nullopt;
    co_return process.exitCode();
}

} // namespace platform
