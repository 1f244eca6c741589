#include "AppQmlModules.h"
#include "core/app/App.h"
#include "core/app/FirstFrameReport.h"
#include "core/app/ThemeAwareFrame.h"
#include "core/session/AgentNetworkFactory.h"
#include "DemoTour/DemoTour.h"
#include "MainPage.h"
#include "NavigationReport.h"
#include "Program.h"
#include "Views/Placeholders/PlaceholderPages.h"
#include "platform/AppIcon.h"
#include "platform/ApplicationData.h"
#include "platform/LogFilters.h"
#include "platform/SingleInstance.h"
#include "platform/TrayHost.h"

#include <QCoroTimer>
#include <QFont>
#include <QIcon>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <algorithm>
#include <malloc.h>
#include <cstdio>

Q_IMPORT_QML_PLUGIN(Brindlecap_WebContentPlugin)

namespace {
QCoro::Task<> FirstStart(App &app, platform::IActivatedEventArgs args)
{
    // Without a window there is nothing to go on with. Queued: the event loop may not run yet.
    if (!co_await app.Activate(args) && !(app.Window() && app.Window()->isVisible()))
        QMetaObject::invokeMethod(qGuiApp, [] { QGuiApplication::exit(1); }, Qt::QueuedConnection);
}
// The demo tour, once the window shows: its steps' grabs, then the app ends with the tour's code.
QCoro::Task<> RunDemoTour(App &app, QString directory, int width)
{
    using namespace std::chrono_literals;
    // The window shows first, the main page once built.
    const auto shown = [&app] { return app.Window() && app.Window()->isExposed() && app.RootFrame() && app.RootFrame()->Content(); };
    for (int i = 0; i < 600 && !shown(); ++i)
        co_await QCoro::sleepFor(50ms);
    if (!shown()) {
        std::fprintf(stderr, "demo tour: the window did not show\n");
        QGuiApplication::exit(3);
        co_return;
    }
    if (width > 0) {
        app.Window()->resize(std::max(width, app.Window()->minimumWidth()), app.Window()->height());
        for (int i = 0; i < 100 && app.Window()->width() != std::max(width, app.Window()->minimumWidth()); ++i)
            co_await QCoro::sleepFor(20ms);
    }
    demotour::Tour tour(app.Window(), directory);
    const int code = co_await tour.Run(demotour::AllSteps());
    QGuiApplication::exit(code);
}
} // namespace

