/*
 * Lets the user pick a .jpg or .png picture, uploads it to the image host and gives back its link.
 * The picked file is read up to a size limit, turned into a JSON body on a pool thread and posted,
 * and the link is then taken from the JSON reply. The result is a plain string with three outcomes
 * a caller must tell apart: the link, "Error" when nothing was uploaded or the reply was unusable,
 * and a null string when the reply is an object without a link.
 */
#include "core/service/ImgurImage.h"

#include "core/session/ServiceHosts.h"
#include "core/session/ServiceLog.h"
#include "core/session/ServiceNetwork.h"
#include "core/session/Prompts.h"
#include "platform/FilePicker.h"
#include "platform/Paths.h"

#include <QCoroFuture>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QtConcurrent>

namespace {
const QString kError = QStringLiteral("Error");

// Not in the coroutine: see StartReading in ReadOnPool.h.
QFuture<QByteArray> Serialise(ImgurImage::ImgurFile file)
{
    // The file is moved into the job, which so owns the picture's bytes for as long as the
    // encoding runs.
    return QtConcurrent::run([file = std::move(file)] { return file.ToJson(); });
}

// Waits for the dialog before giving kError, so the caller goes on only after the message.
QCoro::Task<QString> UploadFailed()
{
    auto shown = prompts::ShowDialog(QStringLiteral("An error occurred during upload."));
    co_await std::move(shown);
    co_return kError;
}
} // namespace

// JSON text cannot carry raw bytes, hence Base64: every 3 bytes become 4 characters, so a 3 MB
// picture makes a body of about 4 MB.
QByteArray ImgurImage::ImgurFile::ToJson() const
{
    // QJsonObject keeps its keys sorted, which puts "image" before "type" as the host expects.
    const QJsonObject body{{QStringLiteral("image"), QString::fromLatin1(image.toBase64())}, {QStringLiteral("type"), type}};
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

QCoro::Task<QString> ImgurImage::SelectAndUploadImage()
{
    auto picking = platform::FilePicker::Instance().PickSingleFileAsync(
        {QStringLiteral(".jpg"), QStringLiteral(".png")}, QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
    const std::optional<QString> picked = co_await std::move(picking);
    // Nothing picked ends without a message, though the caller gets the same "Error" as for a
    // failure.
    if (!picked)
        co_return kError;

    // Sized before it is read: a file past the host's limit is refused without loading it.
    platform::FileRead read = platform::ReadRegularFile(*picked, MaxUploadBytes);
    if (read.status == platform::FileRead::TooLarge) {
        auto shown = prompts::ShowDialog(QStringLiteral("This picture is larger than the %1 MB the image host accepts, so it was not uploaded.")
                                             .arg(MaxUploadBytes / (1024 * 1024)));
        co_await std::move(shown);
        co_return kError;
    }
    ImgurFile file;
    const bool readable = read.status == platform::FileRead::Read;
    if (readable)
        file.image = std::move(read.bytes);
    // Any status other than Read and TooLarge ends here.
    if (!readable) {
        qCInfo(lcService) << "upload: the picked file cannot be read";
        auto failed = UploadFailed();
        co_return co_await std::move(failed);
    }
    auto serialised = Serialise(std::move(file));
    const QByteArray body = co_await serialised;

    const QUrl url(ServiceHosts::ImageHost() + QStringLiteral("/3/image"));
    QNetworkRequest request = service::NewRequest(url);
    request.setRawHeader("Authorization", "Client-ID " + ServiceHosts::ImageHostClientId().toLatin1());
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json; charset=utf-8"));
    auto sent = service::SendAsync(request, body, service::ReplyCap::Call);
    const service::Reply reply = co_await std::move(sent);
    // The status is not looked at: an error reply that is still a JSON object has no link.
    const QJsonDocument doc = QJsonDocument::fromJson(reply.body);
    // A body that is not JSON parses to a null document, which is no object either.
    if (!reply.transferred || !doc.isObject()) {
        auto failed = UploadFailed();
        co_return co_await std::move(failed);
    }
    // A missing "data" turns into an empty object and a missing "link" into an undefined value, so
    // neither needs a test of its own; both end as the null string.
    const QJsonValue link = doc.object().value(QLatin1String("data")).toObject().value(QLatin1String("link"));
    co_return link.isString() ? link.toString() : QString();
}
