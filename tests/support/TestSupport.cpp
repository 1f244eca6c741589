/*
 * Gives the test binaries one temporary home per process, a message handler that turns QML
 * warnings into test failures, a wipe of the app's state, and waits that keep the event loop
 * turning. The handler and the QmlWarningsExpected guards meet in one list under one mutex: a
 * guard enters itself when built and leaves when destroyed, and the handler asks the list before
 * it fails the running test. The waits run events on the calling thread, so queued work goes on
 * while a test stands in them.
 */
#include "TestSupport.h"

#include "platform/ApplicationData.h"
#include "platform/DialogHost.h"
#include "platform/SecretStore.h"

#include <QCoreApplication>
#include <QList>
#include <QMutex>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace testsupport {

QTemporaryDir &HomeDir()
{
    // Made on the first call, so it exists as soon as main asks for the path, before the
    // application object does.
    static QTemporaryDir dir;
    return dir;
}

QString TempHome()
{
    return HomeDir().path();
}

// A friend of QmlWarningsExpected, so it can read a guard's pattern and raise its count without
// either being public.
struct QmlWarningFilter {
    static QMutex &Lock()
    {
        static QMutex lock;
        return lock;
    }
    static QList<QmlWarningsExpected *> &Expected()
    {
        static QList<QmlWarningsExpected *> expected;
        return expected;
    }
    static bool IsExpected(const QString &message)
    {
        // The guard's destructor takes the same lock, so no guard can go while it is being
        // matched. The first match ends the search: of two live guards that both fit, only the
        // earlier one counts the warning.
        QMutexLocker locker(&Lock());
        for (QmlWarningsExpected *e : Expected()) {
            if (e->m_pattern.match(message).hasMatch()) {
                ++e->m_seen;
                return true;
            }
        }
        return false;
    }
};

namespace {
QtMessageHandler g_previousHandler = nullptr;

bool FromQml(const QMessageLogContext &context, const QString &message)
{
    const QLatin1String category(context.category ? context.category : "");
    if (category.startsWith(QLatin1String("qt.qml")) || category == QLatin1String("qml") || category == QLatin1String("js"))
        return true;
    if (message.startsWith(QLatin1String("QQmlComponent:")))
        return true;
    // Errors of bindings and scripts carry the markup's address (empty for inline markup) and line;
    // C++ warnings of a debug build carry a source path instead.
    const QLatin1String file(context.file ? context.file : "");
    if (file.startsWith(QLatin1String("qrc:")) || file.startsWith(QLatin1String("file:")))
        return true;
    return context.file && file.isEmpty() && context.line > 0;
}

void QmlWarningHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Runs before any filtering, so expected warnings and plain C++ messages still reach the log.
    if (g_previousHandler)
        g_previousHandler(type, context, message);
    if (type == QtDebugMsg || type == QtInfoMsg || !FromQml(context, message))
        return;
    if (QmlWarningFilter::IsExpected(message))
        return;
    ADD_FAILURE() << "QML warning: " << message.toStdString();
}
} // namespace

void InstallQmlWarningHandler()
{
    // To be called once: a second call would store this handler as its own predecessor, and it
    // would then call itself without end.
    g_previousHandler = qInstallMessageHandler(QmlWarningHandler);
}

QmlWarningsExpected::QmlWarningsExpected(QRegularExpression pattern) : m_pattern(std::move(pattern))
{
    QMutexLocker locker(&QmlWarningFilter::Lock());
    QmlWarningFilter::Expected().append(this);
}

QmlWarningsExpected::~QmlWarningsExpected()
{
    QMutexLocker locker(&QmlWarningFilter::Lock());
    QmlWarningFilter::Expected().removeAll(this);
}

void CloseOpenDialogs()
{
    // The newest id is asked for anew each turn, so a dialog opened by a dismissal goes too; id 0
    // ends the loop.
    auto &host = platform::DialogHost::Instance();
    while (const int id = host.LatestId())
        host.Dismiss(id);
    QCoreApplication::processEvents();
}

void ResetAppState()
{
    // Comes before the wipe, because the events run in it may let waiting callers go on and write
    // settings.
    CloseOpenDialogs();
    platform::ApplicationData::LocalSettings().Clear();
    platform::ApplicationData::RoamingSettings().Clear();
    platform::SecretStore::Instance().ResetForTests();
    for (const char *sub : {"/config/brindlecap", "/data/brindlecap"})
        QDir(TempHome() + QLatin1String(sub)).removeRecursively();
}

void WaitUntilQuiet(const std::function<size_t()> &count, std::chrono::milliseconds quiet)
{
    // A start value that an ordinary count differs from, so the first turn starts the timer before
    // its elapsed time is read.
    size_t seen = size_t(-1);
    QElapsedTimer idle;
    for (int turns = 0; turns < 500; ++turns) {
        const size_t now = count();
        if (now != seen) {
            seen = now;
            idle.restart();
        } else if (idle.elapsed() > quiet.count()) {
            break;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

bool SignInFormLoaded(const QObject *web)
{
    // Properties are read by name, so no web engine type is needed here. A null view is simply not
    // loaded.
    return web && web->property("url").toString().contains(QLatin1String("authorize.compact")) && !web->property("loading").toBool()
        && web->property("loadProgress").toInt() == 100 && web->property("title").toString() == QLatin1String("Authorize");
}

bool WaitUntil(const std::function<bool()> &condition, std::chrono::milliseconds timeout)
{
    QDeadlineTimer deadline(timeout);
    // The condition is tried before the deadline, so one that already holds succeeds even with a
    // zero timeout, and one met in the last turn still counts.
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // processEvents returns at once when nothing is pending; the short sleep keeps the wait
        // from using a whole core.
        QThread::msleep(1);
    }
    return true;
}

QString FixturePath(const QString &relative)
{
    return QStringLiteral(BRINDLECAP_FIXTURES) + QLatin1Char('/') + relative;
}

} // namespace testsupport
