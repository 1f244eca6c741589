// Suspension on the desktop: minimising and hiding the window, quitting, SIGTERM.
#include "ViewModelFixture.h"
#include "core/storage/ListFiles.h"
#include "platform/Lifecycle.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <csignal>

namespace {
class LifecycleTest : public ViewModelTest
{
protected:
    struct Run {
        // -1 stands for a helper that did not start or did not end normally, for example one
        // killed by the signal instead of handling it, so it cannot be mistaken for the 0 of a
        // regular quit.
        int exitCode = -1;
        QString output;
        bool historySaved = false;
        qint64 elapsedMs = 0;
    };
    // Runs the helper in a home of its own; `signal` 0 lets it end by itself.
    Run RunHelper(const QStringList &args, int signal)
    {
        // The directory is removed with this object, so the history has to be read before the
        // method returns.
        QTemporaryDir home;
        QProcess helper;
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", home.filePath("config"));
        env.insert("XDG_DATA_HOME", home.filePath("data"));
        env.insert("HOME", home.path());
        // In an AddressSanitizer build a leak report at exit would change the exit code that the
        // tests compare with 0.
        env.insert("ASAN_OPTIONS", "detect_leaks=0");
        helper.setProcessEnvironment(env);
        helper.start(QStringLiteral(BRINDLECAP_QUIT_HELPER), args);
        Run run;
        if (!helper.waitForStarted(10000))
            return run;
        QString out;
        // Output may come in pieces, so it is gathered until READY appears; the timer and the
        // signal thus follow start-up. Ten seconds without output, or the helper's end, stop the
        // loop too.
        while (!out.contains("READY") && helper.waitForReadyRead(10000))
            out += QString::fromUtf8(helper.readAllStandardOutput());
        QElapsedTimer timer;
        timer.start();
        if (signal)
            ::kill(pid_t(helper.processId()), signal);
        helper.waitForFinished(20000);
        run.elapsedMs = timer.elapsed();
        run.output = out + QString::fromUtf8(helper.readAllStandardOutput());
        run.exitCode = helper.exitStatus() == QProcess::NormalExit ? helper.exitCode() : -1;
        QFile history(home.filePath("data/brindlecap/SavedHistory.txt"));
        run.historySaved = history.open(QIODevice::ReadOnly) && history.readAll().contains("quit1");
        return run;
    }
};
} // namespace

TEST_F(LifecycleTest, QuittingSavesTheHistory)
{
    const struct {
        const char *name;
        QStringList args;
        int signal;
    } cases[] = {
        {"quit", {"--quit"}, 0},
        {"SIGTERM", {}, SIGTERM},
        {"SIGINT", {}, SIGINT},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Run run = RunHelper(c.args, c.signal);
        EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
        EXPECT_TRUE(run.output.contains("SAVED")) << run.output.toStdString();
        EXPECT_TRUE(run.historySaved);
    }
}

TEST_F(LifecycleTest, QuitWaitsAtMostItsLimitForADeferral)
{
    const Run run = RunHelper({"--hold"}, SIGTERM);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.output.contains("GAVE-UP")) << run.output.toStdString();
    EXPECT_TRUE(run.historySaved) << "the other deferral still completed";
    // Below the 20 s that RunHelper waits for the end, so a helper that hangs fails here.
    EXPECT_LT(run.elapsedMs, 10000);
}

TEST_F(LifecycleTest, MinimisedOrHiddenSuspendsAndBackResumes)
{
    auto &model = Make();
    // The entry that must be found in the saved history once the window is minimised.
    model.ViewedPostList()->append(ViewedPostModel{"min1", 1, "1700000000"});
    QQuickWindow window;
    window.resize(300, 200);
    auto &lifecycle = platform::Lifecycle::Instance();
    lifecycle.Watch(&window);
    QSignalSpy suspending(&lifecycle, &platform::Lifecycle::Suspending);
    QSignalSpy resuming(&lifecycle, &platform::Lifecycle::Resuming);
    // Being shown the first time is starting, neither of the two.
    window.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(suspending.count() + resuming.count(), 0);

    window.showMinimized();
    ASSERT_TRUE(testsupport::WaitUntil([&] { return suspending.count() == 1; }));
    // The signal only starts the saving; with no deferral pending the handlers are done, and only
    // then is the stored history worth reading.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return lifecycle.PendingDeferrals() == 0; }));
    const auto stored = testsupport::Run(SaveLoadViewedPostHistory::Load());
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.at(0)->Article, "min1");

    window.showNormal();
    ASSERT_TRUE(testsupport::WaitUntil([&] { return resuming.count() == 1; }));
    window.requestActivate(); // focus is neither
    window.hide();
    ASSERT_TRUE(testsupport::WaitUntil([&] { return suspending.count() == 2; }));
    window.show();
    ASSERT_TRUE(testsupport::WaitUntil([&] { return resuming.count() == 2; }));
    // Showing the window and asking for focus must not have counted as a further suspension.
    EXPECT_EQ(suspending.count(), 2);
    // The lifecycle object is a shared instance that outlives the local window, so it has to let
    // go of it before the window is destroyed.
    lifecycle.Watch(nullptr);
}
