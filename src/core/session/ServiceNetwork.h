#pragma once
#include <QByteArray>
#include <QCoroTask>
#include <QNetworkRequest>
#include <QUrl>

class QNetworkAccessManager;

namespace service {

// What one HTTP exchange gave: the status and the whole body, or a transfer that failed
// (no connection, time-out, a body cut off).
struct Reply {
    bool transferred = false;
    int status = 0;
    QByteArray body;

    bool IsSuccess() const { return transferred && status >= 200 && status <= 299; }
};

// One manager per thread keeps connections alive between requests; each request is built anew.
QNetworkAccessManager &Network();

// A request with the transfer (idle) time-out, same-origin redirects only and no cookies kept.
QNetworkRequest NewRequest(const QUrl &url);


// GET when `body` is null, else POST; given up at the request deadline.
QCoro::Task<Reply> SendAsync(QNetworkRequest request, QByteArray body);

// Exchanges SendAsync has started and not yet ended, over all threads (tools wait for none).
int RequestsInFlight();

} // namespace service
