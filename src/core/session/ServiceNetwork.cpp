#include "core/session/ServiceNetwork.h"

#include "core/session/ServiceHosts.h"
#include "core/session/ServiceLog.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <memory>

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

std::atomic<int> g_inFlight{0};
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
        manager = new QNetworkAccessManager;
        QThread *thread = QThread::currentThread();
        auto *app = QCoreApplication::instance();
        if (app && thread == app->thread())
            manager->setParent(app);
        else
            QObject::connect(thread, &QThread::finished, manager.data(), &QObject::deleteLater);
    }
    return *manager;
}

QNetworkRequest NewRequest(const QUrl &url)
{
    QNetworkRequest request(url);
    request.setTransferTimeout(int(ServiceHosts::TransferTimeout().count()));
    // A redirect elsewhere must not carry the Authorization header to another host.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    return request;
}

int RequestsInFlight()
{
    return g_inFlight.load();
}

QCoro::Task<Reply> SendAsync(QNetworkRequest request, QByteArray body)
{
    const InFlight counted;
    const bool post = !body.isNull();
    const QString path = request.url().path();
    std::unique_ptr<QNetworkReply, LaterDeleter> reply(post ? Network().post(request, body) : Network().get(request));
    // The transfer time-out restarts on every byte; a peer dripping bytes must still come to an end.
    auto *deadline = new QTimer(reply.get());
    deadline->setSingleShot(true);
    QObject::connect(deadline, &QTimer::timeout, reply.get(), &QNetworkReply::abort);
    deadline->start(ServiceHosts::RequestDeadline());
    co_await reply.get();
    Reply result;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    result.status = status.isValid() ? status.toInt() : 0;
    if (reply->isOpen())
        result.body = reply->readAll();
    result.transferred = result.status != 0 && !IsTransferError(reply->error());
    if (result.transferred)
        qCDebug(lcService) << (post ? "POST" : "GET") << path << result.status;
    else
        qCInfo(lcService) << (post ? "POST" : "GET") << path << "failed:" << reply->error();
    co_return result;
}

} // namespace service
