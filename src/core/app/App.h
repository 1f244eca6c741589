#pragma once
#include "platform/Activation.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class Navigation;
class ThemeChanger;
class ThemeAwareFrame;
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
    // The account state; none means absent (AccountName none: signed out).
    static inline std::optional<QString> AccessToken;
    static inline std::optional<QString> RefreshToken;
    static inline std::optional<QString> AccountName;
    // Scheme and host of the service base, no trailing slash.
    static inline QString BaseUrl;
    static inline ThemeChanger *MyThemeChanger = nullptr;
    // How a comment tree is shown; mirrors the setting of that name.
    static inline QString CommentViewingMode = QStringLiteral("Tap to view");

    static Navigation *NavService();
    static void SetNavService(Navigation *navigation);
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

public:
    // Strips a leading "brindlecap:" or "reddit:" and completes "//host/..." with "https:".
    static QString RewriteProtocolLink(const QString &link);
    // Removes the "toast" group of the notification history and sets the badge to what is left.
    static void NotificationTail();

private:
    void RunStartUpSteps();
    void ActivateWindow();
    QQuickItem *ContentHost() const;
    void EnsureWindow();
    QCoro::Task<> ShowPendingNotices();

    QQmlEngine *m_engine = nullptr;
    QQuickWindow *m_window = nullptr;
    bool m_noticesHooked = false;
};
