/*
 * Checks that the five background tasks are turned into systemd units and D-Bus service files, and
 * that they can be removed again. The fixture stands in for systemctl and for the access prompt:
 * it records the calls and requests, and gives the answers a test sets beforehand. Set-up walks
 * the tasks in a fixed order, skips those whose service exists, and stops at a denial or a failed
 * call, keeping what was made before. The later tests use a script in place of systemctl, the
 * builder directly, and systemd's own checker.
 */
#include "core/settings/BackgroundTasks.h"
#include "SchedulerFixture.h"
#include "platform/Notices.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <stdexcept>

using platform::BackgroundAccessStatus;
namespace scheduler = platform::BackgroundScheduler;

namespace {
class BackgroundTasksTest : public SchedulerFixture
{
protected:
    static QString DBusFile(const QString &task)
    {
        return scheduler::DBusServiceFolder() + QStringLiteral("/org.brindlecap.Background.%1.service").arg(task);
    }
    // Names as the scheduler lists them from the units on disk. The checks below show that they
    // come sorted by name and not in the order of registration, which calls records.
    static QStringList Registered()
    {
        QStringList names;
        for (const auto &registration : platform::BackgroundTaskRegistration::AllTasks())
            names << registration.Name();
        return names;
    }
    // The program path in the quotes that the unit lines carry. It is worked out on each call, so
    // it follows the PATH of that moment.
    static QString Program() { return QLatin1Char('"') + scheduler::BackgroundProgram() + QLatin1Char('"'); }
};
} // namespace

TEST_F(BackgroundTasksTest, FirstRunRegistersTheFiveTasksInOrder)
{
    testsupport::Run(BackgroundTasks::SetUp());

    const struct {
        const char *task;
        const char *timer; // the timer's schedule, or nullptr for a toast trigger
        bool internet;
    } table[] = {
        {"CheckMessages", "OnCalendar=*:0/15\n", true},
        {"NotificationHistoryBackgroundTask", nullptr, false},
        {"ToastResponseTask", nullptr, true},
        {"LiveTileTask", "OnCalendar=*:0/15\n", true},
        {"WallpaperLockscreenTask", "OnCalendar=hourly\n", true},
    };
    for (const auto &row : table) {
        const QString task = QString::fromLatin1(row.task);
        SCOPED_TRACE(row.task);
        const QString service = Read(UnitPath(QStringLiteral("brindlecap-%1.service").arg(task)));
        // The line breaks at both ends make this match a whole line, so extra arguments after the
        // task name would fail it.
        EXPECT_TRUE(service.contains(QStringLiteral("\nExecStart=%1 %2\n").arg(Program(), task)));
        EXPECT_TRUE(service.contains(QStringLiteral("\nX-Brindlecap-EntryPoint=BackgroundTask.%1\n").arg(task)));
        // Compared with the flag instead of just expected, so a network condition on
        // NotificationHistoryBackgroundTask, which has none, fails as well.
        EXPECT_EQ(service.contains(QStringLiteral("\nExecCondition=%1 --network-available\n").arg(Program())), row.internet);
        const QString timer = Read(UnitPath(QStringLiteral("brindlecap-%1.timer").arg(task)));
        if (row.timer) {
            EXPECT_TRUE(service.contains("\nType=oneshot\n"));
            EXPECT_TRUE(timer.contains(QLatin1String(row.timer)));
            // With this, systemd makes up for a run that was missed while the timer was not
            // active.
            EXPECT_TRUE(timer.contains("\nPersistent=true\n"));
            EXPECT_TRUE(timer.contains(QStringLiteral("\nUnit=brindlecap-%1.service\n").arg(task)));
            EXPECT_TRUE(timer.contains("[Install]\nWantedBy=timers.target\n"));
            // A timer task is started by its timer, so no D-Bus file may offer a second way to
            // start it.
            EXPECT_FALSE(QFile::exists(DBusFile(task)));
        } else {
            EXPECT_TRUE(timer.isEmpty());
            // The bus name must be the same in the unit and in the D-Bus file below, because
            // systemd treats a service of this type as started once that name is taken.
            EXPECT_TRUE(service.contains(QStringLiteral("\nType=dbus\nBusName=org.brindlecap.Background.%1\n").arg(task)));
            // Compared as a whole, so an added line fails too. The two-argument arg() fills both
            // places in one pass, which keeps a "%" in the program path from being taken for a
            // place marker.
            EXPECT_EQ(Read(DBusFile(task)),
                      QStringLiteral("[D-BUS Service]\nName=org.brindlecap.Background.%1\nExec=%2 %1\n"
                                     "SystemdService=brindlecap-%1.service\n")
                          .arg(task, Program()));
        }
    }
    // Sorted by name, unlike the table above.
    EXPECT_EQ(Registered(), QStringList({"CheckMessages", "LiveTileTask", "NotificationHistoryBackgroundTask",
                                         "ToastResponseTask", "WallpaperLockscreenTask"}));
    // Table order; the toast-response task asks for no access.
    EXPECT_EQ(calls, QStringList({"daemon-reload", "enable --now brindlecap-CheckMessages.timer", "daemon-reload",
                                  "daemon-reload", "daemon-reload", "enable --now brindlecap-LiveTileTask.timer",
                                  "daemon-reload", "enable --now brindlecap-WallpaperLockscreenTask.timer"}));
    // Five tasks less ToastResponseTask.
    EXPECT_EQ(accessRequests, 4);
}