int Program::Main(int argc, char **argv)
{
    // The allocator gives each new thread that allocates its own arena, up to eight per core, and
    // an arena keeps what it once held. The media stack's decoders and the web engine run many
    // threads, and their arenas kept tens of megabytes after each use; a few arenas shared by all
    // keep far less, and ours seldom allocate at the same moment. Set before any thread starts;
    // the environment's own setting wins.
    if (!qEnvironmentVariableIsSet("MALLOC_ARENA_MAX"))
        mallopt(M_ARENA_MAX, 4);
    QGuiApplication::setApplicationName(QStringLiteral("brindlecap"));
    QGuiApplication::setOrganizationName(QStringLiteral("brindlecap"));
    QGuiApplication::setDesktopFileName(QStringLiteral("brindlecap"));
    platform::LeaveOutLibraryStartNoise();
    // What the web engine asks for before the application object (one GL context shared by all, the
    // OpenGL scene graph), set here so that the engine itself loads only when a page first shows.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGLRhi);
    // The scene graph sizes its atlas of small pictures after the screen (2048x1024 on one 1280
    // pixels wide) and allocates it whole with the first picture; the icons, awards and
    // thumbnails the views put there fill a fraction of 512x512. Larger pictures get textures
    // of their own, as they would once the atlas is full.
    if (!qEnvironmentVariableIsSet("QSG_ATLAS_WIDTH") && !qEnvironmentVariableIsSet("QSG_ATLAS_HEIGHT")) {
        qputenv("QSG_ATLAS_WIDTH", "512");
        qputenv("QSG_ATLAS_HEIGHT", "512");
    }
    // A Qt Widgets app object only where the tray icon and its menu need the widgets' X11 tray.
    const std::unique_ptr<QGuiApplication> application = platform::TrayHost::MakeApplication(argc, argv);
    // Without a desktop theme, the freedesktop default one that every theme builds on, so an
    // installed icon is found; else the same picture built in.
    if (QIcon::themeName().isEmpty())
        QIcon::setThemeName(QStringLiteral("hicolor"));
    QGuiApplication::setWindowIcon(platform::AppIcon());

    QStringList arguments = QGuiApplication::arguments();
    // --shots DIR: the demo tour saves its grabs there.
    QString shots;
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--shots")); at >= 0) {
        if (at + 1 >= arguments.size()) {
            std::fprintf(stderr, "brindlecap: --shots needs a folder\n");
            return 2;
        }
        shots = arguments.at(at + 1);
        arguments.remove(at, 2);
    }
    // --width N: the window's width for the tour; --theme light|dark: the theme, kept as the
    // stored one.
    int width = 0;
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--width")); at >= 0) {
        bool number = false;
        width = at + 1 < arguments.size() ? arguments.at(at + 1).toInt(&number) : 0;
        if (!number || width <= 0) {
            std::fprintf(stderr, "brindlecap: --width needs a number of pixels\n");
            return 2;
        }
        arguments.remove(at, 2);
    }
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--theme")); at >= 0) {
        const QString theme = at + 1 < arguments.size() ? arguments.at(at + 1).toLower() : QString();
        if (theme != QLatin1String("light") && theme != QLatin1String("dark")) {
            std::fprintf(stderr, "brindlecap: --theme needs light or dark\n");
            return 2;
        }
        platform::ApplicationData::LocalSettings().Insert(QStringLiteral("AppTheme"),
                                                          theme == QLatin1String("light") ? QStringLiteral("Light") : QStringLiteral("Dark"));
        arguments.remove(at, 2);
    }
    // --text-scale F: the application font F times the desktop's, as a desktop set to larger text
    // gives it (the views follow the application font).
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--text-scale")); at >= 0) {
        bool number = false;
        const double scale = at + 1 < arguments.size() ? arguments.at(at + 1).toDouble(&number) : 0;
        if (!number || scale < 0.75 || scale > 3) {
            std::fprintf(stderr, "brindlecap: --text-scale needs a number from 0.75 to 3\n");
            return 2;
        }
        QFont font = QGuiApplication::font();
        font.setPointSizeF(font.pointSizeF() * scale);
        QGuiApplication::setFont(font);
        arguments.remove(at, 2);
    }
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
    // The tour runs its own instance, beside one already running.
    if (!instance.Register() && shots.isEmpty()) {
        QString why;
        switch (platform::SingleInstance::Forward(activation, &why)) {
        case platform::SingleInstance::Forwarded::Taken: return 0;
        case platform::SingleInstance::Forwarded::NotOurs:
            std::fprintf(stderr, "brindlecap: the session name is held by another program (%s); starting on our own\n",
                         qPrintable(why));
            break;
        case platform::SingleInstance::Forwarded::NoAnswer:
            std::fprintf(stderr, "brindlecap: another instance owns the session name but did not answer; starting anyway\n");
            break;
        }
    }

    // Settings changed while the window is built (and later) reach the disk in one write per burst,
    // on a writer thread: the first frame never waits for a file lock or a sync.
    platform::SettingsContainer::SetWriteBehind(true);
    // The main view model starts before the window shows, the page it belongs to just after.
    App::SetMainPageBuiltAfterShowing(true, [](QObject *owner) { MainPage::PrepareViewModel(owner); });
    QQuickStyle::setStyle(QStringLiteral("Material"));
    RegisterAppPageModules();

    AgentNetworkFactory networkFactory; // outlives the engine
    QQmlApplicationEngine engine;
    engine.setNetworkAccessManagerFactory(&networkFactory);
    engine.addImportPath(QStringLiteral("qrc:/"));
    App app(&engine);
    // A start handed over by a later process: its errors are logged and the app goes on.
    QObject::connect(&instance, &platform::SingleInstance::Activated, &app,
                     [&app](const platform::IActivatedEventArgs &args) { app.Activate(args); });
    // The keyring answers while the window is built; the tokens are applied when it has.
    App::LoadTokensAsync();
    FirstStart(app, activation);
    // Start-up measurements (bench/startup): the first frame, or the first one with posts, and the
    // resident set 2 s later.
    const bool reportPosts = arguments.contains(QStringLiteral("--report-first-posts"));
    const bool reportMemory = arguments.contains(QStringLiteral("--report-memory"));
    if (reportPosts || reportMemory || arguments.contains(QStringLiteral("--report-first-frame")))
        startreport::Report(app.Window(), reportPosts, reportMemory);
    // Memory over navigation (bench/startup): the posts of those links, space-separated, opened and left.
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--report-navigation")); at >= 0 && at + 1 < arguments.size())
        navreport::Run(app, arguments.at(at + 1).split(QLatin1Char(' '), Qt::SkipEmptyParts));
    if (!shots.isEmpty())
        RunDemoTour(app, shots, width);
    return QGuiApplication::exec();
}

int main(int argc, char **argv)
{
    return Program::Main(argc, argv);
}
