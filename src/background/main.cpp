// brindlecap-background TASKNAME: runs one background task and exits when it ends.
#include "background/Tasks.h"
#include "platform/ApplicationData.h"
#include "platform/SecretStore.h"

#include <QCoroTask>
#include <QGuiApplication>
#include <QNetworkInformation>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {
// The units' ExecCondition: 0 runs the task. A machine whose reachability is unknown counts as online.
int NetworkAvailable()
{
    if (!QNetworkInformation::loadDefaultBackend() || !QNetworkInformation::instance())
        return 0;
    const auto reachability = QNetworkInformation::instance()->reachability();
    return reachability == QNetworkInformation::Reachability::Online
            || reachability == QNetworkInformation::Reachability::Unknown
        ? 0
        : 1;
}

QCoro::Task<> RunTask(const background::TaskEntry *task, QStringList arguments)
{
    int code = 1;
    try {
        auto load = platform::SecretStore::Instance().LoadAsync();
        co_await std::move(load);
        auto run = task->run(std::move(arguments));
        code = co_await std::move(run);
    } catch (...) {
        qWarning("background task %s: stopped by an error", task->name);
    }
    // A refreshed token must reach the store before the process ends.
    auto flush = platform::SecretStore::Instance().FlushAsync();
    co_await std::move(flush);
    // So must a setting that waited for a busy lock.
    platform::ApplicationData::FlushAll();
    QCoreApplication::exit(code);
}
} // namespace

int main(int argc, char **argv)
{
    QGuiApplication::setApplicationName(QStringLiteral("brindlecap"));
    QGuiApplication::setOrganizationName(QStringLiteral("brindlecap"));
    QGuiApplication::setDesktopFileName(QStringLiteral("brindlecap"));
    if (argc >= 2 && qstrcmp(argv[1], "--network-available") == 0) {
        QCoreApplication app(argc, argv);
        return NetworkAvailable();
    }
    const background::TaskEntry *task = argc >= 2 ? background::FindTask(QString::fromLocal8Bit(argv[1])) : nullptr;
    if (!task) {
        std::fprintf(stderr, "usage: brindlecap-background TASKNAME | --network-available\n");
        return 2;
    }
    QGuiApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    QStringList arguments = app.arguments().mid(2);
    QTimer::singleShot(0, &app, [task, arguments] { RunTask(task, arguments); });
    return app.exec();
}
