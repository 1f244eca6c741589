#include "platform/BackgroundScheduler.h"

#include "platform/Notices.h"
#include "platform/Paths.h"

#include <QCoreApplication>
#include "platform/Processes.h"

#include <QCoroDBusPendingReply>
#include <QCoroProcess>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingReply>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QProcess>
#include <QRegularExpression>
#include <utility>
#include <QStandardPaths>
#include <stdexcept>

// Info and up by default: what each registration did is there for QT_LOGGING_RULES.
Q_LOGGING_CATEGORY(lcScheduler, "brindlecap.scheduler", QtInfoMsg)

namespace platform {
namespace {
const QString kUnitPrefix = QStringLiteral("brindlecap-");
const QString kProgramName = QStringLiteral("brindlecap-background");
const QString kBusPrefix = QStringLiteral("org.brindlecap.Background.");
constexpr std::chrono::seconds kSystemctlTimeout{5};

QCoro::Task<std::optional<int>> RunSystemctl(QStringList arguments)
{
    arguments.prepend(QStringLiteral("--user"));
    co_return co_await RunProgram(QStringLiteral("systemctl"), std::move(arguments), kSystemctlTimeout);
}

BackgroundScheduler::SystemctlRunner &Runner()
{
    static BackgroundScheduler::SystemctlRunner runner;
    return runner;
}

std::function<BackgroundAccessStatus()> &AccessAnswer()
{
    static std::function<BackgroundAccessStatus()> answer;
    return answer;
}

// A user manager listens on its private socket, or owns its name on the session bus. Without one,
// systemctl only has the bus try to start one that is not there, which the bus logs each time.
QCoro::Task<bool> UserManagerRuns()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/systemd/private")))
        co_return true;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        co_return false;
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                                       QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"));
    call << QStringLiteral("org.freedesktop.systemd1");
    QDBusPendingReply<bool> reply = bus.asyncCall(call, 5000);
    co_await reply;
    co_return !reply.isError() && reply.value();
}

QCoro::Task<std::optional<int>> Systemctl(QStringList arguments)
{
    // Copied so a runner replaced meanwhile cannot vanish under a running call.
    const auto runner = Runner();
    if (runner)
        co_return co_await runner(std::move(arguments));
    if (!co_await UserManagerRuns())
        co_return std::nullopt;
    co_return co_await RunSystemctl(std::move(arguments));
}

// Braced lists inside co_await trip g++ 12; build argument lists here instead.
template <typename... Words>
QStringList Args(const Words &...words)
{
    QStringList list;
    (list.append(words), ...);
    return list;
}

bool ManagerAnswered(const std::optional<int> &exitCode)
{
    return exitCode && *exitCode == 0;
}

// Names end up in file names, unit names and bus names: letters, digits and "_" only.
bool IsPlainName(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return pattern.match(name).hasMatch();
}

bool IsPlainEntryPoint(const QString &entryPoint)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z_][A-Za-z0-9_.]*$"));
    return pattern.match(entryPoint).hasMatch();
}

// The program as the first word of a systemd command line: quoted, "%" doubled (specifiers). The
// first word is not expanded further; systemd refuses quotes, backslashes and control characters
// in it, so such a path is refused here too.
bool IsWritableExecutable(const QString &path)
{
    for (const QChar c : path) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\'') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            return false;
    }
    return QDir::isAbsolutePath(path);
}

