/*
 * Registers a fixed table of background tasks with the platform scheduler, and can remove whatever
 * is registered. Set-up awaits each registration before it looks at the next entry, so the table's
 * order decides which tasks exist if it stops early.
 */
#include "core/settings/BackgroundTasks.h"

#include "platform/BackgroundScheduler.h"

#include <QString>

namespace {
using namespace platform;

struct TaskSpec {
    const char *name;
    BackgroundTrigger trigger;
    bool needsInternet;
    bool asksAccess;
};

// In the order set-up treats them.
const TaskSpec kTasks[] = {
    {"CheckMessages", TimeTrigger{15, false}, true, true},
    {"NotificationHistoryBackgroundTask", ToastNotificationHistoryChangedTrigger{}, false, true},
    {"ToastResponseTask", ToastNotificationActionTrigger{}, true, false},
    {"LiveTileTask", TimeTrigger{15, false}, true, true},
    {"WallpaperLockscreenTask", TimeTrigger{60, false}, true, true},
};

bool IsRegistered(const QString &name)
{
    const auto registrations = BackgroundTaskRegistration::AllTasks();
    for (const auto &registration : registrations) {
        if (registration.Name() == name)
            return true;
    }
    return false;
}
} // namespace

QCoro::Task<> BackgroundTasks::SetUp()
{
    for (const auto &task : kTasks) {
        const QString name = QString::fromLatin1(task.name);
        // Makes repeated set-up harmless, but a trigger or condition edited in kTasks does not
        // reach a task already registered under that name.
        if (IsRegistered(name))
            continue;
        BackgroundTaskBuilder builder;
        builder.Name = name;
        builder.TaskEntryPoint = QStringLiteral("BackgroundTask.") + name;
        builder.SetTrigger(task.trigger);
        if (task.needsInternet)
            builder.AddCondition(SystemConditionType::InternetAvailable);
        if (task.asksAccess) {
            const auto status = co_await BackgroundExecutionManager::RequestAccessAsync();
            // Ends the whole set-up, not just this task: a denial at LiveTileTask leaves
            // WallpaperLockscreenTask untried.
            if (status == BackgroundAccessStatus::DeniedByUser || status == BackgroundAccessStatus::DeniedBySystemPolicy)
                co_return;
        }
        co_await builder.Register();
    }
}

QCoro::Task<> BackgroundTasks::UnregisterAll()
{
    // A local copy of the list, so the loop does not depend on registrations that its own awaited
    // removals are changing.
    const auto registrations = BackgroundTaskRegistration::AllTasks();
    for (const auto &registration : registrations)
        co_await registration.Unregister(true);
}
