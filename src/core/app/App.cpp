// Start-up, activation and the last-chance handlers of the app.
#include "core/app/App.h"

#include "core/session/GetAppVersion.h"
#include "core/app/IMainPage.h"
#include "core/app/Navigation.h"
#include "core/session/ServiceHosts.h"
#include "core/session/SessionEvents.h"
#include "core/app/ThemeAwareFrame.h"
#include "core/bindable/DelegateCommand.h"
#include "platform/ApplicationData.h"
#include "platform/Colors.h"
#include "platform/Delay.h"
#include "platform/Lifecycle.h"
#include "platform/MenuButtonAccessible.h"
#include "platform/SystemNavigation.h"
#include "platform/Notices.h"
#include "platform/Notifications.h"
#include "platform/SecretStore.h"
#include "platform/SystemInfo.h"

#include <QCoroSignal>
#include <QGuiApplication>
#include <QHostAddress>
#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickGraphicsConfiguration>
#include <QQuickWindow>
#include <QTimer>
#include <cstdio>
#include <utility>

Q_LOGGING_CATEGORY(lcApp, "brindlecap.app")

using platform::ApplicationData;

namespace {
const QString kMainPage = QStringLiteral("MainPage");
const QString kPostListView = QStringLiteral("PostListView");
const QString kMessagingView = QStringLiteral("MessagingView");
// The walk back to the post list gives up after this many pages.
constexpr int kMaxWalkBack = 20;
const QString kUnparsableLink = QStringLiteral("The url provided could not be parsed.");

bool g_tokensApplied = false;
bool g_mainPageAfterShowing = false;
std::function<void(QObject *)> g_beforeShowingMainPage;

std::optional<QString> RoamingText(const QString &key)
{
    const auto value = ApplicationData::RoamingSettings().Lookup(key);
    if (!value)
        return std::nullopt;
    return value->toString();
}

} // namespace

