#pragma once
// The colours the views draw text and icons in beyond the style's own foreground and background,
// per theme, and the arithmetic that keeps them readable (WCAG 2 contrast): text 4.5:1, icons and
// borders 3:1 against what they are drawn on.
#include "platform/Singleton.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace customcontrols {

class ThemeRoles : public QObject, public platform::Singleton<ThemeRoles>
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    enum class Kind { Text, Icon };
    struct Role
    {
        const char *name;
        QColor light;
        QColor dark;
        Kind kind;
    };
    static constexpr double kTextContrast = 4.5;
    static constexpr double kIconContrast = 3.0;

    static const QList<Role> &Roles();
    static double Luminance(const QColor &color);
    static double Contrast(const QColor &a, const QColor &b);
    // What a colour drawn at an opacity looks like over an opaque background.
    static QColor Over(const QColor &color, double opacity, const QColor &background);

    // A role's colour in a theme (the style's theme number: 0 light, 1 dark); invalid if unknown.
    Q_INVOKABLE QColor role(const QString &name, int theme) const;
    // White or black, whichever reads better on the background (one always reaches 4.5:1).
    Q_INVOKABLE QColor onColor(const QColor &background) const;
    // The colour itself when it reads as text on the background, else the nearest lighter or darker
    // shade of it that does (for the user's accent, which may be any colour).
    Q_INVOKABLE QColor readable(const QColor &color, const QColor &background) const;
    Q_INVOKABLE QColor readableIcon(const QColor &color, const QColor &background) const;

    static QColor Readable(const QColor &color, const QColor &background, double ratio);

private:
    friend class platform::Singleton<ThemeRoles>;
    ThemeRoles() = default;
};

} // namespace customcontrols
