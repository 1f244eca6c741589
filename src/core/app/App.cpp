// Start-up, activation and the last-chance handlers of the app.
#include "core/app/App.h"

#include "core/app/GetAppVersion.h"
#include "core/app/Navigation.h"
#include "core/app/ServiceHosts.h"
#include "core/app/ThemeAwareFrame.h"
#include "core/bindable/DelegateCommand.h"
#include "platform/ApplicationData.h"
#include "platform/Colors.h"
#include "platform/Delay.h"
#include "platform/Lifecycle.h"
#include "platform/SystemNavigation.h"
#include "platform/Notices.h"
#include "platform/Notifications.h"
#include "platform/SystemInfo.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <cstdio>

Q_LOGGING_CATEGORY(lcApp, "brindlecap.app")

using platform::ApplicationData;

QString GetAppVersion::Get()
{
    const auto v = platform::CurrentPackageVersion();
    return QStringLiteral("%1.%2.%3.%4").arg(v.Major).arg(v.Minor).arg(v.Build).arg(v.Revision);
}

namespace {
const QString kMainPage = QStringLiteral("MainPage");
const QString kPostListView = QStringLiteral("PostListView");
const QString kMessagingView = QStringLiteral("MessagingView");
// The walk back to the post list gives up after this many pages.
constexpr int kMaxWalkBack = 20;

std::optional<QString> RoamingText(const QString &key)
{
    const auto value = ApplicationData::RoamingSettings().Lookup(key);
    if (!value)
        return std::nullopt;
    return value->toString();
}

// Error texts can carry request details; tokens never reach the log.
QString WithoutSecrets(QString text)
{
    for (const auto &secret : {App::AccessToken, App::RefreshToken}) {
        if (secret && secret->size() >= 4)
            text.replace(*secret, QStringLiteral("[token]"));
    }
    return text;
}

} // namespace

App::App(QQmlEngine *engine, QObject *parent) : QObject(parent), m_engine(engine)
{
    SetCurrent(this);
    auto &lifecycle = platform::Lifecycle::Instance();
    lifecycle.InstallQuitHandling();
    connect(&lifecycle, &platform::Lifecycle::Suspending, this, [this](platform::SuspendingEventArgs *args) {
        // App's own deferral is completed at once; the view model's is the one that waits.
        args->GetDeferral()->Complete();
        OnSuspending();
    });
    GetUserSelectedTheme();
}

App::~App()
{
    if (Current() == this)
        SetCurrent(nullptr);
    delete m_window;
}

void App::GetUserSelectedTheme()
{
    auto &local = ApplicationData::LocalSettings();
    QString theme = ApplicationData::LocalSettings().LookupText(QStringLiteral("AppTheme"));
    if (!local.HasKey(QStringLiteral("AppTheme"))) {
        theme = QStringLiteral("Dark");
        local.Insert(QStringLiteral("AppTheme"), theme);
    }
    platform::AppResources::Instance().SetRequestedTheme(theme == QLatin1String("Dark") ? ElementTheme::Dark
                                                                                          : ElementTheme::Light);
}

void App::LoadRoamingSettings()
{
    auto &local = ApplicationData::LocalSettings();
    auto &roaming = ApplicationData::RoamingSettings();
    const QString version = GetAppVersion::Get();
    if (!local.HasKey(version)) {
        local.Insert(version, version);
        if (version == QLatin1String("1.1.6.0") || version == QLatin1String("1.1.7.0")) {
            // These versions changed the sign-in: the user signs in again.
            roaming.Remove(QStringLiteral("AccessToken"));
            roaming.Remove(QStringLiteral("RefreshToken"));
            roaming.Remove(QStringLiteral("AccountName"));
        }
        SetShowUpdateNotes(true);
    }
    AccessToken = RoamingText(QStringLiteral("AccessToken"));
    RefreshToken = RoamingText(QStringLiteral("RefreshToken"));
    AccountName = RoamingText(QStringLiteral("AccountName"));
}

