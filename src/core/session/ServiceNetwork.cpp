#include "core/session/ServiceNetwork.h"

#include "core/session/GetAppVersion.h"
#include "core/session/ServiceHosts.h"
#include "core/session/ServiceLog.h"
#include "platform/Delay.h"
#include "platform/Notices.h"
#include "platform/SecretStore.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QCoroNetworkReply>
#include <QCoroTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

Q_LOGGING_CATEGORY(lcService, "brindlecap.service", QtInfoMsg)

namespace service {
namespace {
struct LaterDeleter {
    void operator()(QObject *o) const
    {
        if (o)
            o->deleteLater();
    }
};

// Errors that mean the exchange itself broke, as opposed to an HTTP status Qt reports as an error.
bool IsTransferError(QNetworkReply::NetworkError error)
{
    const int code = int(error);
    return (code > 0 && code < 200) || error == QNetworkReply::ProtocolUnknownError
        || error == QNetworkReply::ProtocolFailure || error == QNetworkReply::ContentReSendError;
}

using Clock = std::chrono::steady_clock;

// The service hands out a budget of requests per window; a retry is put off no longer than this.
constexpr std::chrono::seconds kLongestRetryAfter{120};

// Per origin, the earliest time the next request may go (all threads).
struct RateLimits {
    std::mutex mutex;
    std::map<QString, Clock::time_point> resumeAt;
};

RateLimits &Limits()
{
    static RateLimits limits;
    return limits;
}

QString OriginOf(const QUrl &url)
{
    return url.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo).toString();
}

void HoldUntil(const QString &origin, Clock::time_point when)
{
    std::lock_guard lock(Limits().mutex);
    Clock::time_point &at = Limits().resumeAt[origin];
    at = std::max(at, when);
}

std::chrono::milliseconds WaitBefore(const QString &origin)
{
    std::lock_guard lock(Limits().mutex);
    const auto it = Limits().resumeAt.find(origin);
    if (it == Limits().resumeAt.end())
        return std::chrono::milliseconds(0);
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(it->second - Clock::now());
    if (left.count() <= 0) {
        Limits().resumeAt.erase(it);
        return std::chrono::milliseconds(0);
    }
    return left;
}

// A header of whole or decimal seconds ("12", "0.0"); none when absent or not a number.
std::optional<double> Seconds(const QNetworkReply &reply, const char *name)
{
    if (!reply.hasRawHeader(name))
        return std::nullopt;
    bool ok = false;
    const double value = reply.rawHeader(name).trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value) || value < 0)
        return std::nullopt;
    return value;
}

std::chrono::milliseconds Millis(double seconds)
{
    return std::chrono::milliseconds(qint64(std::ceil(std::min(seconds, 86400.0) * 1000.0)));
}

QCoro::Task<> WaitFor(std::chrono::milliseconds wait)
{
    if (wait > LongRateLimitWait())
        platform::Notices::Instance().Post(QStringLiteral(
            "Reddit asks Brindlecap to slow down; what you asked for comes once Reddit allows it again."));
    qCInfo(lcService) << "rate limit: waiting" << wait.count() << "ms";
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setSingleShot(true);
    timer.start(wait);
    co_await qCoro(timer).waitForTimeout();
}

// Qt would send its generic agent for any request that names none (pictures QML loads too).
class AgentNetworkManager : public QNetworkAccessManager
{
public:
    using QNetworkAccessManager::QNetworkAccessManager;

protected:
    QNetworkReply *createRequest(Operation op, const QNetworkRequest &original, QIODevice *data) override
    {
        if (original.hasRawHeader("User-Agent"))
            return QNetworkAccessManager::createRequest(op, original, data);
        QNetworkRequest request(original);
        request.setRawHeader("User-Agent", GetAppVersion::UserAgent().toUtf8());
        return QNetworkAccessManager::createRequest(op, request, data);
    }
};

std::atomic<int> g_inFlight{0};
constexpr qint64 kReadBuffer = 1024 * 1024;
struct InFlight {
    InFlight() { ++g_inFlight; }
    ~InFlight() { --g_inFlight; }
    InFlight(const InFlight &) = delete;
    InFlight &operator=(const InFlight &) = delete;
};
} // namespace

