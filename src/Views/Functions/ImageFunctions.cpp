/*
 * Downloads one address into the pictures folder; pictures and clips share one coroutine and
 * differ in size cap, file stem and the way the extension is found. The address is checked first,
 * then chunks are written to a temporary file as they arrive, and the file gets its final name
 * last. Failures come back as false.
 */
#include "Views/Functions/ImageFunctions.h"

#include "core/session/MediaHosts.h"
#include "core/session/ServiceNetwork.h"
#include "platform/Paths.h"

#include <QCoroNetworkReply>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryFile>
#include <memory>

Q_LOGGING_CATEGORY(lcSave, "brindlecap.save")

namespace Functions {

namespace {
// Empty until a first save succeeds; a failed save leaves the earlier path in place.
QString &LastSaved()
{
    static QString path;
    return path;
}

// The coroutine can resume from inside one of the reply's own signals, where deleting the reply
// directly would destroy the sender.
struct LaterDeleter {
    void operator()(QObject *o) const
    {
        if (o)
            o->deleteLater();
    }
};

QCoro::Task<bool> SaveTo(QString url, qint64 cap, bool picture)
{
    const auto address = MediaHosts::FetchableUrl(url);
    if (url.trimmed().isEmpty() || !address)
        co_return false;
    const QString folder = platform::PicturesFolder();
    // Created in the target folder itself, so the final rename stays within one file system.
    auto part = std::make_unique<QTemporaryFile>(folder + QStringLiteral("/.brindlecap-save-XXXXXX.part"));
    if (!part->open()) {
        qCInfo(lcSave) << "cannot write into" << folder;
        co_return false;
    }
    QNetworkRequest request = service::NewRequest(*address);
    request.setTransferTimeout(60000);
    std::unique_ptr<QNetworkReply, LaterDeleter> reply(service::Network().get(request));
    QNetworkReply *raw = reply.get();
    QTemporaryFile *file = part.get();
    qint64 written = 0;
    bool failed = false;
    QByteArray head;
    auto drain = [&] {
        if (failed)
            return;
        const QByteArray chunk = raw->readAll();
        // Gathers the first 16 bytes across chunks: after one of 10 bytes, the next adds 6.
        // PictureExtension looks at 12 at most.
        if (head.size() < 16)
            head += chunk.left(16 - head.size());
        written += chunk.size();
        // Counted before writing, so the chunk that crosses the cap is not written; a body of
        // exactly `cap` bytes passes.
        if (written > cap || file->write(chunk) != chunk.size()) {
            // Set before abort(), which can emit signals at once; a nested drain then returns
            // immediately.
            failed = true;
            raw->abort();
        }
    };
    QObject::connect(raw, &QNetworkReply::metaDataChanged, raw, [&] {
        // A missing length reads as 0 and passes here, which leaves the cap to the count in drain.
        const qint64 announced = raw->header(QNetworkRequest::ContentLengthHeader).toLongLong();
        if (announced > cap) {
            failed = true;
            raw->abort();
        }
    });
    QObject::connect(raw, &QNetworkReply::readyRead, raw, drain);
    co_await raw;
    // Bytes can still be buffered when the reply finishes, so they are collected before the result
    // is judged.
    if (!failed && raw->isOpen())
        drain();
    const int status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (failed || raw->error() != QNetworkReply::NoError || status < 200 || status > 299 || written == 0) {
        qCInfo(lcSave) << "the download failed" << raw->error() << status;
        co_return false; // the temporary file goes with `part`
    }
    if (!file->flush())
        co_return false;
    const QString stem = picture ? QStringLiteral("image") : QStringLiteral("video");
    const QString extension = picture ? ImageFunctions::PictureExtension(head) : QStringLiteral("mp4");
    // rename() never replaces an existing file, so a name taken meanwhile moves on to the next.
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const QString target = ImageFunctions::UniqueName(folder, stem, extension);
        if (file->rename(target)) {
            // Without this the destructor of `part` would delete the file just saved.
            file->setAutoRemove(false);
            file->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
            LastSaved() = target;
            co_return true;
        }
        // The name is still free, so the rename failed for another reason and a new name would not
        // help.
        if (!QFileInfo::exists(target))
            break;
    }
    co_return false;
}
} // namespace

QString ImageFunctions::UniqueName(const QString &folder, const QString &stem, const QString &extension)
{
    const QDir dir(folder);
    QString name = stem + QLatin1Char('.') + extension;
    // exists() follows links and is false for a dangling one, hence the second test.
    for (int n = 2; QFileInfo::exists(dir.filePath(name)) || QFileInfo(dir.filePath(name)).isSymLink(); ++n)
        name = QStringLiteral("%1 (%2).%3").arg(stem).arg(n).arg(extension);
    return dir.filePath(name);
}

QString ImageFunctions::PictureExtension(const QByteArray &head)
{
    if (head.startsWith("\x89PNG"))
        return QStringLiteral("png");
    if (head.startsWith("\xFF\xD8\xFF"))
        return QStringLiteral("jpg");
    if (head.startsWith("GIF8"))
        return QStringLiteral("gif");
    if (head.startsWith("RIFF") && head.mid(8, 4) == "WEBP")
        return QStringLiteral("webp");
    return QStringLiteral("png");
}

QCoro::Task<bool> ImageFunctions::Save(QString url)
{
    co_return co_await SaveTo(url, PictureCap, true);
}

QCoro::Task<bool> ImageFunctions::SaveMp4(QString url)
{
    co_return co_await SaveTo(url, VideoCap, false);
}

QString ImageFunctions::LastSavedPath()
{
    return LastSaved();
}

} // namespace Functions
