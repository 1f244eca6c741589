#include "core/service/RedditAPICalls.h"

#include "core/service/DisplayFixes.h"

#include "core/session/ServiceLog.h"
#include "core/session/ServiceNetwork.h"
#include "core/session/GetAppVersion.h"
#include "core/session/Prompts.h"
#include "core/session/ServiceHosts.h"
#include "core/session/ServiceRefusals.h"
#include "core/session/Session.h"
#include "core/session/SessionEvents.h"
#include "platform/ApplicationData.h"

#include <QNetworkRequest>

#include <coroutine>
#include <cstring>
#include <string_view>
#include <vector>

namespace {
const QString kFailed = QStringLiteral("Failed");
const QString kSuccess = QStringLiteral("Success");
const QString kForbidden = QStringLiteral("Forbidden");
const QString kError = QStringLiteral("Error");
const QByteArray kFormType = QByteArrayLiteral("application/x-www-form-urlencoded; charset=utf-8");

enum class Operation { Get, Post, PostReturningJson };

// What one request ended with: the body (Get, PostReturningJson), or a result text.
struct Outcome {
    std::optional<QByteArray> body;
    QString text;
    QString reason; // the service's, of a form it refused at 200
};


QCoro::Task<Outcome> Request(Operation operation, QString requestUri, QString content)
{
    const std::optional<QUrl> url = ServiceHosts::Resolve(Session::BaseUrl, requestUri);
    if (!url) {
        qCInfo(lcService) << "not sent: the path does not stay on the service's host";
        co_return Outcome{std::nullopt, kFailed};
    }
    QByteArray body; // null: GET
    if (operation == Operation::Post)
        body = content.replace(QLatin1Char('+'), QLatin1String("%2B")).toUtf8();
    else if (operation == Operation::PostReturningJson)
        body = content.toUtf8();
    if (operation != Operation::Get && body.isNull())
        body = QByteArray(""); // an empty form is still a POST
    if (Session::AccountName && Session::TokensPending) {
        // Signed in, and the keyring has not answered yet: a request now would go without a token.
        auto tokens = SessionEvents::WaitForTokensAsync();
        co_await std::move(tokens);
    }

    for (int rounds = 0;; ++rounds) {
        // Read afresh for every attempt, so a repeat after a refresh carries the new token.
        const std::optional<QString> token = Session::AccessToken;
        QNetworkRequest request = service::NewRequest(*url);
        service::SetBearer(request, token.value_or(QString()));
        if (operation != Operation::Get)
            request.setHeader(QNetworkRequest::ContentTypeHeader, kFormType);
        auto sent = service::SendAsync(request, body, operation == Operation::Get ? service::ReplyCap::Page : service::ReplyCap::Call);
        service::Reply reply = co_await std::move(sent);
        if (!reply.transferred)
            co_return Outcome{std::nullopt, kFailed};

        if (reply.status == 401 && reply.body.contains("Unauthorized")) {
            if (rounds >= RedditAPICalls::MaxRefreshRounds)
                co_return Outcome{std::nullopt, kFailed};
            // A refresh that ended while this attempt was out already gave the token to repeat with.
            if (Session::AccessToken == token) {
                auto refresh = RedditAPICalls::RefreshAccessTokenAsync();
                co_await std::move(refresh);
            }
            continue;
        }
        if (operation == Operation::PostReturningJson && reply.status == 403 && reply.body.contains("Forbidden"))
            co_return Outcome{std::nullopt, kForbidden};
        if (!reply.IsSuccess())
            co_return Outcome{std::nullopt, kFailed};
        if (operation == Operation::Post) {
            if (const auto refused = ServiceRefusals::Refusal(reply.body)) {
                qCInfo(lcService) << "form refused:" << *refused;
                co_return Outcome{std::nullopt, kFailed, *refused};
            }
            co_return Outcome{std::nullopt, kSuccess};
        }
        co_return Outcome{std::move(reply.body), QString()};
    }
}

// The service refused the refresh token: offer to forget the account, then close.
QCoro::Task<> OfferAccountReset()
{
    auto asked = prompts::ShowYesNoDialog(
        QStringLiteral("There was an error using your account information. Would you like to reset your account?"));
    const QString answer = co_await std::move(asked);
    if (answer != QLatin1String("Yes"))
        co_return;
    Session::Forget();
    auto shown = prompts::ShowDialog(QStringLiteral(
        "Brindlecap will now close to finish removing account information. Please log back in to continue using your account."));
    co_await std::move(shown);
    prompts::Exit();
}

QCoro::Task<QString> Refresh()
{
    if (Session::TokensPending) {
        auto tokens = SessionEvents::WaitForTokensAsync();
        co_await std::move(tokens);
    }
    if (Session::RefreshToken.value_or(QString()).isEmpty()) {
        // Nothing to trade: the service would refuse it, and that refusal would offer to drop an
        // account whose tokens may well be stored.
        qCInfo(lcService) << "token refresh: not sent, no refresh token";
        co_return kError;
    }
    const QString presented = *Session::RefreshToken;
    auto sent = service::RefreshTokensAsync(presented);
    const service::RefreshExchange exchange = co_await std::move(sent);
    if (Session::RefreshToken != presented)
        co_return kError; // signed out or in meanwhile: neither answer is about this account
    // The one the background program stored, when it was taken.
    Session::RefreshToken = exchange.refreshToken;
    const service::Reply &reply = exchange.reply;
    if (reply.IsSuccess()) {
        if (const auto granted = service::ReadTokenGrant(reply.body)) {
            auto &roaming = platform::ApplicationData::RoamingSettings();
            Session::AccessToken = granted->access;
            roaming.Insert(QStringLiteral("AccessToken"), granted->access);
            // A rotated refresh token: the old one no longer works.
            if (!granted->refresh.isEmpty() && granted->refresh != Session::RefreshToken) {
                Session::RefreshToken = granted->refresh;
                roaming.Insert(QStringLiteral("RefreshToken"), granted->refresh);
            }
            co_return kSuccess;
        }
        qCInfo(lcService) << "token refresh: the reply carries no access token";
        co_return kError;
    }
    if (reply.transferred && reply.status == 400 && Session::RefusedRefreshToken != Session::RefreshToken) {
        Session::RefusedRefreshToken = Session::RefreshToken;
        auto offer = OfferAccountReset();
        co_await std::move(offer);
    }
    co_return kError;
}

// The refresh under way, if any, and the calls waiting for its result (UI thread only).
struct RefreshUnderWay {
    bool running = false;
    std::vector<std::pair<std::coroutine_handle<>, QString *>> waiters;
};

RefreshUnderWay &Underway()
{
    static RefreshUnderWay state;
    return state;
}

// Suspends until the refresh under way ends, then gives its result.
struct JoinRefresh {
    QString result;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> waiter) { Underway().waiters.emplace_back(waiter, &result); }
    QString await_resume() { return std::move(result); }
};
} // namespace