// A link planted where a unit goes was written through: the unit landed wherever it pointed.
TEST_F(BackgroundTasksTest, LinksPlantedAtTheUnitsAreReplaced)
{
    QTemporaryDir outside;
    const QStringList units = {UnitPath(QStringLiteral("brindlecap-CheckMessages.service")),
                               UnitPath(QStringLiteral("brindlecap-CheckMessages.timer")), DBusFile(QStringLiteral("ToastResponseTask"))};
    for (const QString &unit : units) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(unit).absolutePath()));
        // The targets do not exist, so the links dangle. A write that followed one would create
        // the file in the outside folder, which has to stay empty.
        ASSERT_TRUE(QFile::link(outside.filePath(QFileInfo(unit).fileName()), unit));
    }
    testsupport::Run(BackgroundTasks::SetUp());
    EXPECT_TRUE(QDir(outside.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    for (const QString &unit : units) {
        // A regular file now stands in place of the link.
        EXPECT_FALSE(QFileInfo(unit).isSymLink()) << unit.toStdString();
        EXPECT_TRUE(Read(unit).contains(QStringLiteral("brindlecap"), Qt::CaseInsensitive)) << unit.toStdString();
    }
}

TEST_F(BackgroundTasksTest, TasksRegisteredByNameAreLeftAlone)
{
    // Registered earlier with another trigger: the name is what counts.
    WriteFile(UnitPath("brindlecap-CheckMessages.service"), "[Service]\nExecStart=/bin/true\n");
    WriteFile(UnitPath("brindlecap-CheckMessages.timer"), "[Timer]\nOnCalendar=daily\n");
    // Near misses do not count.
    WriteFile(UnitPath("brindlecap-checkmessages.service"), "");
    // A timer without its service does not count as a registration, so LiveTileTask is registered
    // and this daily schedule is overwritten.
    WriteFile(UnitPath("brindlecap-LiveTileTask.timer"), "[Timer]\nOnCalendar=daily\n");
    testsupport::Run(BackgroundTasks::SetUp());
    EXPECT_EQ(Read(UnitPath("brindlecap-CheckMessages.service")), "[Service]\nExecStart=/bin/true\n");
    EXPECT_EQ(Read(UnitPath("brindlecap-CheckMessages.timer")), "[Timer]\nOnCalendar=daily\n");
    EXPECT_FALSE(calls.contains("enable --now brindlecap-CheckMessages.timer"));
    EXPECT_TRUE(HasService("LiveTileTask"));
    EXPECT_TRUE(Read(UnitPath("brindlecap-LiveTileTask.timer")).contains("*:0/15"));
    // Four tasks ask for access, and CheckMessages was skipped before its request.
    EXPECT_EQ(accessRequests, 3);

    // All five there: no request, no call, nothing rewritten.
    calls.clear();
    accessRequests = 0;
    testsupport::Run(BackgroundTasks::SetUp());
    EXPECT_EQ(accessRequests, 0);
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(BackgroundTasksTest, DeniedAccessEndsTheSetUpQuietly)
{
    const struct {
        const char *name;
        // Answers are used up one per request, and requests beyond the list are allowed.
        // ToastResponseTask does not ask, so the third answer goes to the fourth task,
        // LiveTileTask.
        QList<BackgroundAccessStatus> answers;
        QStringList registered;
    } cases[] = {
        {"denied by the user at the first request", {BackgroundAccessStatus::DeniedByUser}, {}},
        {"denied by policy at the first request", {BackgroundAccessStatus::DeniedBySystemPolicy}, {}},
        {"denied at the fourth task's request",
         {BackgroundAccessStatus::AlwaysAllowed, BackgroundAccessStatus::AllowedSubjectToSystemPolicy,
          BackgroundAccessStatus::DeniedByUser},
         {"CheckMessages", "NotificationHistoryBackgroundTask", "ToastResponseTask"}},
        // Only the two denial statuses stop it.
        {"plain denied and unspecified", {BackgroundAccessStatus::Denied, BackgroundAccessStatus::Unspecified}, AllTaskNames()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        accessAnswers = c.answers;
        // A denial raises no error, unlike a failed systemctl call.
        testsupport::Run(BackgroundTasks::SetUp());
        QStringList expected = c.registered;
        expected.sort();
        EXPECT_EQ(Registered(), expected);

        // A later set-up with access asks again, starting with the first missing task.
        accessRequests = 0;
        // The list of answers is used up by now, so this run gets access for whatever is missing.
        testsupport::Run(BackgroundTasks::SetUp());
        EXPECT_EQ(Registered().size(), 5);
        int missingAsking = 0;
        for (const QString &task : AllTaskNames())
            missingAsking += !c.registered.contains(task) && task != "ToastResponseTask";
        // Counts the missing tasks that ask. Denied at the first request, that is 5 - 1 = 4;
        // denied at LiveTileTask it is 2, that task and WallpaperLockscreenTask; with all five
        // registered it is 0.
        EXPECT_EQ(accessRequests, missingAsking);
        TearDown();
    }
}

TEST_F(BackgroundTasksTest, WithoutUserManagerTheUnitsAreStillWritten)
{
    // No exit code at all stands for a systemctl that could not be asked, as opposed to one that
    // answered with a failure.
    answer = [](const QStringList &) { return std::nullopt; };
    // The notices are shared by the process, so those left by earlier tests are taken out before
    // counting.
    platform::Notices::Instance().TakePending();
    testsupport::Run(BackgroundTasks::SetUp());
    EXPECT_EQ(Registered().size(), 5);
    // Nothing was enabled through a manager; the timers are linked by hand for the next session.
    EXPECT_EQ(calls.filter("enable").size(), 0);
    for (const char *task : {"CheckMessages", "LiveTileTask", "WallpaperLockscreenTask"}) {
        // The same link that "systemctl enable" makes for a timer wanted by timers.target.
        const QFileInfo link(UnitPath(QStringLiteral("timers.target.wants/brindlecap-%1.timer").arg(task)));
        EXPECT_TRUE(link.isSymLink()) << task;
        EXPECT_EQ(link.symLinkTarget(), UnitPath(QStringLiteral("brindlecap-%1.timer").arg(task)));
    }
    const QStringList notices = platform::Notices::Instance().TakePending();
    // One notice for the whole set-up, although three timers had to be linked by hand.
    ASSERT_EQ(notices.size(), 1);
    EXPECT_FALSE(notices.first().contains('\n'));
}

TEST_F(BackgroundTasksTest, ManagerFailureFaultsTheSetUpAndKeepsWhatWasMade)
{
    // Fails one call only: enabling the LiveTileTask timer, the second of the three enables.
    answer = [](const QStringList &arguments) {
        return std::optional<int>(arguments.join(' ') == "enable --now brindlecap-LiveTileTask.timer" ? 1 : 0);
    };
    EXPECT_THROW(testsupport::Run(BackgroundTasks::SetUp()), std::runtime_error);
    // LiveTileTask is listed because its unit is written before the timer is enabled.
    // WallpaperLockscreenTask comes after it and is not reached.
    EXPECT_EQ(Registered(), QStringList({"CheckMessages", "LiveTileTask", "NotificationHistoryBackgroundTask", "ToastResponseTask"}));
}

TEST_F(BackgroundTasksTest, UnregisterAllRemovesEveryRegistration)
{
    // Registered without a manager, so the hand-made timer links are there too.
    answer = [](const QStringList &) { return std::nullopt; };
    testsupport::Run(BackgroundTasks::SetUp());
    // Somebody else's unit in the same folder, which has to survive the removal.
    WriteFile(UnitPath("other.service"), "[Service]\n");
    calls.clear();
    // The manager is back for the removal, so the stop and disable calls can be recorded and
    // succeed.
    answer = [](const QStringList &) { return std::optional<int>(0); };
    testsupport::Run(BackgroundTasks::UnregisterAll());

    EXPECT_TRUE(Registered().isEmpty());
    QDir units(scheduler::UnitFolder());
    EXPECT_EQ(units.entryList(QDir::Files), QStringList({"other.service"}));
    // With the timers gone, a forgotten link would dangle, and QDir lists broken links only when
    // QDir::System is given.
    EXPECT_TRUE(QDir(units.filePath("timers.target.wants")).entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_TRUE(QDir(scheduler::DBusServiceFolder()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(calls.contains("disable --now brindlecap-CheckMessages.timer"));
    EXPECT_TRUE(calls.contains("stop brindlecap-ToastResponseTask.service"));
    // One stop for each of the five services, but a disable only for the three that have timers.
    EXPECT_EQ(calls.filter("stop ").size(), 5);
    EXPECT_EQ(calls.filter("disable ").size(), 3);
}

TEST_F(BackgroundTasksTest, RealSystemctlGetsAnArgumentListAndQuotedPaths)
{
    // A stand-in systemctl and background program on PATH, in a folder whose name systemd would
    // otherwise expand or split.
    QTemporaryDir dir;
    const QString bin = dir.path() + QStringLiteral("/odd dir %h $HOME;");
    QDir().mkpath(bin);
    const QString log = dir.path() + QStringLiteral("/calls");
    // Each argument is logged in its own brackets, one line per call, so an argument that was
    // split or joined by a shell would show in the log.
    WriteFile(bin + "/systemctl", QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '[%s]' \"$a\" >> '%1'; done\necho >> '%1'\n")
                                      .arg(log)
                                      .toUtf8());
    WriteFile(bin + "/brindlecap-background", "#!/bin/sh\n");
    for (const char *file : {"/systemctl", "/brindlecap-background"})
        QFile::setPermissions(bin + file, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", bin.toUtf8() + ":/usr/bin:/bin");
    // A user manager's socket, so systemctl is asked at all.
    const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    QDir().mkpath(dir.path() + "/runtime/systemd");
    WriteFile(dir.path() + "/runtime/systemd/private", "");
    qputenv("XDG_RUNTIME_DIR", dir.path().toUtf8() + "/runtime");
    // An empty runner takes the fixture's recorder out, so the scheduler starts the systemctl it
    // finds on PATH.
    scheduler::SetSystemctlRunner({});

    platform::BackgroundTaskBuilder builder;
    builder.Name = "CheckMessages";
    builder.TaskEntryPoint = "BackgroundTask.CheckMessages";
    builder.SetTrigger(platform::TimeTrigger{15, false});
    builder.AddCondition(platform::SystemConditionType::InternetAvailable);
    EXPECT_NO_THROW(testsupport::Run(builder.Register()));

    // systemd refuses quotes in a program's path: refused before anything is written.
    const QString quotedBin = dir.path() + QStringLiteral("/it's");
    QDir().mkpath(quotedBin);
    QFile::copy(bin + "/brindlecap-background", quotedBin + "/brindlecap-background");
    // Leaves only the folder with the quote on PATH, so the background program can be found
    // nowhere else.
    qputenv("PATH", quotedBin.toUtf8());
    builder.Name = "LiveTileTask";
    EXPECT_THROW(testsupport::Run(builder.Register()), std::invalid_argument);
    EXPECT_FALSE(HasService("LiveTileTask"));
    EXPECT_FALSE(QFile::exists(UnitPath("brindlecap-LiveTileTask.timer")));
    // Still the two calls of the first registration: the refused one did not get as far as a
    // reload.
    EXPECT_EQ(Read(log), "[--user][daemon-reload]\n[--user][enable][--now][brindlecap-CheckMessages.timer]\n");

    // No manager's socket, none on the bus: systemctl is not run at all (the bus would only try to
    // start one and log it); the timer is enabled by hand for the next session.
    QFile::remove(dir.path() + "/runtime/systemd/private");
    // Puts the logging systemctl back on PATH, so if it were run, the log would show it.
    qputenv("PATH", bin.toUtf8() + ":/usr/bin:/bin");
    builder.Name = "WallpaperLockscreenTask";
    EXPECT_NO_THROW(testsupport::Run(builder.Register()));
    EXPECT_TRUE(HasService("WallpaperLockscreenTask"));
    EXPECT_TRUE(QFileInfo(UnitPath("timers.target.wants/brindlecap-WallpaperLockscreenTask.timer")).isSymLink());
    // Unchanged again, which proves that the third registration did not start systemctl.
    EXPECT_EQ(Read(log), "[--user][daemon-reload]\n[--user][enable][--now][brindlecap-CheckMessages.timer]\n");
    // The checks up to here do not leave the test when they fail, so the environment is restored
    // in that case too.
    qputenv("PATH", oldPath);
    // A null value means the variable was not set before, so it is removed instead of being left
    // behind as an empty text.
    if (oldRuntime.isNull())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", oldRuntime);

    const QString service = Read(UnitPath("brindlecap-CheckMessages.service"));
    // Only "%" is special in the program word; "$" and ";" stay as they are inside the quotes.
    const QString quoted = QStringLiteral("\"%1/odd dir %%h $HOME;/brindlecap-background\"").arg(dir.path());
    // The path is joined with "+" and not passed through arg() again, so its "%%" cannot be
    // mistaken for a place marker.
    EXPECT_TRUE(service.contains("\nExecStart=" + quoted + " CheckMessages\n")) << service.toStdString();
    EXPECT_TRUE(service.contains("\nExecCondition=" + quoted + " --network-available\n"));
}

TEST_F(BackgroundTasksTest, UnitsPassSystemdsOwnCheck)
{
    const QString analyze = QStandardPaths::findExecutable("systemd-analyze");
    if (analyze.isEmpty())
        GTEST_SKIP() << "systemd-analyze is not installed";
    // verify wants the program to exist; it checks the files offline, without any manager.
    QTemporaryDir dir;
    WriteFile(dir.path() + "/brindlecap-background", "#!/bin/sh\n");
    QFile::setPermissions(dir.path() + "/brindlecap-background", QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const QByteArray oldPath = qgetenv("PATH");
    // Needed only while the units are written, so that they name the program in this folder. The
    // checker was already found above by its full path.
    qputenv("PATH", dir.path().toUtf8() + ":" + oldPath);
    testsupport::Run(BackgroundTasks::SetUp());
    qputenv("PATH", oldPath);

    QStringList arguments{"verify", "--man=no"};
    const QDir units(scheduler::UnitFolder());
    for (const QString &file : units.entryList({"brindlecap-*"}, QDir::Files))
        arguments << units.filePath(file);
    // Two fixed arguments and eight units: five services and three timers. The D-Bus files are not
    // units and are not listed here.
    ASSERT_EQ(arguments.size(), 2 + 8);
    QProcess verify;
    // Both output channels are read as one text, so a complaint is caught whichever of them it is
    // written to.
    verify.setProcessChannelMode(QProcess::MergedChannels);
    verify.start(analyze, arguments);
    ASSERT_TRUE(verify.waitForFinished(60000));
    const QString output = QString::fromUtf8(verify.readAll());
    EXPECT_EQ(verify.exitCode(), 0) << output.toStdString();
    // Checked besides the exit code, so a warning that leaves the code at 0 fails the test as
    // well.
    EXPECT_TRUE(output.trimmed().isEmpty()) << output.toStdString();
}

TEST_F(BackgroundTasksTest, BuilderRefusesWhatCannotBeWrittenSafely)
{
    const struct {
        const char *name;
        // The line break in one row would end the entry-point line and add an ExecStart line of
        // its own to the unit.
        const char *entryPoint;
        // False leaves the trigger out altogether. Name and entry point are fine in that row, so
        // the missing trigger is the one reason for refusal.
        bool trigger;
    } cases[] = {
        {"../evil", "BackgroundTask.Evil", true},
        {"Two words", "BackgroundTask.Two", true},
        {"", "BackgroundTask.", true},
        {"Fine", "BackgroundTask.Fine\nExecStart=/bin/rm", true},
        {"Fine", "BackgroundTask.Fine", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        platform::BackgroundTaskBuilder builder;
        builder.Name = QString::fromLatin1(c.name);
        builder.TaskEntryPoint = QString::fromLatin1(c.entryPoint);
        if (c.trigger)
            builder.SetTrigger(platform::TimeTrigger{15, false});
        EXPECT_THROW(testsupport::Run(builder.Register()), std::invalid_argument);
    }
    // Holds whether the folder was never created or is there but empty.
    EXPECT_FALSE(QDir(scheduler::UnitFolder()).exists() && !QDir(scheduler::UnitFolder()).isEmpty());
    EXPECT_TRUE(calls.isEmpty());
}
