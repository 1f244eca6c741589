#pragma once
#include <QCoroTask>
#include <QString>

// The one way the app talks to the service's REST API. Results are texts, never errors:
// the reply body, "Success", "Failed" or "Forbidden"; the refresh gives "Success" or "Error".
class RedditAPICalls
{
public:
    // Refresh-and-repeat rounds one request may take before it ends "Failed".
    static constexpr int MaxRefreshRounds = 2;

    // GET App::BaseUrl + requestUri; the body with the display fixes applied, or "Failed".
    static QCoro::Task<QString> GetAsync(QString requestUri);
    // POST a form with every "+" written "%2B"; "Success" or "Failed".
    static QCoro::Task<QString> PostAsync(QString requestUri, QString content);
    // POST a form as given; the body unchanged, "Forbidden" or "Failed".
    static QCoro::Task<QString> PostAndReturnJson(QString requestUri, QString content);
    // Trades the refresh token for a new access token on the public web host.
    static QCoro::Task<QString> RefreshAccessTokenAsync();

    // "Windows:Brindlecap:v1.2.0.0 (by /u/morvane)"
    static QString UserAgent();
};