void App::GetUsersSelectedAccentColor()
{
    try {
        auto &local = ApplicationData::LocalSettings();
        QString name = local.LookupText(QStringLiteral("AppAccentColor"));
        if (!local.HasKey(QStringLiteral("AppAccentColor"))) {
            name = QStringLiteral("System Accent Color");
            local.Insert(QStringLiteral("AppAccentColor"), name);
        }
        if (name == QLatin1String("System Accent Color"))
            return;
        if (const auto color = platform::ColorFromName(name))
            platform::AppResources::Instance().SetSystemAccentColor(*color);
    } catch (...) {
        // The accent is cosmetic: any failure leaves it as it was.
    }
}

void App::DrawToEdgeOfScreenOnXbox()
{
    // A desktop window already lays out over its whole area.
}

void App::Current_UnhandledException(const QString &what)
{
    std::fprintf(stderr, "brindlecap: unhandled error: %s\n", qPrintable(WithoutSecrets(what)));
}

void App::TaskScheduler_UnobservedTaskException(const QString &what)
{
    std::fprintf(stderr, "brindlecap: unobserved task error: %s\n", qPrintable(WithoutSecrets(what)));
}

void App::OnNavigationFailed(const QString &pageTypeName)
{
    // Raising here would end the process from inside the event loop; the last-chance handler
    // records it and the app goes on.
    Current_UnhandledException(QStringLiteral("Failed to load Page ") + pageTypeName);
}

void App::OnSuspending()
{
    // Nothing to hold: settings and list files are written when they change.
}

QQuickItem *App::ContentHost() const
{
    // The window's content area, below its popups (dialogs).
    if (!m_window)
        return nullptr;
    if (auto *content = m_window->property("contentItem").value<QQuickItem *>())
        return content;
    return m_window->contentItem();
}

ThemeAwareFrame *App::RootFrame() const
{
    QQuickItem *host = ContentHost();
    if (!host)
        return nullptr;
    for (QQuickItem *child : host->childItems()) {
        if (auto *frame = qobject_cast<ThemeAwareFrame *>(child))
            return frame;
    }
    return nullptr;
}

void App::EnsureWindow()
{
    if (m_window)
        return;
    QQmlComponent component(m_engine, QUrl(QStringLiteral("qrc:/Brindlecap/Core/AppWindow.qml")));
    QObject *object = component.create();
    m_window = qobject_cast<QQuickWindow *>(object);
    if (!m_window) {
        delete object;
        throw std::runtime_error("the window could not be created: " + component.errorString().toStdString());
    }
    m_window->setTitle(QGuiApplication::applicationDisplayName());
    platform::Lifecycle::Instance().Watch(m_window);
    platform::SystemNavigationManager::Instance().Watch(m_window);
}

void App::RunStartUpSteps()
{
    // 1, 2: errors of unawaited command runs land in the last-chance handler.
    AsyncDelegateCommand::SetUnhandledErrorSink([](std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception &e) {
            Current_UnhandledException(QString::fromUtf8(e.what()));
        } catch (...) {
            Current_UnhandledException(QStringLiteral("unknown error"));
        }
    });
    LoadRoamingSettings();
    GetUsersSelectedAccentColor();
    BaseUrl = AccountName ? ServiceHosts::OAuthApiHost() : ServiceHosts::PublicWebHost();
    if (platform::DeviceFamily() == QLatin1String("Windows.Xbox"))
        DrawToEdgeOfScreenOnXbox();
    EnsureWindow();
    if (!RootFrame()) {
        auto *frame = new ThemeAwareFrame(ContentHost());
        QQmlEngine::setContextForObject(frame, m_engine->rootContext());
        frame->setObjectName(QStringLiteral("rootFrame"));
        connect(frame, &platform::Frame::NavigationFailed, this, &App::OnNavigationFailed);
        m_window->setProperty("rootFrame", QVariant::fromValue<QObject *>(frame));
        // The frame fills the window.
        QQuickItem *content = ContentHost();
        auto fill = [frame, content] { frame->setSize(content->size()); };
        connect(content, &QQuickItem::widthChanged, frame, fill);
        connect(content, &QQuickItem::heightChanged, frame, fill);
        fill();
    }
}

