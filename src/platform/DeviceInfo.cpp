/*
 * Reads and writes the clipboard and reports the primary screen's size, where a size set for tests
 * wins over the real one for the whole process.
 */
#include "platform/DeviceInfo.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QScreen>

namespace platform {
namespace {
std::optional<QSize> g_screenOverride;
}

QCoro::Task<std::optional<QString>> ClipboardTextAsync()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasText())
        co_return std::nullopt;
    co_return data->text();
}

void SetClipboardText(const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
}

QSize RawScreenSize()
{
    if (g_screenOverride)
        return *g_screenOverride;
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    // Rounded to whole pixels: 1536 x 864 at a ratio of 1.25 gives 1920 x 1080.
    return (QSizeF(screen->size()) * screen->devicePixelRatio()).toSize();
}

void SetRawScreenSizeForTests(std::optional<QSize> size)
{
    g_screenOverride = size;
}

} // namespace platform
