#pragma once
#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <optional>

// The one way the app talks to the service's REST API. Results are texts, never errors:
// the reply body, "Success", "Failed" or "Forbidden"; the refresh gives "Success" or "Error".
// Every address is a path on Session::BaseUrl; a path that could lead to another host fails
// unsent, so the bearer token never leaves the service.
class RedditAPICalls
{
public:
    // Refresh-and-repeat rounds one request may take before it ends "Failed".
    static constexpr int MaxRefreshRounds = 2;

    // GET the base + requestUri; the body with the display fixes applied, or "Failed".
    static QCoro::Task<QString> GetAsync(QString requestUri);
    // The same GET as bytes, the display fixes not yet applied (ForReading does that, off the UI
    // thread); none where GetAsync gives "Failed".
    static QCoro::Task<std::optional<QByteArray>> GetBytesAsync(QString requestUri);
    // The body as GetAsync gives it, in UTF-8. A pass over the whole page: run it on the pool.
    static QByteArray ForReading(QByteArray body);
    // POST a form with every "+" written "%2B"; "Success" or "Failed". A 2xx whose body refuses
    // the form (the service answers some refusals with 200) is "Failed".
    static QCoro::Task<QString> PostAsync(QString requestUri, QString content);
    // What PostAsync gives, with the service's reason for a refusal when it named one.
    struct PostResult {
        QString text;
        QString reason;
    };
    static QCoro::Task<PostResult> PostFormAsync(QString requestUri, QString content);
    // POST a form as given; the body unchanged, "Forbidden" or "Failed".
    static QCoro::Task<QString> PostAndReturnJson(QString requestUri, QString content);
    // Trades the refresh token for a new access token on the public web host. Calls made while
    // one is under way wait for it and give its result: one refresh, one reset question.
    static QCoro::Task<QString> RefreshAccessTokenAsync();

    // "linux:Brindlecap:v1.2.0.0 (by /u/morvane)"
    static QString UserAgent();
};