QString SystemdExecutable(const QString &path)
{
    QString quoted = path;
    quoted.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// One word of a D-Bus "Exec=" line (shell-like quoting).
QString DBusWord(const QString &text)
{
    QString quoted;
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('"') || c == QLatin1Char('$') || c == QLatin1Char('`'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

void WriteWhole(const QString &path, const QString &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    // A link planted at the unit's name is replaced, never written through.
    if (!ReplaceFile(path, content.toUtf8()))
        throw std::runtime_error(QStringLiteral("Could not write %1.").arg(path).toStdString());
}

// Repeating calendar times keep the timer persistent across suspend and power-off.
QString TimerSection(const TimeTrigger &trigger)
{
    const quint32 minutes = trigger.FreshnessTime;
    if (trigger.OneShot)
        return QStringLiteral("OnActiveSec=%1min\n").arg(minutes);
    if (minutes == 60)
        return QStringLiteral("OnCalendar=hourly\nPersistent=true\n");
    if (60 % minutes == 0)
        return QStringLiteral("OnCalendar=*:0/%1\nPersistent=true\n").arg(minutes);
    if (minutes % 60 == 0 && 1440 % minutes == 0)
        return QStringLiteral("OnCalendar=0/%1:00\nPersistent=true\n").arg(minutes / 60);
    // Other periods have no calendar form: count from start-up and from each run.
    return QStringLiteral("OnStartupSec=%1min\nOnUnitActiveSec=%1min\n").arg(minutes);
}

QString WantsLink(const QString &timerUnit)
{
    return BackgroundScheduler::UnitFolder() + QStringLiteral("/timers.target.wants/") + timerUnit;
}

QString DBusServiceFile(const QString &taskName)
{
    return BackgroundScheduler::DBusServiceFolder() + QLatin1Char('/') + BackgroundScheduler::BusName(taskName)
        + QStringLiteral(".service");
}
} // namespace

namespace BackgroundScheduler {
void SetSystemctlRunner(SystemctlRunner runner)
{
    Runner() = std::move(runner);
}

void SetAccessAnswer(std::function<BackgroundAccessStatus()> answer)
{
    AccessAnswer() = std::move(answer);
}

QString UnitFolder()
{
    return XdgConfigHome() + QStringLiteral("/systemd/user");
}

QString DBusServiceFolder()
{
    return XdgDataHome() + QStringLiteral("/dbus-1/services");
}

QString BackgroundProgram()
{
    const QString beside = QCoreApplication::applicationDirPath() + QLatin1Char('/') + kProgramName;
    if (QFileInfo(beside).isExecutable())
        return beside;
    const QString onPath = QStandardPaths::findExecutable(kProgramName);
    if (!onPath.isEmpty())
        return onPath;
    // Not installed yet: name the place it is built to, beside the app.
    return beside;
}

QString ServiceUnitName(const QString &taskName)
{
    return kUnitPrefix + taskName + QStringLiteral(".service");
}

QString TimerUnitName(const QString &taskName)
{
    return kUnitPrefix + taskName + QStringLiteral(".timer");
}

QString BusName(const QString &taskName)
{
    return kBusPrefix + taskName;
}
} // namespace BackgroundScheduler

QList<BackgroundTaskRegistration> BackgroundTaskRegistration::AllTasks()
{
    QList<BackgroundTaskRegistration> registrations;
    const QDir folder(BackgroundScheduler::UnitFolder());
    const QStringList files = folder.entryList({kUnitPrefix + QStringLiteral("*.service")}, QDir::Files, QDir::Name);
    for (const QString &file : files) {
        const QString name = file.mid(kUnitPrefix.size(), file.size() - kUnitPrefix.size() - 8);
        if (!name.isEmpty())
            registrations.append(BackgroundTaskRegistration(name));
    }
    return registrations;
}

QCoro::Task<> BackgroundTaskRegistration::Unregister(bool cancelTask) const
{
    const QString name = m_name;
    if (!IsPlainName(name))
        throw std::invalid_argument("A background task name holds letters, digits and underscores only.");
    const QString folder = BackgroundScheduler::UnitFolder();
    const QString service = BackgroundScheduler::ServiceUnitName(name);
    const QString timer = BackgroundScheduler::TimerUnitName(name);

    if (QFileInfo::exists(folder + QLatin1Char('/') + timer))
        co_await Systemctl(Args(QStringLiteral("disable"), QStringLiteral("--now"), timer));
    if (cancelTask)
        co_await Systemctl(Args(QStringLiteral("stop"), service));

    QFile::remove(WantsLink(timer));
    QFile::remove(folder + QLatin1Char('/') + timer);
    QFile::remove(DBusServiceFile(name));
    // The service file last: while it exists the task still counts as registered.
    if (!QFile::remove(folder + QLatin1Char('/') + service) && QFileInfo::exists(folder + QLatin1Char('/') + service))
        throw std::runtime_error(QStringLiteral("Could not remove %1.").arg(service).toStdString());
    co_await Systemctl(Args(QStringLiteral("daemon-reload")));
    qCInfo(lcScheduler) << "unregistered" << name;
}

QCoro::Task<BackgroundTaskRegistration> BackgroundTaskBuilder::Register() const
{
    const QString name = Name;
    const QString entryPoint = TaskEntryPoint;
    const auto trigger = m_trigger;
    const bool needsInternet = m_conditions.contains(SystemConditionType::InternetAvailable);
    if (!IsPlainName(name))
        throw std::invalid_argument("A background task name holds letters, digits and underscores only.");
    if (!IsPlainEntryPoint(entryPoint))
        throw std::invalid_argument("A background task entry point is a dotted name.");
    if (!trigger)
        throw std::invalid_argument("A background task needs a trigger.");
    const auto *time = std::get_if<TimeTrigger>(&*trigger);
    if (time && time->FreshnessTime == 0)
        throw std::invalid_argument("A time trigger needs a period.");

    const QString program = BackgroundScheduler::BackgroundProgram();
    if (!IsWritableExecutable(program))
        throw std::invalid_argument(
            QStringLiteral("The background program's path cannot be written into a unit: %1").arg(program).toStdString());
    const QString folder = BackgroundScheduler::UnitFolder();
    const QString serviceUnit = BackgroundScheduler::ServiceUnitName(name);
    const QString timerUnit = BackgroundScheduler::TimerUnitName(name);

    QString service = QStringLiteral("# Brindlecap background task %1.\n[Unit]\nDescription=Brindlecap background task %1\n"
                                     "X-Brindlecap-EntryPoint=%2\n\n[Service]\n")
                          .arg(name, entryPoint);
    if (time) {
        service += QStringLiteral("Type=oneshot\n");
    } else {
        // Started by D-Bus activation; the program takes the bus name while it runs.
        service += QStringLiteral("Type=dbus\nBusName=%1\n").arg(BackgroundScheduler::BusName(name));
    }
    if (needsInternet)
        service += QStringLiteral("ExecCondition=%1 --network-available\n").arg(SystemdExecutable(program));
    service += QStringLiteral("ExecStart=%1 %2\n").arg(SystemdExecutable(program), name);

    // The trigger files first, the service file last: a half-written registration never counts.
    if (time) {
        WriteWhole(folder + QLatin1Char('/') + timerUnit,
                   QStringLiteral("# Brindlecap background task %1.\n[Unit]\nDescription=Run Brindlecap background task %1\n\n"
                                  "[Timer]\n%2Unit=%3\n\n[Install]\nWantedBy=timers.target\n")
                       .arg(name, TimerSection(*time), serviceUnit));
    } else {
        WriteWhole(DBusServiceFile(name),
                   QStringLiteral("[D-BUS Service]\nName=%1\nExec=%2 %3\nSystemdService=%4\n")
                       .arg(BackgroundScheduler::BusName(name), DBusWord(program), name, serviceUnit));
    }
    WriteWhole(folder + QLatin1Char('/') + serviceUnit, service);

    const bool answered = ManagerAnswered(co_await Systemctl(Args(QStringLiteral("daemon-reload"))));
    if (answered) {
        if (time) {
            const auto enabled = co_await Systemctl(Args(QStringLiteral("enable"), QStringLiteral("--now"), timerUnit));
            if (!ManagerAnswered(enabled))
                throw std::runtime_error(QStringLiteral("The user service manager did not enable %1.").arg(timerUnit).toStdString());
        }
    } else {
        // Enable by hand so the timer starts with the next user manager.
        if (time) {
            const QString link = WantsLink(timerUnit);
            QDir().mkpath(QFileInfo(link).absolutePath());
            QFile::remove(link);
            QFile::link(folder + QLatin1Char('/') + timerUnit, link);
        }
        Notices::Instance().Post(QStringLiteral(
            "No user service manager answered: the background tasks are written as systemd user units and start with the next session."));
    }
    qCDebug(lcScheduler) << "registered" << name << (answered ? "and loaded" : "(no user manager)");
    // Said once: it is the desktop's state, the same for every task.
    static bool told = false;
    if (!answered && !std::exchange(told, true))
        qCInfo(lcScheduler) << "no systemd user manager here: the background tasks are written as units and start with the next session";
    co_return BackgroundTaskRegistration(name);
}

namespace BackgroundExecutionManager {
QCoro::Task<BackgroundAccessStatus> RequestAccessAsync()
{
    const auto answer = AccessAnswer();
    co_return answer ? answer() : BackgroundAccessStatus::AlwaysAllowed;
}
} // namespace BackgroundExecutionManager

} // namespace platform
