#pragma once
#include <QByteArray>
#include <QCoroTask>
#include <QString>

// Lets the user pick a picture and uploads it to the image host.
class ImgurImage
{
public:
    // The upload body: {"image": Base64 of the file, "type": "file"}.
    struct ImgurFile {
        QByteArray image;
        QString type = QStringLiteral("file");
        QByteArray ToJson() const;
    };

    // The image host takes pictures up to this size (20 MiB); a larger file is refused unread.
    static constexpr qint64 MaxUploadBytes = 20 * 1024 * 1024;

    // The uploaded image's link; "Error" when nothing was picked, the file is too large (said so)
    // or the upload failed (after "An error occurred during upload."); a null string when the host answered without a link.
    static QCoro::Task<QString> SelectAndUploadImage();
};
