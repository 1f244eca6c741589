#pragma once
#include <QByteArray>
#include <QCoroTask>
#include <QNetworkRequest>
#include <QUrl>
#include <chrono>
#include <optional>

class QNetworkAccessManager;

namespace service {

// What one HTTP exchange gave: the status and the whole body, or a transfer that failed
// (no connection, time-out, a body cut off).
struct Reply {
    bool transferred = false;
    int status = 0;
    QByteArray body;
    bool tooLarge = false; // broken off at its size cap (not transferred)

    bool IsSuccess() const { return transferred && status >= 200 && status <= 299; }
};

// One manager per thread keeps connections alive between requests; each request is built anew.
// Its requests, and those of NewNetworkManager's, carry the app's User-Agent unless they name one.
QNetworkAccessManager &Network();
QNetworkAccessManager *NewNetworkManager(QObject *parent = nullptr);

// A request with the app's User-Agent, the transfer (idle) time-out, same-origin redirects only
// and no cookies kept.
QNetworkRequest NewRequest(const QUrl &url);

// "bearer TOKEN" as the Authorization header; without a token no such header at all (the
// service refuses an empty bearer).
void SetBearer(QNetworkRequest &request, const QString &token);

// What a token grant answered: the access token, and a refresh token when the service sent one
// (it may rotate it on a refresh; the new one replaces the old). None without an access token.
struct GrantedTokens {
    QString access;
    QString refresh; // empty: keep the one there is
};
std::optional<GrantedTokens> ReadTokenGrant(const QByteArray &body);

// A refresh and the refresh token it was last sent with.
struct RefreshExchange {
    Reply reply;
    QString refreshToken;
};

// Trades a refresh token for new tokens at the public web host's token endpoint (not transferred
// when that host is no valid address). The service rotates the refresh token on every refresh,
// and the app and the background program each keep the one they get, so one's refresh spends
// the other's and leaves the live one stored: when the service refuses the token (400) and the
// store (the keyring or the file, not this process's cache) holds another, that one is sent once.
QCoro::Task<RefreshExchange> RefreshTokensAsync(QString refreshToken);

// Waits longer than this are told to the user (scaled with the app's other waits).
std::chrono::milliseconds LongRateLimitWait();


// How much of a reply is read, by kind; past it the reply is broken off while it streams in.
namespace ReplyCap {
constexpr qint64 Page = 64 * 1024 * 1024;    // listings and comment pages (5,000 comments: 11 MB)
constexpr qint64 Listing = 16 * 1024 * 1024; // a listing read for a few fields (inbox, pictures)
constexpr qint64 Call = 2 * 1024 * 1024;     // the answer to a write or a small question
constexpr qint64 Token = 64 * 1024;          // a token grant
} // namespace ReplyCap

// GET when `body` is null, else POST; given up at the request deadline, and broken off once the
// body passes `maxBytes` (logged, and not transferred). It keeps to the rate limit the host
// announces: with none left, the next request to that host waits until the reset; a 429 with
// Retry-After is sent once more after that time.
QCoro::Task<Reply> SendAsync(QNetworkRequest request, QByteArray body, qint64 maxBytes);

// Exchanges SendAsync has started and not yet ended, over all threads (tools wait for none).
int RequestsInFlight();

} // namespace service
