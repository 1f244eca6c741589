#include "core/service/RedditAPICalls.h"

#include "core/app/App.h"
#include "core/app/GetAppVersion.h"
#include "core/app/ServiceHosts.h"
#include "core/service/ServiceLog.h"
#include "core/service/ServiceNetwork.h"
#include "platform/ApplicationData.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkRequest>

namespace {
const QString kFailed = QStringLiteral("Failed");
const QString kSuccess = QStringLiteral("Success");
const QString kForbidden = QStringLiteral("Forbidden");
const QString kError = QStringLiteral("Error");
const QByteArray kFormType = QByteArrayLiteral("application/x-www-form-urlencoded; charset=utf-8");

enum class Operation { Get, Post, PostReturningJson };

QNetworkRequest ServiceRequest(const QUrl &url)
{
    QNetworkRequest request = service::NewRequest(url);
    // Read afresh for every attempt, so a repeat after a refresh carries the new token.
    request.setRawHeader("Authorization", "bearer " + App::AccessToken.value_or(QString()).toUtf8());
    request.setRawHeader("User-Agent", RedditAPICalls::UserAgent().toUtf8());
    return request;
}

QCoro::Task<QString> Request(Operation operation, QString requestUri, QString content)
{
    const QUrl url(App::BaseUrl + requestUri);
    if (!ServiceHosts::IsWebAddress(url))
        co_return kFailed;
    QByteArray body; // null: GET
    if (operation == Operation::Post)
        body = content.replace(QLatin1Char('+'), QLatin1String("%2B")).toUtf8();
    else if (operation == Operation::PostReturningJson)
        body = content.toUtf8();
    if (operation != Operation::Get && body.isNull())
        body = QByteArray(""); // an empty form is still a POST

    for (int rounds = 0;; ++rounds) {
        QNetworkRequest request = ServiceRequest(url);
        if (operation != Operation::Get)
            request.setHeader(QNetworkRequest::ContentTypeHeader, kFormType);
        auto sent = service::SendAsync(request, body);
        const service::Reply reply = co_await std::move(sent);
        if (!reply.transferred)
            co_return kFailed;
        const QString text = QString::fromUtf8(reply.body);

        if (reply.status == 401 && text.contains(QLatin1String("Unauthorized"))) {
            if (rounds >= RedditAPICalls::MaxRefreshRounds)
                co_return kFailed;
            auto refresh = RedditAPICalls::RefreshAccessTokenAsync();
            co_await std::move(refresh);
            continue;
        }
        if (operation == Operation::PostReturningJson && reply.status == 403 && text.contains(kForbidden))
            co_return kForbidden;
        if (!reply.IsSuccess())
            co_return kFailed;
        switch (operation) {
        case Operation::Get: {
            QString fixed = text;
            fixed.replace(QLatin1String("&amp;#x200B;"), QLatin1String(" "));
            fixed.replace(QLatin1String("[**"), QLatin1String("["));
            fixed.replace(QLatin1String("**]"), QLatin1String("]"));
            fixed.replace(QLatin1String("[ ]"), QLatin1String("[LINK]"));
            co_return fixed;
        }
        case Operation::Post:
            co_return kSuccess;
        case Operation::PostReturningJson:
            co_return text;
        }
    }
}

// The service refused the refresh token: offer to forget the account, then close.
QCoro::Task<> OfferAccountReset()
{
    auto asked = App::ShowYesNoDialog(
        QStringLiteral("There was an error using your account information. Would you like to reset your account?"));
    const QString answer = co_await std::move(asked);
    if (answer != QLatin1String("Yes"))
        co_return;
    auto &roaming = platform::ApplicationData::RoamingSettings();
    roaming.Remove(QStringLiteral("AccessToken"));
    roaming.Remove(QStringLiteral("RefreshToken"));
    roaming.Remove(QStringLiteral("AccountName"));
    App::AccessToken.reset();
    App::RefreshToken.reset();
    App::AccountName.reset();
    auto shown = App::ShowDialog(QStringLiteral(
        "Brindlecap will now close to finish removing account information. Please log back in to continue using your account."));
    co_await std::move(shown);
    App::Exit();
}
} // namespace

QString RedditAPICalls::UserAgent()
{
    return QStringLiteral("Windows:Brindlecap:v") + GetAppVersion::Get() + QStringLiteral(" (by /u/morvane)");
}

QCoro::Task<QString> RedditAPICalls::GetAsync(QString requestUri)
{
    return Request(Operation::Get, std::move(requestUri), QString());
}

QCoro::Task<QString> RedditAPICalls::PostAsync(QString requestUri, QString content)
{
    return Request(Operation::Post, std::move(requestUri), std::move(content));
}

QCoro::Task<QString> RedditAPICalls::PostAndReturnJson(QString requestUri, QString content)
{
    return Request(Operation::PostReturningJson, std::move(requestUri), std::move(content));
}

QCoro::Task<QString> RedditAPICalls::RefreshAccessTokenAsync()
{
    const QUrl url(ServiceHosts::PublicWebHost() + QStringLiteral("/api/v1/access_token"));
    QNetworkRequest request = service::NewRequest(url);
    request.setRawHeader("Authorization", "Basic " + (ServiceHosts::OAuthClientId() + QLatin1Char(':')).toLatin1().toBase64());
    request.setRawHeader("User-Agent", UserAgent().toUtf8());
    request.setHeader(QNetworkRequest::ContentTypeHeader, kFormType);
    // Percent-encoded: a token with "+" or "&" must reach the service as it is.
    const QByteArray body = "grant_type=refresh_token&refresh_token="
        + QUrl::toPercentEncoding(App::RefreshToken.value_or(QString()));

    auto sent = service::SendAsync(request, body);
    const service::Reply reply = co_await std::move(sent);
    if (reply.IsSuccess()) {
        const QJsonDocument doc = QJsonDocument::fromJson(reply.body);
        const QJsonValue token = doc.object().value(QLatin1String("access_token"));
        if (doc.isObject() && token.isString() && !token.toString().isEmpty()) {
            App::AccessToken = token.toString();
            platform::ApplicationData::RoamingSettings().Insert(QStringLiteral("AccessToken"), token.toString());
            co_return kSuccess;
        }
        qCInfo(lcService) << "token refresh: the reply carries no access token";
        co_return kError;
    }
    if (reply.transferred && reply.status == 400) {
        auto offer = OfferAccountReset();
        co_await std::move(offer);
    }
    co_return kError;
}