QNetworkAccessManager &Network()
{
    static thread_local QPointer<QNetworkAccessManager> manager;
    if (!manager) {
        manager = NewNetworkManager();
        QThread *thread = QThread::currentThread();
        auto *app = QCoreApplication::instance();
        if (app && thread == app->thread())
            manager->setParent(app);
        else
            QObject::connect(thread, &QThread::finished, manager.data(), &QObject::deleteLater);
    }
    return *manager;
}

QNetworkAccessManager *NewNetworkManager(QObject *parent)
{
    return new AgentNetworkManager(parent);
}

QNetworkRequest NewRequest(const QUrl &url)
{
    QNetworkRequest request(url);
    // The service throttles generic agents; every host gets ours.
    request.setRawHeader("User-Agent", GetAppVersion::UserAgent().toUtf8());
    request.setTransferTimeout(int(ServiceHosts::TransferTimeout().count()));
    // A redirect elsewhere must not carry the Authorization header to another host.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    return request;
}

void SetBearer(QNetworkRequest &request, const QString &token)
{
    if (!token.isEmpty())
        request.setRawHeader("Authorization", "bearer " + token.toUtf8());
}

std::optional<GrantedTokens> ReadTokenGrant(const QByteArray &body)
{
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    const QJsonValue access = doc.object().value(QLatin1String("access_token"));
    if (!doc.isObject() || !access.isString() || access.toString().isEmpty())
        return std::nullopt;
    return GrantedTokens{access.toString(), doc.object().value(QLatin1String("refresh_token")).toString()};
}

namespace {
QCoro::Task<Reply> SendRefreshOnce(QString refreshToken)
{
    const std::optional<QUrl> url = ServiceHosts::Resolve(ServiceHosts::PublicWebHost(), QStringLiteral("/api/v1/access_token"));
    if (!url)
        co_return Reply{};
    QNetworkRequest request = NewRequest(*url);
    request.setRawHeader("Authorization", "Basic " + (ServiceHosts::OAuthClientId() + QLatin1Char(':')).toLatin1().toBase64());
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded; charset=utf-8"));
    // Percent-encoded: a token with "+" or "&" must reach the service as it is.
    const QByteArray body = "grant_type=refresh_token&refresh_token=" + QUrl::toPercentEncoding(refreshToken);
    auto sent = SendAsync(std::move(request), body, ReplyCap::Token);
    co_return co_await std::move(sent);
}

// The refresh token the store holds now; empty when none.
QCoro::Task<QString> StoredRefreshToken()
{
    auto read = platform::SecretStore::Instance().ReadStoredAsync(QStringLiteral("RefreshToken"));
    const std::optional<QString> stored = co_await std::move(read);
    co_return stored.value_or(QString());
}
} // namespace

// Straight-line on purpose: g++ 12 at -O2 read a dead string here when the second attempt sat in
// a loop (a member coroutine's copy of the awaited token).
QCoro::Task<RefreshExchange> RefreshTokensAsync(QString refreshToken)
{
    auto first = SendRefreshOnce(refreshToken);
    Reply reply = co_await std::move(first);
    if (!reply.transferred || reply.status != 400)
        co_return RefreshExchange{std::move(reply), std::move(refreshToken)};
    auto read = StoredRefreshToken();
    QString stored = co_await std::move(read);
    if (stored.isEmpty() || stored == refreshToken)
        co_return RefreshExchange{std::move(reply), std::move(refreshToken)};
    qCInfo(lcService) << "token refresh: refused, and another process has stored a newer refresh token";
    auto second = SendRefreshOnce(stored);
    Reply again = co_await std::move(second);
    co_return RefreshExchange{std::move(again), std::move(stored)};
}

std::chrono::milliseconds LongRateLimitWait()
{
    return platform::Scaled(std::chrono::seconds(10));
}

int RequestsInFlight()
{
    return g_inFlight.load();
}

