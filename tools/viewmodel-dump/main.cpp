// viewmodel-dump: runs one operation of a real main view model headless against a service
// (`--host URL`), signed out or as `--account NAME` (in memory), answering every question with
// `--answer Yes|No` (default No); prints the records it left, the dialogs, and the view model
// as JSON lines. Settings and files live in a temporary home that goes at the end.
#include "Dump.h"
#include "Subcommands.h"
#include "platform/Frame.h"

#include <QGuiApplication>
#include <QNetworkProxy>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <cstdio>

Q_IMPORT_QML_PLUGIN(Brindlecap_PlatformPlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_CorePlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_ViewModelPlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_Views_PlaceholdersPlugin)

namespace {
int Usage()
{
    std::fprintf(stderr, "usage: viewmodel-dump --host URL [--account NAME] [--answer Yes|No] SUBCOMMAND ...\n");
    for (const auto &command : vmdump::Subcommands())
        std::fprintf(stderr, "  %s\n", command.usage);
    return 2;
}

QCoro::Task<> Main(vmdump::Run &run, const vmdump::Subcommand &command, QStringList args, int *code)
{
    *code = co_await command.run(run, std::move(args));
    if (*code == 0)
        run.PrintTail();
    // Queued: a subcommand refusing its arguments ends before the event loop runs.
    const int result = *code;
    QMetaObject::invokeMethod(qApp, [result] { QCoreApplication::exit(result); }, Qt::QueuedConnection);
}
} // namespace

int main(int argc, char **argv)
{
    // Never the user's own settings, files or secrets.
    QTemporaryDir home;
    if (!home.isValid()) {
        std::fprintf(stderr, "viewmodel-dump: no temporary folder\n");
        return 1;
    }
    for (const char *name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        qputenv(name, home.filePath(QString::fromLatin1(name)).toLocal8Bit());
    qputenv("BRINDLECAP_SECRET_STORE", "file");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QGuiApplication::setApplicationName(QStringLiteral("brindlecap"));
    QGuiApplication::setOrganizationName(QStringLiteral("brindlecap"));
    QGuiApplication app(argc, argv);
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);

    QStringList args = QGuiApplication::arguments().mid(1);
    vmdump::Options options;
    // Options come before the subcommand, whose own arguments may look like options.
    while (!args.isEmpty() && args.first().startsWith(QLatin1String("--"))) {
        const QString name = args.first();
        const std::optional<QString> value = vmdump::TakeOption(args, name);
        if (!value)
            return Usage();
        if (name == u"--host")
            options.host = *value;
        else if (name == u"--account")
            options.account = *value;
        else if (name == u"--answer" && (*value == u"Yes" || *value == u"No"))
            options.answer = *value;
        else
            return Usage();
    }
    if (options.host.isEmpty() || args.isEmpty())
        return Usage();
    const vmdump::Subcommand *command = nullptr;
    for (const auto &c : vmdump::Subcommands())
        if (args.first() == QLatin1String(c.name))
            command = &c;
    if (!command)
        return Usage();
    args.removeFirst();

    int code = 0;
    {
        vmdump::Run run(options);
        if (!run.Start()) {
            std::fprintf(stderr, "viewmodel-dump: the view model's start-up did not end\n");
            return 1;
        }
        Main(run, *command, args, &code);
        QGuiApplication::exec();
    }
    std::fflush(stdout);
    if (code == 2)
        return Usage();
    return code;
}
