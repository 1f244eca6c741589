/*
 * Keeps the text scale in step with the desktop's application font. The constructor hooks the
 * application's font change event and the primary screen's DPI signal; both lead to Update, which
 * divides the font's pixel size by the design size and signals only a change of 0.001 or more.
 */
#include "platform/TextSize.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>

namespace platform {

TextSize::TextSize()
{
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        app->installEventFilter(this);
        if (QScreen *screen = QGuiApplication::primaryScreen())
            connect(screen, &QScreen::logicalDotsPerInchChanged, this, &TextSize::Update);
    }
    Update();
}

double TextSize::Pixels(const QFont &font)
{
    if (font.pixelSize() > 0)
        return font.pixelSize();
    const QScreen *screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    // A point is 1/72 inch, so 9 pt at 96 dpi is 9 * 96 / 72 = 12 pixels, a scale of 1.
    return font.pointSizeF() * dpi / 72.0;
}

int TextSize::Scaled(double pixels)
{
    return std::max(1, int(std::lround(pixels * Instance().Scale())));
}

bool TextSize::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ApplicationFontChange && watched == QCoreApplication::instance())
        Update();
    return QObject::eventFilter(watched, event);
}

void TextSize::Update()
{
    // Kept within what the layouts can hold: a broken font setting must not make text vanish.
    const double scale = std::clamp(Pixels(QGuiApplication::font()) / kDesignPixels, 0.75, 3.0);
    if (std::abs(scale - m_scale) < 0.001)
        return;
    m_scale = scale;
    emit ScaleChanged();
}

} // namespace platform