QString RedditAPICalls::UserAgent()
{
    return GetAppVersion::UserAgent();
}

QByteArray RedditAPICalls::ForReading(QByteArray body)
{
    // Every pattern is ASCII, so bytes of UTF-8 match exactly where characters do.
    return service::ApplyDisplayFixes(std::move(body));
}

QCoro::Task<std::optional<QByteArray>> RedditAPICalls::GetBytesAsync(QString requestUri)
{
    auto request = Request(Operation::Get, std::move(requestUri), QString());
    Outcome outcome = co_await std::move(request);
    co_return std::move(outcome.body);
}

QCoro::Task<QString> RedditAPICalls::GetAsync(QString requestUri)
{
    auto request = GetBytesAsync(std::move(requestUri));
    const std::optional<QByteArray> body = co_await std::move(request);
    if (!body)
        co_return kFailed;
    co_return QString::fromUtf8(ForReading(*body));
}

QCoro::Task<QString> RedditAPICalls::PostAsync(QString requestUri, QString content)
{
    auto request = Request(Operation::Post, std::move(requestUri), std::move(content));
    const Outcome outcome = co_await std::move(request);
    co_return outcome.text;
}

QCoro::Task<RedditAPICalls::PostResult> RedditAPICalls::PostFormAsync(QString requestUri, QString content)
{
    auto request = Request(Operation::Post, std::move(requestUri), std::move(content));
    Outcome outcome = co_await std::move(request);
    co_return PostResult{std::move(outcome.text), std::move(outcome.reason)};
}

QCoro::Task<QString> RedditAPICalls::PostAndReturnJson(QString requestUri, QString content)
{
    auto request = Request(Operation::PostReturningJson, std::move(requestUri), std::move(content));
    const Outcome outcome = co_await std::move(request);
    if (outcome.body)
        co_return QString::fromUtf8(*outcome.body);
    co_return outcome.text;
}

QCoro::Task<QString> RedditAPICalls::RefreshAccessTokenAsync()
{
    RefreshUnderWay &underway = Underway();
    if (underway.running) {
        JoinRefresh join;
        co_return co_await join;
    }
    underway.running = true;
    QString result = kError;
    try {
        auto refresh = Refresh();
        result = co_await std::move(refresh);
    } catch (...) {
        qCWarning(lcService) << "token refresh: stopped by an error";
    }
    // Taken before waking anyone: a waiter may start the next refresh at once.
    auto waiters = std::move(underway.waiters);
    underway.waiters.clear();
    underway.running = false;
    for (auto &[waiter, out] : waiters) {
        *out = result;
        waiter.resume();
    }
    co_return result;
}