App::App(QQmlEngine *engine, QObject *parent) : QObject(parent), m_engine(engine)
{
    SetCurrent(this);
    platform::InstallMenuButtonAccessibility();
    auto &lifecycle = platform::Lifecycle::Instance();
    lifecycle.InstallQuitHandling();
    connect(&lifecycle, &platform::Lifecycle::Suspending, this, [this](platform::SuspendingEventArgs *args) {
        // App's own deferral is completed at once; the view model's is the one that waits.
        args->GetDeferral()->Complete();
        OnSuspending();
    });
    connect(&SessionEvents::Instance(), &SessionEvents::AllowJavaScriptChanged, this, &App::AllowJavaScriptChanged);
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

void App::ApplyStoredTokens()
{
    AccessToken = RoamingText(QStringLiteral("AccessToken"));
    RefreshToken = RoamingText(QStringLiteral("RefreshToken"));
    g_tokensApplied = true;
    SessionEvents::TokensApplied();
    if (App *app = Current())
        emit app->StoredTokensApplied();
}

namespace {
// A keyring showing its unlock prompt answers only once the user does: after a short while the
// user is told why a signed-in start shows nothing yet (once per run).
QCoro::Task<> TellWhileTheKeyringIsSilent()
{
    co_await platform::Delay(std::chrono::seconds(3));
    if (Session::TokensPending && Session::AccountName)
        platform::Notices::Instance().Post(
            QStringLiteral("Signed in as %1, waiting for the keyring to give Brindlecap your sign-in. If it asks to "
                           "be unlocked, unlock it; your account is kept meanwhile.")
                .arg(*Session::AccountName));
}
} // namespace

QCoro::Task<> App::LoadTokensAsync()
{
    g_tokensApplied = false;
    Session::TokensPending = true;
    TellWhileTheKeyringIsSilent();
    co_await platform::SecretStore::Instance().LoadAsync();
    ApplyStoredTokens();
}

bool App::TokensApplied()
{
    return g_tokensApplied;
}

QCoro::Task<> App::WaitForTokensAsync()
{
    while (!g_tokensApplied) {
        QPointer<App> app(Current());
        if (!app)
            co_return;
        co_await qCoro(app.data(), &App::StoredTokensApplied);
    }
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
    SessionEvents::ReportUnhandled(what);
}

void App::TaskScheduler_UnobservedTaskException(const QString &what)
{
    SessionEvents::ReportUnobserved(what);
}

void App::OnNavigationFailed(const QString &pageTypeName)
{
    // Raising here would end the process from inside the event loop; the last-chance handler
    // records it and the app goes on.
    Current_UnhandledException(QStringLiteral("Failed to load Page ") + pageTypeName);
}

void App::OnSuspending()
{
    // Settings are written behind their changes, and a change that met another process's lock waits.
    if (!platform::ApplicationData::FlushAll())
        qWarning("Some settings could not be written: another program holds the settings files.");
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
    // Flat 2D content needs no depth buffer, and without it the scene graph draws every item in
    // one pass: one pipeline per material and state instead of one for the opaque pass and one
    // for the blended, each a program the driver keeps. The frames look the same.
    QQuickGraphicsConfiguration graphics = m_window->graphicsConfiguration();
    graphics.setDepthBufferFor2D(false);
    m_window->setGraphicsConfiguration(graphics);
    connect(m_window, &QQuickWindow::frameSwapped, this, [this] { m_frameShown = true; }, Qt::SingleShotConnection);
    // The window declares the root frame.
    ThemeAwareFrame *frame = RootFrame();
    if (!frame)
        throw std::runtime_error("the window has no root frame");
    connect(frame, &platform::Frame::NavigationFailed, this, &App::OnNavigationFailed);
    platform::Lifecycle::Instance().Watch(m_window);
    platform::SystemNavigationManager::Instance().Watch(m_window);
}

IMainPage *App::MainPage() const
{
    ThemeAwareFrame *frame = RootFrame();
    if (!frame || frame->CurrentPageType() != kMainPage)
        return nullptr;
    return qobject_cast<IMainPage *>(frame->Content());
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
}

void App::NotificationTailAfterFirstFrame()
{
    // The tail's file work would hold up the first frame: a window still waiting for its first
    // frame runs it just after.
    if (m_window && m_window->isVisible() && !m_frameShown) {
        if (!m_tailPending) {
            m_tailPending = true;
            connect(m_window, &QQuickWindow::frameSwapped, this, [this] {
                m_tailPending = false;
                NotificationTail();
            }, Qt::SingleShotConnection);
        }
        return;
    }
    NotificationTail();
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

void App::SetMainPageBuiltAfterShowing(bool on, std::function<void(QObject *owner)> beforeShowing)
{
    g_mainPageAfterShowing = on;
    g_beforeShowingMainPage = std::move(beforeShowing);
}

void App::ShowMainPage(const QString &parameter)
{
    if (!g_mainPageAfterShowing) {
        RootFrame()->Navigate(kMainPage, parameter);
        ActivateWindow();
        return;
    }
    // The window's first frame does not wait for the page: the page is built once that frame is
    // out, or has been a while coming.
    if (!m_mainPageBuilding && g_beforeShowingMainPage)
        g_beforeShowingMainPage(this);
    ActivateWindow();
    if (m_mainPageBuilding)
        return;
    m_mainPageBuilding = true;
    auto build = [this, parameter, started = std::make_shared<bool>(false)] {
        if (!std::exchange(*started, true))
            BuildMainPage(parameter);
    };
    if (!m_frameShown)
        connect(m_window, &QQuickWindow::frameSwapped, this, build, Qt::SingleShotConnection);
    QTimer::singleShot(m_frameShown ? 0 : 250, this, build);
}

void App::BuildMainPage(const QString &parameter)
{
    try {
        if (ThemeAwareFrame *frame = RootFrame())
            frame->Navigate(kMainPage, parameter);
    } catch (const std::exception &e) {
        Current_UnhandledException(QString::fromUtf8(e.what()));
    } catch (...) {
        Current_UnhandledException(QStringLiteral("unknown error"));
    }
    m_mainPageBuilding = false;
    emit MainPageBuilt();
}

QCoro::Task<> App::WaitForMainPage()
{
    QPointer<App> self(this);
    while (self && m_mainPageBuilding)
        co_await qCoro(this, &App::MainPageBuilt);
}

void App::OnLaunched(const platform::LaunchActivatedEventArgs &args)
{
    RunStartUpSteps();
    if (!args.PrelaunchActivated) {
        if (!RootFrame()->Content())
            ShowMainPage(args.Arguments);
        else
            ActivateWindow();
    }
    NotificationTailAfterFirstFrame();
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

namespace {
// RFC 3986 dot-segment removal; a ".." at the top stays at the top.
QString WithoutDotSegments(const QString &path)
{
    const QStringList segments = path.split(QLatin1Char('/'));
    QStringList kept;
    for (int i = 0; i < segments.size(); ++i) {
        const QString &segment = segments.at(i);
        const bool last = i == segments.size() - 1;
        if (segment == QLatin1String(".") || segment == QLatin1String("..")) {
            if (segment == QLatin1String("..") && kept.size() > 1)
                kept.removeLast();
            if (last)
                kept.append(QString()); // "/a/b/.." names the folder "/a/"
            continue;
        }
        kept.append(segment);
    }
    return kept.join(QLatin1Char('/'));
}

// Whether `host` is the host of the configured address `base`, or (subdomains) below its domain.
bool IsHostOf(const QString &host, int port, const QString &base, bool subdomains)
{
    const QUrl configured(base);
    QString domain = configured.host(QUrl::EncodeUnicode);
    if (domain.isEmpty() || port != configured.port(443))
        return false;
    if (host == domain)
        return true;
    if (!subdomains || !QHostAddress(domain).isNull())
        return false;
    if (domain.startsWith(QLatin1String("www.")))
        domain = domain.mid(4);
    return host == domain || host.endsWith(QLatin1Char('.') + domain);
}
} // namespace

std::optional<QString> App::ServiceLink(const QString &link)
{
    QUrl url(link, QUrl::StrictMode);
    // A "@" anywhere in the authority is user info, even an empty one.
    if (!url.isValid() || url.scheme() != QLatin1String("https")
        || url.authority(QUrl::FullyEncoded).contains(QLatin1Char('@')))
        return std::nullopt;
    const QString host = url.host(QUrl::EncodeUnicode);
    const int port = url.port(443);
    if (host.isEmpty())
        return std::nullopt;
    const bool ours = IsHostOf(host, port, ServiceHosts::PublicWebHost(), true)
        || IsHostOf(host, port, ServiceHosts::OAuthApiHost(), true)
        || IsHostOf(host, port, ServiceHosts::ShortLinkHost(), false);
    if (!ours)
        return std::nullopt;
    // QUrl has decoded "%2e" to "." already.
    url.setPath(WithoutDotSegments(url.path(QUrl::FullyEncoded)), QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url.toString(QUrl::FullyEncoded);
}

QCoro::Task<bool> App::Activate(platform::IActivatedEventArgs args)
{
    try {
        if (args.Kind == platform::ActivationKind::Launch)
            OnLaunched({args.Argument, false});
        else
            co_await OnActivated(args);
        co_await WaitForMainPage();
        co_return true;
    } catch (const std::exception &e) {
        Current_UnhandledException(QString::fromUtf8(e.what()));
    } catch (...) {
        Current_UnhandledException(QStringLiteral("unknown error"));
    }
    co_return false;
}

QCoro::Task<> App::OnActivated(platform::IActivatedEventArgs args)
{
    QPointer<App> self(this);
    // The window and its root frame are built together: no window, a cold activation.
    const bool cold = m_window == nullptr;
    // A start handed over while the first one's page is still built goes on once it shows.
    co_await WaitForMainPage();
    if (!self)
        co_return;
    if (args.Kind == platform::ActivationKind::Protocol) {
        const std::optional<QString> accepted = ServiceLink(RewriteProtocolLink(args.Uri.toString(QUrl::FullyEncoded)));
        // A link that is not the service's goes on as the empty link, which the main page ignores.
        const QString link = accepted.value_or(QString());
        if (cold) {
            RunStartUpSteps();
            ShowMainPage(QStringLiteral("launchuri:") + link);
            co_await WaitForMainPage();
            if (!self)
                co_return;
        }
        if (!accepted) {
            // Cold, the window is up first: the dialog lives in it, and no one could close it before.
            co_await ShowDialog(kUnparsableLink);
            if (!self)
                co_return;
        }
        if (!cold) {
            if (Navigation *nav = NavService()) {
                for (int round = 0; round < kMaxWalkBack && nav->CurrentPageType() != kPostListView; ++round) {
                    nav->NavigateBack();
                    co_await platform::Delay(std::chrono::milliseconds(500));
                    if (!self || NavService() != nav)
                        co_return;
                }
                if (IMainPage *page = MainPage())
                    page->ParseAndLoadNavigationUrl(link);
            }
        }
    } else {
        if (cold) {
            RunStartUpSteps();
            ShowMainPage(QStringLiteral("toast"));
        } else if (Navigation *nav = NavService(); nav && nav->CurrentPageType() != kMessagingView) {
            if (IMainPage *page = MainPage())
                page->ExecuteGoToInbox();
        }
        if (!cold && m_window)
            m_window->requestActivate();
    }
    NotificationTailAfterFirstFrame();
}
