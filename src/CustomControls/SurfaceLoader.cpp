/*
 * Decodes pictures and paints them, or a piece of text, onto newly made images. One process-wide
 * state records whether Initialize has run, and loading throws std::logic_error until it has; the
 * compositor is only kept weakly and handed back, never drawn with. The LoadFromUri overloads all
 * get their picture from LoadBitmap, and their errors surface when the task is awaited, while
 * LoadText works and throws synchronously.
 */
#include "CustomControls/SurfaceLoader.h"

#include <QCoroFuture>
#include <QPainter>
#include <QPointer>
#include <QtConcurrent>
#include <stdexcept>

namespace customcontrols {
namespace {

struct LoaderState
{
    bool initialized = false;
    QPointer<QObject> compositor;
};

LoaderState &State()
{
    static LoaderState state;
    return state;
}

void RequireInitialized()
{
    if (!State().initialized)
        throw std::logic_error("the surface loader is not initialized");
}

QImage EmptySurface(QSize size)
{
    QImage surface(size, QImage::Format_ARGB32_Premultiplied);
    surface.fill(Qt::transparent);
    return surface;
}

} // namespace

void SurfaceLoader::Initialize(QObject *compositor)
{
    if (State().initialized)
        return;
    State().initialized = true;
    State().compositor = compositor;
}

bool SurfaceLoader::IsInitialized()
{
    return State().initialized;
}

void SurfaceLoader::Uninitialize()
{
    // A fresh state clears the flag and the compositor together, so Initialize can then accept a
    // new compositor.
    State() = LoaderState{};
}

QObject *SurfaceLoader::Compositor()
{
    return State().compositor;
}

QCoro::Task<QImage> SurfaceLoader::LoadBitmap(QUrl uri)
{
    RequireInitialized();
    QString path;
    // Qt opens resources by a colon path: "qrc:/images/a.png" becomes ":/images/a.png".
    if (uri.scheme() == QLatin1String("qrc"))
        path = QLatin1Char(':') + uri.path();
    else if (uri.isLocalFile())
        path = uri.toLocalFile();
    else
        throw std::invalid_argument("only the app's own pictures and local files are loaded");
    // The path is captured by value because the worker thread runs while this coroutine is
    // suspended. QImage reports a failed read as a null image, not an exception.
    auto decoding = QtConcurrent::run([path] { return QImage(path); });
    QImage bitmap = co_await decoding;
    if (bitmap.isNull())
        throw std::runtime_error("the picture could not be read");
    co_return bitmap;
}

QCoro::Task<QImage> SurfaceLoader::LoadFromUri(QUrl uri)
{
    co_return co_await LoadFromUri(std::move(uri), QSize());
}

QCoro::Task<QImage> SurfaceLoader::LoadFromUri(QUrl uri, QSize sizeTarget)
{
    const QImage bitmap = co_await LoadBitmap(std::move(uri));
    // QSize() is -1 by -1 and counts as empty, as does any size with a zero side; the picture's
    // own size is used then.
    const QSize size = sizeTarget.isEmpty() ? bitmap.size() : sizeTarget;
    QImage surface = EmptySurface(size);
    QPainter painter(&surface);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Stretched over the whole target, whatever its aspect.
    painter.drawImage(QRect(QPoint(0, 0), size), bitmap, QRect(QPoint(0, 0), bitmap.size()));
    painter.end();
    co_return surface;
}

QCoro::Task<QImage> SurfaceLoader::LoadFromUri(QUrl uri, QSize sizeTarget, LoadTimeEffectHandler loadEffectHandler)
{
    if (!loadEffectHandler)
        co_return co_await LoadFromUri(std::move(uri), sizeTarget);
    const QImage bitmap = co_await LoadBitmap(std::move(uri));
    // The handler gets the target size as given, even an empty one, and its image is returned
    // unchanged.
    co_return loadEffectHandler(bitmap, sizeTarget);
}

QImage SurfaceLoader::LoadText(const QString &text, QSize sizeTarget, const QFont &textFormat, const QColor &textColor, const QColor &bgColor)
{
    RequireInitialized();
    QImage surface = EmptySurface(sizeTarget);
    surface.fill(bgColor);
    QPainter painter(&surface);
    painter.setFont(textFormat);
    painter.setPen(textColor);
    painter.drawText(QRect(QPoint(0, 0), sizeTarget), Qt::TextWordWrap, text);
    painter.end();
    return surface;
}

} // namespace customcontrols
