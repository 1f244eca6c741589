#pragma once
#include <QCoroTask>
#include <QObject>
#include <QString>

// What the settings change in the running app, without the settings knowing the app object:
// App passes the script permission on as its own signal, the theme changer applies the theme.
class SessionEvents : public QObject
{
    Q_OBJECT
public:
    static SessionEvents &Instance();

    static bool AllowJavaScript();
    static void SetAllowJavaScript(bool value);
    // Asks the theme changer, where one exists, to switch; nothing happens before it does.
    static void RequestTheme(bool dark);

    // Marks the stored tokens applied (Session::TokensPending false) and wakes the waiters.
    static void TokensApplied();
    // Completes once Session::TokensPending is false (at once when it is).
    static QCoro::Task<> WaitForTokensAsync();

    // The last-chance report: stderr, with the session's tokens blanked out.
    static void ReportUnhandled(const QString &what);
    static void ReportUnobserved(const QString &what);
    static QString WithoutSecrets(QString text);

signals:
    void AllowJavaScriptChanged();
    void ThemeRequested(bool dark);
    void StoredTokensApplied();

private:
    bool m_allowJavaScript = false;
};
