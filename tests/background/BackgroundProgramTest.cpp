#include <QProcess>
#include <gtest/gtest.h>

namespace {
int RunProgram(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral(BACKGROUND_PROGRAM), arguments);
    if (!process.waitForFinished(60000))
        return -1;
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}
} // namespace

TEST(BackgroundProgram, UnknownOrMissingTaskExitsTwo)
{
    EXPECT_EQ(RunProgram({QStringLiteral("NoSuchTask")}), 2);
    EXPECT_EQ(RunProgram({}), 2);
}

TEST(BackgroundProgram, NetworkConditionRunsWhereReachabilityIsUnknownOrOnline)
{
    // A test machine is offline or unknown; loopback only. Either way the answer is a clean 0 or 1.
    const int code = RunProgram({QStringLiteral("--network-available")});
    EXPECT_TRUE(code == 0 || code == 1) << code;
}
