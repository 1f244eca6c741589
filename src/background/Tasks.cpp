/*
 * Maps a task name to a function that does one background job and yields the process's exit code.
 * The caller looks the name up with FindTask and awaits the entry's run; the arguments are
 * accepted but ignored by these tasks. Most of the work lives in other classes, which the
 * functions here set up and wait for.
 */
#include "background/Tasks.h"

#include "background/CheckMessages.h"
#include "background/LiveTileTask.h"
#include "core/desktop/WallpaperPipeline.h"
#include "background/NotificationListener.h"
#include "background/ReplyWindow.h"

#include <QCoreApplication>
#include <QCoroSignal>
#include <QDBusConnection>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include "platform/Notifications.h"

namespace background {

void UpdateBadge()
{
    platform::BadgeUpdater::SetCount(int(platform::ToastHistory::GetHistory().size()));
}

namespace {
QCoro::Task<int> NotificationHistoryBackgroundTask(QStringList)
{
    UpdateBadge();
    co_return 0;
}

// These tasks end quietly whatever happened: 0.
QCoro::Task<int> Quietly(QCoro::Task<> work)
{
    co_await std::move(work);
    co_return 0;
}

QCoro::Task<int> RunCheckMessages(QStringList)
{
    CheckMessages task;
    // Awaiting here, instead of returning the inner task, keeps the local CheckMessages alive
    // until the check ends.
    co_return co_await Quietly(task.CheckInbox());
}

void ActivateApp(const QString &argument)
{
    QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/brindlecap");
    if (!QFileInfo(program).isExecutable())
        program = QStandardPaths::findExecutable(QStringLiteral("brindlecap"));
    // The argument travels as one word without a shell, so the "&" in
    // "--toast=action=reply&id=BCt1_x" needs no quoting.
    if (!program.isEmpty())
        QProcess::startDetached(program, {QStringLiteral("--toast=") + argument});
}

QCoro::Task<int> RunToastResponseTask(QStringList)
{
    NotificationListener listener;
    // Declared after the listener so that it is destroyed first: its destructor still writes to
    // the listener.
    ReplyWindows windows(&listener);
    listener.activateApp = &ActivateApp;
    if (!listener.Start())
        co_return 0; // another listener answers
    co_await qCoro(&listener, &NotificationListener::Idle);
    co_return 0;
}

QCoro::Task<int> RunLiveTileTask(QStringList)
{
    LiveTileTask task;
    co_return co_await Quietly(task.Run());
}

QCoro::Task<int> RunWallpaperLockscreenTask(QStringList)
{
    return Quietly(WallpaperPipeline::Run());
}

const TaskEntry kTasks[] = {
    {"WallpaperLockscreenTask", &RunWallpaperLockscreenTask},
    {"LiveTileTask", &RunLiveTileTask},
    {"ToastResponseTask", &RunToastResponseTask},
    {"CheckMessages", &RunCheckMessages},
    {"NotificationHistoryBackgroundTask", &NotificationHistoryBackgroundTask},
};
} // namespace

const TaskEntry *FindTask(const QString &name)
{
    // The match is exact and case-sensitive: "livetiletask" finds nothing. The returned pointer
    // stays valid for the whole run, as the table is static.
    for (const TaskEntry &task : kTasks)
        if (name == QLatin1String(task.name))
            return &task;
    return nullptr;
}

} // namespace background
