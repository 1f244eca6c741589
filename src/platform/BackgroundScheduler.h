#pragma once
#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <variant>

// Background-task registration on the user's own scheduler: each task is a systemd user unit
// "brindlecap-NAME.service" running "brindlecap-background NAME"; time triggers add a
// ".timer", toast triggers a D-Bus activation file that starts the unit. A task counts as
// registered while its ".service" unit file exists.
namespace platform {

// Answers of a background-access request, with the numbers the app's callers compare against.
enum class BackgroundAccessStatus {
    Unspecified = 0,
    AllowedWithAlwaysOnRealTimeConnectivity = 1,
    AllowedMayUseActiveRealTimeConnectivity = 2,
    Denied = 3,
    AlwaysAllowed = 4,
    AllowedSubjectToSystemPolicy = 5,
    DeniedBySystemPolicy = 6,
    DeniedByUser = 7,
};

enum class SystemConditionType { InternetAvailable };

// FreshnessTime in minutes.
struct TimeTrigger {
    quint32 FreshnessTime = 0;
    bool OneShot = false;
};
struct ToastNotificationHistoryChangedTrigger {};
struct ToastNotificationActionTrigger {};
using BackgroundTrigger = std::variant<TimeTrigger, ToastNotificationHistoryChangedTrigger, ToastNotificationActionTrigger>;

class BackgroundTaskRegistration
{
public:
    explicit BackgroundTaskRegistration(QString name) : m_name(std::move(name)) {}
    QString Name() const { return m_name; }

    // Disables the timer, stops a running instance when cancelTask, removes the files and
    // reloads the user manager. Without a user manager only the files go.
    QCoro::Task<> Unregister(bool cancelTask) const;

    // Every registration of the app, read from the unit folder.
    static QList<BackgroundTaskRegistration> AllTasks();

private:
    QString m_name;
};

class BackgroundTaskBuilder
{
public:
    QString Name;
    QString TaskEntryPoint;

    void SetTrigger(BackgroundTrigger trigger) { m_trigger = trigger; }
    void AddCondition(SystemConditionType condition) { m_conditions.append(condition); }

    // Writes the unit files and loads them. Throws std::invalid_argument for a name, entry
    // point or trigger that cannot be written, std::runtime_error when a file cannot be written
    // or the user manager refuses to enable the timer.
    QCoro::Task<BackgroundTaskRegistration> Register() const;

private:
    std::optional<BackgroundTrigger> m_trigger;
    QList<SystemConditionType> m_conditions;
};

namespace BackgroundExecutionManager {
// Nothing asks the user on this platform: allowed, unless a test set another answer.
QCoro::Task<BackgroundAccessStatus> RequestAccessAsync();
} // namespace BackgroundExecutionManager

namespace BackgroundScheduler {
// Runs `systemctl --user ARGUMENTS`; the exit code, or none when it could not run or timed out.
using SystemctlRunner = std::function<QCoro::Task<std::optional<int>>(QStringList arguments)>;
// An empty runner restores the real systemctl.
void SetSystemctlRunner(SystemctlRunner runner);
// An empty answer restores "allowed".
void SetAccessAnswer(std::function<BackgroundAccessStatus()> answer);

// $XDG_CONFIG_HOME/systemd/user
QString UnitFolder();
// $XDG_DATA_HOME/dbus-1/services
QString DBusServiceFolder();
// The program the units run: beside the running executable, else on PATH, else the former path.
QString BackgroundProgram();
QString ServiceUnitName(const QString &taskName);
QString TimerUnitName(const QString &taskName);
// The bus name a toast-triggered task is activated under.
QString BusName(const QString &taskName);
} // namespace BackgroundScheduler

} // namespace platform
