#pragma once
#include "core/session/Session.h"
#include "platform/Activation.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class Navigation;
class ThemeChanger;
class ThemeAwareFrame;
class IMainPage;
class QQuickWindow;
class QQuickItem;
class QQmlEngine;

// The application object: start-up, activation, theme and accent, version migration, and the
// process-wide state the rest of the app reads (all on the UI thread).
class App : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool ShowUpdateNotes READ GetShowUpdateNotes WRITE SetShowUpdateNotes NOTIFY ShowUpdateNotesChanged)
    Q_PROPERTY(bool AllowJavaScript READ GetAllowJavaScript WRITE SetAllowJavaScript NOTIFY AllowJavaScriptChanged)
public:
    // The session's state under the names the app uses (see Session).
    static inline std::optional<QString> &AccessToken = Session::AccessToken;
    static inline std::optional<QString> &RefreshToken = Session::RefreshToken;
    static inline std::optional<QString> &AccountName = Session::AccountName;
    static inline QString &BaseUrl = Session::BaseUrl;
    static inline QString &CommentViewingMode = Session::CommentViewingMode;

    // Forwards to the two singletons, Navigation::Instance and ThemeChanger::Instance.
    static Navigation *NavService();
    static ThemeChanger *MyThemeChanger();
    static bool GetShowUpdateNotes();
    static void SetShowUpdateNotes(bool value);
    static bool GetAllowJavaScript();
    static void SetAllowJavaScript(bool value);

    // The one way messages and questions reach the user; both are titled "Attention!".
    // ShowDialog completes with true when dismissed, also when a newer message replaced it.
    static QCoro::Task<bool> ShowDialog(QString messageContent);
    // "Yes" or "No"; Escape or closing the question answers "No".
    static QCoro::Task<QString> ShowYesNoDialog(QString messageContent);

    // Asks the app to end (the account-reset path). Tests replace the handler.
    static void Exit();
    static void SetExitHandler(std::function<void()> handler);

    // The app object of this process, or null before Program::Main created it.
    static App *Current();
    static void SetCurrent(App *app);

    App(QQmlEngine *engine, QObject *parent = nullptr);
    ~App() override;

    void OnLaunched(const platform::LaunchActivatedEventArgs &args);
    QCoro::Task<> OnActivated(platform::IActivatedEventArgs args);
    // The entry of every start, the first and each one a later process hands over: a Launch
    // kind carries the launch's argument text. An error goes to the last-chance handler and the
    // app goes on; the result says whether the activation completed.
    QCoro::Task<bool> Activate(platform::IActivatedEventArgs args);
    // On: a start shows the window first and builds the main page just after its first frame;
    // Activate completes once the page shows. Off (tests): the page is built before the window
    // shows.
    // `beforeShowing`, if given, runs just before the window shows (given the app as owner).
    static void SetMainPageBuiltAfterShowing(bool on, std::function<void(QObject *owner)> beforeShowing = {});

    // Reads the tokens from the secret store and applies them. The first start runs this beside
    // building the window: the keyring can take a while to answer, and nothing before the view
    // model needs the tokens.
    static QCoro::Task<> LoadTokensAsync();
    static void ApplyStoredTokens();
    static bool TokensApplied();
    // Completes once the stored tokens are applied (at once when they are).
    static QCoro::Task<> WaitForTokensAsync();
    void OnSuspending();
    void OnNavigationFailed(const QString &pageTypeName);

    static void LoadRoamingSettings();
    static void GetUserSelectedTheme();
    static void GetUsersSelectedAccentColor();
    static void DrawToEdgeOfScreenOnXbox();

    // Last-chance handlers: log (without secrets) and keep running.
    static void Current_UnhandledException(const QString &what);
    static void TaskScheduler_UnobservedTaskException(const QString &what);

    QQuickWindow *Window() const { return m_window; }
    ThemeAwareFrame *RootFrame() const;

signals:
    void ShowUpdateNotesChanged();
    void AllowJavaScriptChanged();
    void StoredTokensApplied();
    void MainPageBuilt();

public:
    // Strips a leading "brindlecap:" or "reddit:" and completes "//host/..." with "https:".
    static QString RewriteProtocolLink(const QString &link);
    // A rewritten activation link when it is an https link to the service's web hosts (with their
    // subdomains) or its short-link host, with no user info: given back with "." and ".."
    // resolved. Anything else is none.
    static std::optional<QString> ServiceLink(const QString &link);
    // Removes the "toast" group of the notification history and sets the badge to what is left.
    static void NotificationTail();

private:
    void RunStartUpSteps();
    void ActivateWindow();
    QQuickItem *ContentHost() const;
    IMainPage *MainPage() const;
    // The tail, once the window has shown its first frame.
    void NotificationTailAfterFirstFrame();
    void EnsureWindow();
    QCoro::Task<> ShowPendingNotices();
    // Navigates the root frame to the main page and shows the window (see SetMainPageBuiltAfterShowing).
    void ShowMainPage(const QString &parameter);
    void BuildMainPage(const QString &parameter);
    // Until a main page being built has been shown.
    QCoro::Task<> WaitForMainPage();

    QQmlEngine *m_engine = nullptr;
    QQuickWindow *m_window = nullptr;
    bool m_noticesHooked = false;
    bool m_frameShown = false;
    bool m_tailPending = false;
    bool m_mainPageBuilding = false;
};
