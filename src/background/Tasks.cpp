#include "background/Tasks.h"

#include "background/CheckMessages.h"
#include "background/LiveTileTask.h"
#include "background/WallpaperPipeline.h"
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

QCoro::Task<int> RunCheckMessages(QStringList)
{
    CheckMessages task;
    auto check = task.CheckInbox();
    co_await std::move(check);
    co_return 0;
}

void ActivateApp(const QString &argument)
{
    QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/brindlecap");
    if (!QFileInfo(program).isExecutable())
        program = QStandardPaths::findExecutable(QStringLiteral("brindlecap"));
    if (!program.isEmpty())
        QProcess::startDetached(program, {QStringLiteral("--toast=") + argument});
}

QCoro::Task<int> RunToastResponseTask(QStringList)
{
    NotificationListener listener;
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
    auto run = task.Run();
    co_await std::move(run);
    co_return 0;
}

QCoro::Task<int> RunWallpaperLockscreenTask(QStringList)
{
    auto run = WallpaperPipeline::Run();
    co_await std::move(run);
    co_return 0;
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
    for (const TaskEntry &task : kTasks)
        if (name == QLatin1String(task.name))
            return &task;
    return nullptr;
}

} // namespace background
