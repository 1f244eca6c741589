#include "core/app/App.h"
#include "Program.h"
#include "Views/Placeholders/PlaceholderPages.h"
#include "platform/Frame.h"
#include "platform/SecretStore.h"
#include "platform/SingleInstance.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QtQml/qqmlextensionplugin.h>
#include <cstdio>

Q_IMPORT_QML_PLUGIN(Brindlecap_PlatformPlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_CorePlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_ViewModelPlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_Views_PlaceholdersPlugin)

namespace {
// The tokens come from the keyring before the account state is read.
QCoro::Task<> Start(App &app, platform::CommandLine line)
{
    co_await platform::SecretStore::Instance().LoadAsync();
    try {
        if (line.IsLaunch)
            app.OnLaunched(line.Launch);
        else
            co_await app.OnActivated(line.Activation);
    } catch (const std::exception &e) {
        App::Current_UnhandledException(QString::fromUtf8(e.what()));
        QGuiApplication::exit(1);
    }
}
} // namespace

int Program::Main(int argc, char **argv)
{
    QGuiApplication::setApplicationName(QStringLiteral("brindlecap"));
    QGuiApplication::setOrganizationName(QStringLiteral("brindlecap"));
    QGuiApplication::setDesktopFileName(QStringLiteral("brindlecap"));
    QGuiApplication application(argc, argv);

    const QStringList arguments = QGuiApplication::arguments();
    QString displayName = QStringLiteral("Brindlecap");
    if (arguments.contains(QStringLiteral("--demo")))
        displayName += QStringLiteral(" — offline demo");
    QGuiApplication::setApplicationDisplayName(displayName);

    const platform::CommandLine line = platform::ParseCommandLine(arguments);
    platform::SingleInstance instance;
    if (!instance.Register()) {
        platform::IActivatedEventArgs forwarded = line.Activation;
        if (line.IsLaunch)
            forwarded.Kind = platform::ActivationKind::Launch;
        if (platform::SingleInstance::Forward(forwarded))
            return 0;
        std::fprintf(stderr, "brindlecap: another instance owns the session name but did not answer; starting anyway\n");
    }

    QQuickStyle::setStyle(QStringLiteral("Material"));
    platform::Frame::RegisterPageType(QStringLiteral("MainPage"), QUrl(QStringLiteral("qrc:/Brindlecap/Shell/MainPage.qml")));
    RegisterPlaceholderPages();

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    App app(&engine);
    QObject::connect(&instance, &platform::SingleInstance::Activated, &app,
                     [&app](const platform::IActivatedEventArgs &args) {
                         if (args.Kind == platform::ActivationKind::Launch)
                             app.OnLaunched({args.Argument, false});
                         else
                             app.OnActivated(args);
                     });
    Start(app, line);
    return QGuiApplication::exec();
}

int main(int argc, char **argv)
{
    return Program::Main(argc, argv);
}
