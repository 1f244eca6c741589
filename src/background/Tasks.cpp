#include "background/Tasks.h"

#include "background/CheckMessages.h"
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

const TaskEntry kTasks[] = {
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
