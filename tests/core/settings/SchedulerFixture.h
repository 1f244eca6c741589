/*
 * Runs scheduler tests against members of the fixture instead of the system: commands are logged
 * in calls and get their exit code from answer, while access requests are counted and draw on
 * accessAnswers. A test sets those two before it drives the scheduler, then looks at the log, the
 * counter and the unit files on disk. SetUp has to run first, as it installs both hooks.
 */
#pragma once
// A fake user manager and access answer, so no test reaches the real systemctl.
#include "TestSupport.h"
#include "platform/BackgroundScheduler.h"
#include "platform/SystemInfo.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>
#include <optional>

class SchedulerFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testsupport::ResetAppState();
        // A unit file left by an earlier test would make HasService report a task that this test
        // did not register.
        QDir(platform::BackgroundScheduler::UnitFolder()).removeRecursively();
        QDir(platform::BackgroundScheduler::DBusServiceFolder()).removeRecursively();
        platform::SetDeviceFamily(QStringLiteral("Windows.Desktop"));
        platform::BackgroundScheduler::SetSystemctlRunner([this](QStringList arguments) -> QCoro::Task<std::optional<int>> {
            // Joined by single spaces, so {"start", "x"} is logged as "start x".
            calls.append(arguments.join(QLatin1Char(' ')));
            co_return answer(arguments);
        });
        platform::BackgroundScheduler::SetAccessAnswer([this] {
            ++accessRequests;
            // Queued answers go out first to last; an empty queue means AlwaysAllowed.
            return accessAnswers.isEmpty() ? platform::BackgroundAccessStatus::AlwaysAllowed : accessAnswers.takeFirst();
        });
    }

    // Both hooks hold this, so they are replaced before the fixture is destroyed.
    void TearDown() override
    {
        // Back to the harness's stand-in, never to the real systemctl.
        platform::BackgroundScheduler::SetSystemctlRunner([](QStringList) -> QCoro::Task<std::optional<int>> { co_return 0; });
        platform::BackgroundScheduler::SetAccessAnswer({});
        platform::SetDeviceFamily(QStringLiteral("Windows.Desktop"));
    }

    static QString UnitPath(const QString &file) { return platform::BackgroundScheduler::UnitFolder() + QLatin1Char('/') + file; }
    static bool HasService(const QString &task) { return QFile::exists(UnitPath(QStringLiteral("brindlecap-%1.service").arg(task))); }
    static QString Read(const QString &path)
    {
        // A file that cannot be opened and an empty one both read as an empty string.
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    // A failed assertion leaves only this helper; the calling test runs on.
    static void WriteFile(const QString &path, const QByteArray &content)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    static const QStringList &AllTaskNames()
    {
        static const QStringList names{QStringLiteral("CheckMessages"), QStringLiteral("NotificationHistoryBackgroundTask"),
                                       QStringLiteral("ToastResponseTask"), QStringLiteral("LiveTileTask"),
                                       QStringLiteral("WallpaperLockscreenTask")};
        return names;
    }

    // The fake manager: answers every call with exit code 0 unless told otherwise.
    std::function<std::optional<int>(const QStringList &)> answer = [](const QStringList &) { return std::optional<int>(0); };
    QStringList calls;
    QList<platform::BackgroundAccessStatus> accessAnswers;
    int accessRequests = 0;
};
