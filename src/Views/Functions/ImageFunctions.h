#pragma once
#include <QCoroTask>
#include <QString>

namespace Functions {

// Saves a picture, GIF or video a panel shows into the user's Pictures folder under a name of
// its own ("image.png", then "image (2).png", ...). The body streams to a hidden temporary file
// that is renamed only once the whole body has come, so a failure leaves nothing behind.
class ImageFunctions
{
public:
    // Pictures: at most 64 MiB; the extension follows the bytes ("image.jpg" for a JPEG).
    static QCoro::Task<bool> Save(QString url);
    // GIFs and videos: "video.mp4", at most 2 GiB.
    static QCoro::Task<bool> SaveMp4(QString url);

    static constexpr qint64 PictureCap = 64ll * 1024 * 1024;
    static constexpr qint64 VideoCap = 2ll * 1024 * 1024 * 1024;

    // "image.png" when free in `folder`, else "image (2).png", "image (3).png", ...
    static QString UniqueName(const QString &folder, const QString &stem, const QString &extension);
    // "png", "jpg", "gif" or "webp" by the first bytes; "png" when unknown.
    static QString PictureExtension(const QByteArray &head);

    // The file the last successful save wrote (tests).
    static QString LastSavedPath();
};

} // namespace Functions
