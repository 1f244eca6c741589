#pragma once
// Pictures and text made into drawing surfaces (images in premultiplied 32-bit colour) for the
// backdrop's noise and whatever else draws from a picture. Pictures are read from the app's
// resources ("qrc:") or local files, decoded off the UI thread.
#include <QColor>
#include <QCoroTask>
#include <QFont>
#include <QImage>
#include <QObject>
#include <QSize>
#include <QUrl>
#include <functional>

namespace customcontrols {

class SurfaceLoader
{
public:
    // Makes the surface from the decoded picture and the target size.
    using LoadTimeEffectHandler = std::function<QImage(const QImage &bitmap, QSize sizeTarget)>;

    // The first call sets the loader up; later ones, with any compositor, change nothing.
    static void Initialize(QObject *compositor);
    static bool IsInitialized();
    static void Uninitialize();
    static QObject *Compositor();

    // The picture on a surface of its own size, or stretched onto `sizeTarget`. Fails (throws)
    // before Initialize, and for a picture that cannot be read or decoded.
    static QCoro::Task<QImage> LoadFromUri(QUrl uri);
    static QCoro::Task<QImage> LoadFromUri(QUrl uri, QSize sizeTarget);
    static QCoro::Task<QImage> LoadFromUri(QUrl uri, QSize sizeTarget, LoadTimeEffectHandler loadEffectHandler);
    static QImage LoadText(const QString &text, QSize sizeTarget, const QFont &textFormat, const QColor &textColor, const QColor &bgColor);

private:
    static QCoro::Task<QImage> LoadBitmap(QUrl uri);
};

} // namespace customcontrols
