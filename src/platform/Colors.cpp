/*
 * Turns stored colour texts into colours and keeps the process-wide theme and accent, emitting a
 * change signal when either is set.
 */
#include "platform/Colors.h"

#include <QGuiApplication>
#include <QJSEngine>
#include <QPalette>
#include <QRegularExpression>

namespace platform {

std::optional<QColor> ColorFromName(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.startsWith(QLatin1Char('#'))) {
        // Checked before Qt parses the text, since QColor also takes other digit counts.
        // "#80FF0000" passes and becomes red with alpha 0x80.
        static const QRegularExpression hex(QStringLiteral("^#([0-9A-Fa-f]{3}|[0-9A-Fa-f]{6}|[0-9A-Fa-f]{8})$"));
        if (!hex.match(trimmed).hasMatch())
            return std::nullopt;
        const QColor color = QColor::fromString(trimmed); // eight digits read as alpha first
        return color.isValid() ? std::optional<QColor>(color) : std::nullopt;
    }
    // Named colours: the SVG keyword set, which is the platform's set of named colours.
    static const QRegularExpression letters(QStringLiteral("^[A-Za-z]+$"));
    if (!letters.match(trimmed).hasMatch())
        return std::nullopt;
    // Must come before the Qt lookup, which knows this name too but gives black with alpha 0.
    if (trimmed.compare(QLatin1String("transparent"), Qt::CaseInsensitive) == 0)
        return QColor(0xFF, 0xFF, 0xFF, 0); // the platform's Transparent is white with alpha 0
    const QString lower = trimmed.toLower();
    if (!QColor::isValidColorName(lower))
        return std::nullopt;
    return QColor::fromString(lower);
}

void AppResources::SetRequestedTheme(int theme)
{
    // Setting the current theme again emits nothing, so bindings are not re-evaluated for it.
    if (theme == m_theme)
        return;
    m_theme = theme;
    emit RequestedThemeChanged();
}

QColor AppResources::SystemAccentColor() const
{
    // The override wins, then the desktop palette's highlight; the fixed blue serves only while no
    // QGuiApplication exists.
    if (m_accent)
        return *m_accent;
    if (qGuiApp)
        return QGuiApplication::palette().color(QPalette::Highlight);
    return QColor(0x00, 0x78, 0xD7);
}

void AppResources::SetSystemAccentColor(const QColor &color)
{
    m_accent = color;
    emit SystemAccentColorChanged();
}

} // namespace platform
