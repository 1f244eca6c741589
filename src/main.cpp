#include "core/app/App.h"
#include "core/app/FirstFrameReport.h"
#include "Program.h"
#include "Views/Placeholders/PlaceholderPages.h"
#include "platform/Frame.h"
#include "platform/SingleInstance.h"

#include <QApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <cstdio>

Q_IMPORT_QML_PLUGIN(Brindlecap_PlatformPlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_CorePlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_ViewModelPlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_Views_PlaceholdersPlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_MarkdownPlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_Views_EditorPanelsPlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_Views_MessagingPlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_Views_ProfilePagePlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_ViewsPlugin)

namespace {
QCoro::Task<> FirstStart(App &app, platform::IActivatedEventArgs args)
{
    // Without a window there is nothing to go on with. Queued: the event loop may not run yet.
    if (!co_await app.Activate(args) && !(app.Window() && app.Window()->isVisible()))
        QMetaObject::invokeMethod(qGuiApp, [] { QGuiApplication::exit(1); }, Qt::QueuedConnection);
}
} // namespace

int Program::Main(int argc, char **argv)
{
    QGuiApplication::setApplicationName(QStringLiteral("brindlecap"));
    QGuiApplication::setOrganizationName(QStringLiteral("brindlecap"));
    QGuiApplication::setDesktopFileName(QStringLiteral("brindlecap"));
    // A QApplication: the tray icon and its menu fall back to Qt Widgets where the desktop has no native ones.
    QApplication application(argc, argv);

    const QStringList arguments = QGuiApplication::arguments();
    QString displayName = QStringLiteral("Brindlecap");
    if (arguments.contains(QStringLiteral("--demo")))
        displayName += QStringLiteral(" — offline demo");
    QGuiApplication::setApplicationDisplayName(displayName);

    const platform::CommandLine line = platform::ParseCommandLine(arguments);
    platform::IActivatedEventArgs activation = line.Activation;
    if (line.IsLaunch) {
        activation.Kind = platform::ActivationKind::Launch;
        activation.Argument = line.Launch.Arguments;
    }
    platform::SingleInstance instance;
    if (!instance.Register()) {
        if (platform::SingleInstance::Forward(activation))
            return 0;
        std::fprintf(stderr, "brindlecap: another instance owns the session name but did not answer; starting anyway\n");
    }

    QQuickStyle::setStyle(QStringLiteral("Material"));
    platform::Frame::RegisterPageModule(QStringLiteral("Brindlecap.Shell"));
    RegisterPlaceholderPages();
    // After the stand-ins, so the real views replace them.
    platform::Frame::RegisterPageModule(QStringLiteral("Brindlecap.Views"));
    platform::Frame::RegisterPageModule(QStringLiteral("Brindlecap.Views.EditorPanels"));
    platform::Frame::RegisterPageModule(QStringLiteral("Brindlecap.Views.Messaging"));
    platform::Frame::RegisterPageModule(QStringLiteral("Brindlecap.Views.ProfilePage"));

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    App app(&engine);
    // A start handed over by a later process: its errors are logged and the app goes on.
    QObject::connect(&instance, &platform::SingleInstance::Activated, &app,
                     [&app](const platform::IActivatedEventArgs &args) { app.Activate(args); });
    // The keyring answers while the window is built; the tokens are applied when it has.
    App::LoadTokensAsync();
    FirstStart(app, activation);
    if (arguments.contains(QStringLiteral("--report-first-frame")))
        ReportFirstFrame(app.Window());
    return QGuiApplication::exec();
}

int main(int argc, char **argv)
{
    return Program::Main(argc, argv);
}
