#pragma once
#include "Views/AccountPanels/AccountPanel.h"
#include "core/models/AccountRecords.h"

#include <QUrl>
#include <optional>

// Signing in with the service's authorisation page in an embedded web view, and signing out.
class AccountLoginPanel : public AccountPanel
{
    Q_OBJECT
    QML_NAMED_ELEMENT(AccountLoginPanelBase)
    Q_PROPERTY(QString Message READ Message NOTIFY StateChanged)
    Q_PROPERTY(QString ButtonText READ ButtonText NOTIFY StateChanged)
    Q_PROPERTY(bool ButtonVisible READ ButtonVisible NOTIFY StateChanged)
    Q_PROPERTY(bool ButtonEnabled READ ButtonEnabled NOTIFY StateChanged)
    Q_PROPERTY(bool Busy READ Busy NOTIFY StateChanged)
    Q_PROPERTY(bool PromptVisible READ PromptVisible NOTIFY StateChanged)
    Q_PROPERTY(bool WebViewVisible READ WebViewVisible NOTIFY StateChanged)
    Q_PROPERTY(QUrl WebViewUrl READ WebViewUrl NOTIFY WebViewUrlChanged)
public:
    static inline const QString Scope =
        QStringLiteral("mysubreddits,identity,read,history,save,vote,subscribe,submit,privatemessages,flair,edit,report");

    explicit AccountLoginPanel(QQuickItem *parent = nullptr);

    QString Message() const { return m_message; }
    QString ButtonText() const { return m_buttonText; }
    bool ButtonVisible() const { return m_buttonVisible; }
    bool ButtonEnabled() const { return m_buttonEnabled; }
    bool Busy() const { return m_busy; }
    bool PromptVisible() const { return m_promptVisible; }
    bool WebViewVisible() const { return m_webViewVisible; }
    QUrl WebViewUrl() const { return m_webViewUrl; }
    // The state value of the authorisation request under way; empty when none.
    QString PendingState() const { return m_state; }

    Q_INVOKABLE void LoginClicked();
    // Every navigation of the web view, redirects too: false when it must not be loaded.
    Q_INVOKABLE bool NavigationRequested(const QUrl &url);
    Q_INVOKABLE void NavigationCompleted();

    // The authorisation page for one sign-in.
    static QUrl AuthorizationUrl(const QString &state);
    // 32 hexadecimal digits from the system's secure source.
    static QString NewState();
    // The code exchange body, both values percent-encoded.
    static QByteArray TokenRequestBody(const QString &code);

    QCoro::Task<> SignInAsync();
    QCoro::Task<> SignOutAsync();
    QCoro::Task<> LoadAccount(QUrl tokenUrl, QByteArray body);
    // None on any failure (transfer, status, reply).
    static QCoro::Task<std::optional<AccessTokenModel>> GetAccessTokens(QUrl url, QByteArray body);
    static QCoro::Task<std::optional<AccountInfo>> GetMyAccountInfo();

signals:
    void StateChanged();
    void WebViewUrlChanged();

private:
    QCoro::Task<> OfferSignUp(QUrl page);
    void ShowPrompt(const QString &message, const QString &button);
    void SetMessage(const QString &message);

    QString m_message;
    QString m_buttonText = QStringLiteral("Login");
    bool m_buttonVisible = true;
    bool m_buttonEnabled = true;
    bool m_busy = false;
    bool m_promptVisible = true;
    bool m_webViewVisible = false;
    QUrl m_webViewUrl;
    QString m_state;
};
