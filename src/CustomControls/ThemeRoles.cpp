/*
 * Holds the table of named colours for the light and dark themes and computes contrast, so that a
 * colour can be checked or adjusted against its background. Luminance feeds Contrast, and Contrast
 * decides both onColor and Readable. Over does the blending, first to flatten a translucent colour
 * and then to mix in white or black. The two invokable readable functions differ only in the ratio
 * they pass.
 */
#include "CustomControls/ThemeRoles.h"

#include <cmath>

namespace customcontrols {

const QList<ThemeRoles::Role> &ThemeRoles::Roles()
{
    // Light values sit on the light background (#FAFAFA), dark ones on the dark (#303030).
    static const QList<Role> roles = {
        // Neutral icons and small words: the style's own secondary grey is just under 4.5:1 in light.
        {"secondary", QColor(0x63, 0x63, 0x63), QColor(0xB8, 0xB8, 0xB8), Kind::Text},
        {"upvote", QColor(0xC4, 0x3B, 0x00), QColor(0xFF, 0x8B, 0x5C), Kind::Text},
        {"downvote", QColor(0x3F, 0x51, 0xD8), QColor(0x9C, 0xAE, 0xFF), Kind::Text},
        {"warning", QColor(0xC6, 0x28, 0x28), QColor(0xFF, 0x8A, 0x80), Kind::Text},
        {"pinned", QColor(0x2E, 0x7D, 0x32), QColor(0x81, 0xC7, 0x84), Kind::Text},
        {"gilded", QColor(0x8A, 0x65, 0x00), QColor(0xFF, 0xD5, 0x4F), Kind::Text},
        {"saved", QColor(0x8A, 0x65, 0x00), QColor(0xFF, 0xD5, 0x4F), Kind::Icon},
        {"depthGuide", QColor(0x8C, 0x8C, 0x8C), QColor(0x80, 0x80, 0x80), Kind::Icon},
        {"divider", QColor(0x8C, 0x8C, 0x8C), QColor(0x80, 0x80, 0x80), Kind::Icon},
        // The keyboard focus ring's line, around whatever has the focus.
        {"focusRing", QColor(0x21, 0x21, 0x21), QColor(0xFF, 0xFF, 0xFF), Kind::Icon},
    };
    return roles;
}

double ThemeRoles::Luminance(const QColor &color)
{
    // Undoes the sRGB gamma, since luminance is a weighted sum of linear light; black gives 0 and
    // white gives 1.
    const auto channel = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    const QColor rgb = color.toRgb();
    return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) + 0.0722 * channel(rgb.blueF());
}

double ThemeRoles::Contrast(const QColor &a, const QColor &b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    // The lighter colour goes on top, so the order of the arguments does not matter. White against
    // black gives 1.05 / 0.05 = 21, the largest ratio.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ThemeRoles::Over(const QColor &color, double opacity, const QColor &background)
{
    const QColor c = color.toRgb();
    const QColor bg = background.toRgb();
    // The colour's own alpha and the opacity multiply. The result is opaque: black at 0.5 over
    // white gives mid grey.
    const double a = c.alphaF() * opacity;
    return QColor::fromRgbF(float(c.redF() * a + bg.redF() * (1 - a)), float(c.greenF() * a + bg.greenF() * (1 - a)),
                            float(c.blueF() * a + bg.blueF() * (1 - a)));
}

QColor ThemeRoles::role(const QString &name, int theme) const
{
    for (const Role &r : Roles())
        if (name == QLatin1String(r.name))
            return theme == 1 ? r.dark : r.light;
    return {};
}

QColor ThemeRoles::onColor(const QColor &background) const
{
    static const QColor white(Qt::white);
    static const QColor black(Qt::black);
    return Contrast(white, background) >= Contrast(black, background) ? white : black;
}

QColor ThemeRoles::Readable(const QColor &color, const QColor &background, double ratio)
{
    const QColor base = Over(color, 1.0, background);
    if (Contrast(base, background) >= ratio)
        return base;
    // Towards white on dark backgrounds, towards black on light ones, keeping the hue.
    const bool lighten = Luminance(background) < 0.18;
    const QColor end = lighten ? QColor(Qt::white) : QColor(Qt::black);
    // Each step mixes from the base again, 5% further, and step 20 is the end colour itself. At
    // the 4.5 and 3 ratios the loop always returns, because the end reaches at least 1.05 / 0.23,
    // about 4.57; only a higher ratio can fall through.
    for (int step = 1; step <= 20; ++step) {
        const QColor shade = Over(end, step / 20.0, base);
        if (Contrast(shade, background) >= ratio)
            return shade;
    }
    return end;
}

QColor ThemeRoles::readable(const QColor &color, const QColor &background) const
{
    return Readable(color, background, kTextContrast);
}

QColor ThemeRoles::readableIcon(const QColor &color, const QColor &background) const
{
    return Readable(color, background, kIconContrast);
}

} // namespace customcontrols
