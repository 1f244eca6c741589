/*
 * Sends requests to the service as the stored account, renewing an expired access token on the
 * way. GetAccountInfo has to run first, since it fills the tokens, the account name and the base
 * address the other calls read. GetAsync and PostAsync both go through Send, which on a 401 calls
 * RefreshAccessTokenAsync and tries again with whatever AccessToken then holds. A new token goes
 * into the shared settings as well as the member, so later runs start from it.
 */
#include "background/BackgroundClient.h"

#include "core/session/GetAppVersion.h"
#include "core/session/ServiceHosts.h"
#include "core/session/ServiceLog.h"
#include "core/session/ServiceNetwork.h"
#include "core/session/ServiceRefusals.h"
#include "platform/ApplicationData.h"

#include <QNetworkRequest>

namespace background {
namespace {
const QString kFailed = QStringLiteral("Failed");
const QString kSuccess = QStringLiteral("Success");
const QString kError = QStringLiteral("Error");
const QByteArray kFormType = QByteArrayLiteral("application/x-www-form-urlencoded; charset=utf-8");

// A null lookup becomes an empty optional, while a stored empty text stays a value; hence the
// extra tests for emptiness in IsSignedIn and the refresh.
std::optional<QString> Stored(const QString &key)
{
    const QString value = platform::ApplicationData::RoamingSettings().LookupText(key);
    if (value.isNull())
        return std::nullopt;
    return value;
}
} // namespace

QString BackgroundClient::UserAgent()
{
    return GetAppVersion::UserAgent();
}

void BackgroundClient::GetAccountInfo()
{
    AccessToken = Stored(QStringLiteral("AccessToken"));
    RefreshToken = Stored(QStringLiteral("RefreshToken"));
    AccountName = Stored(QStringLiteral("AccountName"));
    BaseUrl = ServiceHosts::OAuthApiHost();
}

QCoro::Task<QString> BackgroundClient::GetAsync(QString requestUri)
{
    // The test is on the account name, not the tokens: without an access token the request still
    // goes out, and a 401 can lead to a refresh.
    if (!IsSignedIn())
        co_return QStringLiteral("Not logged in.");
    auto sent = Send(std::move(requestUri), QByteArray());
    co_return co_await std::move(sent);
}

QCoro::Task<QString> BackgroundClient::PostAsync(QString requestUri, QString content)
{
    // In a form body a bare "+" reads as a space, so "a+b" is sent as "a%2Bb". Nothing else is
    // escaped here; the caller has to encode "&" or "=" inside a value.
    QByteArray body = content.replace(QLatin1Char('+'), QLatin1String("%2B")).toUtf8();
    if (body.isNull())
        body = QByteArray(""); // an empty form is still a POST
    auto sent = Send(std::move(requestUri), std::move(body));
    const QString result = co_await std::move(sent);
    co_return result == kFailed ? kFailed : kSuccess;
}

// The body of a successful GET, "Success" for a POST, else "Failed".
QCoro::Task<QString> BackgroundClient::Send(QString requestUri, QByteArray body)
{
    // A null body is what marks a GET, so this must not become a test for emptiness.
    const bool post = !body.isNull();
    const std::optional<QUrl> url = ServiceHosts::Resolve(BaseUrl, requestUri);
    if (!url) {
        qCInfo(lcService) << "not sent: the path does not stay on the service's host";
        co_return kFailed;
    }
    // With MaxRefreshRounds at 2 there are at most three sends: rounds 0 and 1 may each refresh
    // after a 401, and a 401 in round 2 ends in "Failed". The request is built anew each time
    // because its bearer header holds the token of that moment.
    for (int rounds = 0;; ++rounds) {
        QNetworkRequest request = service::NewRequest(*url);
        service::SetBearer(request, AccessToken.value_or(QString()));
        if (post)
            request.setHeader(QNetworkRequest::ContentTypeHeader, kFormType);
        auto sent = service::SendAsync(request, body, post ? service::ReplyCap::Call : service::ReplyCap::Listing);
        service::Reply reply = co_await std::move(sent);
        if (!reply.transferred)
            co_return kFailed;
        // Both signs are needed: a 401 whose body lacks the word leads to no refresh.
        if (reply.status == 401 && reply.body.contains("Unauthorized")) {
            if (rounds >= MaxRefreshRounds)
                co_return kFailed;
            // Its result is not needed: the next attempt carries whatever token there is now.
            auto refresh = RefreshAccessTokenAsync();
            co_await std::move(refresh);
            continue;
        }
        if (!reply.IsSuccess())
            co_return kFailed;
        if (post) {
            // The service answers some refusals with 200 and its reason in the body.
            if (const auto refused = ServiceRefusals::Refusal(reply.body)) {
                qCInfo(lcService) << "form refused:" << *refused;
                Refusal = *refused;
                co_return kFailed;
            }
            co_return kSuccess;
        }
        co_return QString::fromUtf8(reply.body);
    }
}

QCoro::Task<QString> BackgroundClient::RefreshAccessTokenAsync()
{
    if (RefreshToken.value_or(QString()).isEmpty())
        co_return kError; // nothing to trade; the service would only refuse it
    auto sent = service::RefreshTokensAsync(*RefreshToken);
    const service::RefreshExchange exchange = co_await std::move(sent);
    // The one the app stored, when it was taken.
    RefreshToken = exchange.refreshToken;
    if (!exchange.reply.IsSuccess())
        co_return kError;
    const service::Reply &reply = exchange.reply;
    const auto granted = service::ReadTokenGrant(reply.body);
    if (!granted) {
        qCInfo(lcService) << "token refresh: the reply carries no access token";
        co_return kError;
    }
    auto &roaming = platform::ApplicationData::RoamingSettings();
    // Send reads the member in its next round and later runs read the setting, so both have to
    // change together.
    AccessToken = granted->access;
    roaming.Insert(QStringLiteral("AccessToken"), *AccessToken);
    // A rotated refresh token: the old one no longer works, here or in the app.
    if (!granted->refresh.isEmpty() && granted->refresh != RefreshToken) {
        RefreshToken = granted->refresh;
        roaming.Insert(QStringLiteral("RefreshToken"), *RefreshToken);
    }
    co_return kSuccess;
}

} // namespace background