void App::NotificationTail()
{
    try {
        platform::ToastHistory::RemoveGroup(QStringLiteral("toast"));
        platform::BadgeUpdater::SetCount(int(platform::ToastHistory::GetHistory().size()));
    } catch (...) {
    }
}

QCoro::Task<> App::ShowPendingNotices()
{
    for (const QString &notice : platform::Notices::Instance().TakePending())
        co_await ShowDialog(notice);
}

void App::ActivateWindow()
{
    m_window->show();
    m_window->requestActivate();
    if (!m_noticesHooked) {
        m_noticesHooked = true;
        connect(&platform::Notices::Instance(), &platform::Notices::Posted, this, [this] { ShowPendingNotices(); });
        ShowPendingNotices();
    }
}

void App::OnLaunched(const platform::LaunchActivatedEventArgs &args)
{
    RunStartUpSteps();
    if (!args.PrelaunchActivated) {
        ThemeAwareFrame *frame = RootFrame();
        if (!frame->Content())
            frame->Navigate(kMainPage, args.Arguments);
        ActivateWindow();
    }
    NotificationTail();
}

QString App::RewriteProtocolLink(const QString &link)
{
    QString result = link;
    for (const QLatin1String scheme : {QLatin1String("brindlecap:"), QLatin1String("reddit:")}) {
        if (result.startsWith(scheme, Qt::CaseInsensitive)) {
            result = result.mid(scheme.size());
            break;
        }
    }
    if (result.startsWith(QLatin1String("//")))
        result.prepend(QStringLiteral("https:"));
    return result;
}

QCoro::Task<> App::OnActivated(platform::IActivatedEventArgs args)
{
    QPointer<App> self(this);
    const bool cold = RootFrame() == nullptr;
    if (args.Kind == platform::ActivationKind::Protocol) {
        QString link = RewriteProtocolLink(args.Uri.toString(QUrl::FullyEncoded));
        const QUrl parsed(link, QUrl::StrictMode);
        if (!parsed.isValid() || parsed.isRelative()) {
            link.clear();
            co_await ShowDialog(QStringLiteral("The url provided could not be parsed."));
            if (!self)
                co_return;
        }
        if (cold) {
            RunStartUpSteps();
            RootFrame()->Navigate(kMainPage, QStringLiteral("launchuri:") + link);
            ActivateWindow();
        } else if (Navigation *nav = NavService()) {
            for (int round = 0; round < kMaxWalkBack && nav->CurrentPageType() != kPostListView; ++round) {
                nav->NavigateBack();
                co_await platform::Delay(std::chrono::milliseconds(500));
                if (!self || NavService() != nav)
                    co_return;
            }
            if (QQuickItem *page = RootFrame()->Content(); page && RootFrame()->CurrentPageType() == kMainPage)
                QMetaObject::invokeMethod(page, "ParseAndLoadNavigationUrl", Q_ARG(QString, link));
        }
    } else {
        if (cold) {
            RunStartUpSteps();
            RootFrame()->Navigate(kMainPage, QStringLiteral("toast"));
            ActivateWindow();
        } else if (Navigation *nav = NavService(); nav && nav->CurrentPageType() != kMessagingView) {
            if (QQuickItem *page = RootFrame()->Content()) {
                // The main page's data context is the main view model.
                auto *viewModel = page->property("DataContext").value<QObject *>();
                auto *command = viewModel ? viewModel->property("GoToInboxCommand").value<QObject *>() : nullptr;
                if (command)
                    QMetaObject::invokeMethod(command, "Execute", Q_ARG(QVariant, QVariant()));
            }
        }
        if (!cold && m_window)
            m_window->requestActivate();
    }
    NotificationTail();
}
