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

    // The uploaded image's link; "Error" when nothing was picked or the upload failed (after
    // "An error occured during upload."); a null string when the host answered without a link.
    static QCoro::Task<QString> SelectAndUploadImage();
};
