#include "TestSupport.h"

#include "platform/ApplicationData.h"
#include "platform/DialogHost.h"
#include "platform/SecretStore.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QTemporaryDir>
#include <QThread>

namespace testsupport {

QTemporaryDir &HomeDir()
{
    static QTemporaryDir dir;
    return dir;
}

QString TempHome()
{
    return HomeDir().path();
}

void CloseOpenDialogs()
{
    auto &host = platform::DialogHost::Instance();
    while (const int id = host.LatestId())
        host.Dismiss(id);
    QCoreApplication::processEvents();
}

void ResetAppState()
{
    CloseOpenDialogs();
    platform::ApplicationData::LocalSettings().Clear();
    platform::ApplicationData::RoamingSettings().Clear();
    platform::SecretStore::Instance().ResetForTests();
    for (const char *sub : {"/config/brindlecap", "/data/brindlecap"})
        QDir(TempHome() + QLatin1String(sub)).removeRecursively();
}

bool WaitUntil(const std::function<bool()> &condition, std::chrono::milliseconds timeout)
{
    QDeadlineTimer deadline(timeout);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
    return true;
}

QString FixturePath(const QString &relative)
{
    return QStringLiteral(BRINDLECAP_FIXTURES) + QLatin1Char('/') + relative;
}

} // namespace testsupport
