#include "background/Tasks.h"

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

const TaskEntry kTasks[] = {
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
