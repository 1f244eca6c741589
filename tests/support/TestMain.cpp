#include <QTemporaryDir>
// Shared main of the test binaries: a headless GUI application in a temporary home.
#include "TestSupport.h"
#include "platform/BackgroundScheduler.h"
#include "platform/Launcher.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

namespace testsupport {
QTemporaryDir &HomeDir();
// What a test binary must do before the application object exists (the web engine starts so);
// a binary that needs it defines its own.
__attribute__((weak)) void BeforeApplication() {}
}

int main(int argc, char **argv)
{
    // Set before Qt reads them, so nothing of the real user's is touched.
    const QString home = testsupport::TempHome();
    qputenv("HOME", home.toUtf8());
    qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_DATA_HOME", (home + QStringLiteral("/data")).toUtf8());
    qputenv("XDG_CACHE_HOME", (home + QStringLiteral("/cache")).toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    testsupport::BeforeApplication();
    QGuiApplication app(argc, argv);
    // No test reaches the real user service manager: a stand-in accepts every systemctl call.
    platform::BackgroundScheduler::SetSystemctlRunner([](QStringList) -> QCoro::Task<std::optional<int>> { co_return 0; });
    // Nor opens a browser or mail program: a stand-in takes every checked link.
    platform::Launcher::SetHandler([](const QUrl &) { return true; });
    ::testing::InitGoogleTest(&argc, argv);
    testsupport::InstallQmlWarningHandler();
    return RUN_ALL_TESTS();
}
