#pragma once
#include <QCoroTask>
#include <QString>
#include <optional>

namespace background {

// The background program's own small client for the service, one per task run. Results are
// texts, never errors: GetAsync gives the body, "Not logged in." or "Failed"; PostAsync
// "Success" or "Failed"; the refresh "Success" or "Error". It never resets the account and
// shows nothing.
class BackgroundClient
{
public:
    // Refreshes one request may take after a 401 before it ends "Failed".
    static constexpr int MaxRefreshRounds = 2;

    // Reads the account afresh (tokens through the secret store, "AccountName" from the roaming
    // settings) and the service base from the host settings.
    void GetAccountInfo();

    // GET BaseUrl + requestUri; "Not logged in." without an account, nothing sent.
    QCoro::Task<QString> GetAsync(QString requestUri);
    // POST a form with every "+" written "%2B"; sent whatever the account state.
    QCoro::Task<QString> PostAsync(QString requestUri, QString content);
    // Trades the refresh token for a new access token and stores it.
    QCoro::Task<QString> RefreshAccessTokenAsync();

    static QString UserAgent();

    std::optional<QString> AccessToken;
    std::optional<QString> RefreshToken;
    std::optional<QString> AccountName;
    QString BaseUrl;
    // The service's reason for the last form it refused at status 200; empty when it named none.
    QString Refusal;

    bool IsSignedIn() const { return AccountName && !AccountName->isEmpty(); }

private:
    QCoro::Task<QString> Send(QString requestUri, QByteArray body);
};

} // namespace background