namespace {
struct Attempt {
    Reply reply;
    std::optional<double> retryAfter; // seconds, of a 429 that gave them
};

QCoro::Task<Attempt> SendOnce(QNetworkRequest request, QByteArray body, qint64 maxBytes)
{
    const bool post = !body.isNull();
    const QString path = request.url().path();
    std::unique_ptr<QNetworkReply, LaterDeleter> reply(post ? Network().post(request, body) : Network().get(request));
    // The transfer time-out restarts on every byte; a peer dripping bytes must still come to an end.
    auto *deadline = new QTimer(reply.get());
    deadline->setSingleShot(true);
    QObject::connect(deadline, &QTimer::timeout, reply.get(), &QNetworkReply::abort);
    deadline->start(ServiceHosts::RequestDeadline());
    // Read as it streams in, through a small buffer: the network thread waits while it is full,
    // so a reply past its cap is broken off near the cap, never read whole into memory first.
    reply->setReadBufferSize(kReadBuffer);
    QByteArray received;
    bool tooLarge = false;
    const auto take = [&received, &tooLarge, raw = reply.get(), maxBytes] {
        if (tooLarge)
            return;
        received += raw->readAll();
        if (received.size() > maxBytes
            || raw->header(QNetworkRequest::ContentLengthHeader).toLongLong() > maxBytes) {
            tooLarge = true;
            received.clear();
            raw->abort();
        }
    };
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, reply.get(), take);
    QObject::connect(reply.get(), &QNetworkReply::readyRead, reply.get(), take);
    co_await reply.get();
    Attempt attempt;
    Reply &result = attempt.reply;
    if (!tooLarge && reply->isOpen())
        take(); // what came with the end
    if (tooLarge) {
        qCWarning(lcService) << (post ? "POST" : "GET") << path << "reply passed its cap of" << maxBytes << "bytes: stopped reading";
        result.tooLarge = true;
        co_return attempt;
    }
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    result.status = status.isValid() ? status.toInt() : 0;
    result.body = std::move(received);
    // A connection closed mid-body can end without an error: a plain body shorter than it was
    // announced is cut off, never a reply. (A compressed one is announced at its compressed size.)
    const qint64 announced = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
    const bool cutOff = announced > 0 && !reply->hasRawHeader("Content-Encoding") && result.body.size() < announced;
    result.transferred = result.status != 0 && !IsTransferError(reply->error()) && !cutOff;
    if (result.transferred)
        qCDebug(lcService) << (post ? "POST" : "GET") << path << result.status;
    else
        qCInfo(lcService) << (post ? "POST" : "GET") << path << "failed:" << reply->error();
    if (result.transferred) {
        // "X-Ratelimit-Remaining: 0.0" with "X-Ratelimit-Reset: 42": nothing more for 42 s.
        const auto remaining = Seconds(*reply, "X-Ratelimit-Remaining");
        const auto reset = Seconds(*reply, "X-Ratelimit-Reset");
        if (remaining && reset && *remaining < 1.0)
            HoldUntil(OriginOf(request.url()), Clock::now() + Millis(*reset));
        if (result.status == 429)
            attempt.retryAfter = Seconds(*reply, "Retry-After");
    }
    co_return attempt;
}
} // namespace

QCoro::Task<Reply> SendAsync(QNetworkRequest request, QByteArray body, qint64 maxBytes)
{
    const InFlight counted;
    const QString origin = OriginOf(request.url());
    for (int attempt = 0;; ++attempt) {
        if (const auto wait = WaitBefore(origin); wait.count() > 0) {
            auto waited = WaitFor(wait);
            co_await std::move(waited);
        }
        auto sent = SendOnce(request, body, maxBytes);
        Attempt result = co_await std::move(sent);
        // A 429 that says when to come back is tried once more then; a longer wait is a failure.
        if (attempt > 0 || !result.retryAfter || Millis(*result.retryAfter) > kLongestRetryAfter)
            co_return std::move(result.reply);
        HoldUntil(origin, Clock::now() + Millis(*result.retryAfter));
    }
}

} // namespace service
