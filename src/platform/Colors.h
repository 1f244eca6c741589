#pragma once
#include "platform/Singleton.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace platform {

// A colour name as the settings store it: one of the platform's named colours ("DarkGoldenrod",
// "Transparent", any letter case) or a hexadecimal text "#RGB", "#RRGGBB" or "#AARRGGBB".
std::optional<QColor> ColorFromName(const QString &text);

// The application-wide resources the markup reads; "SystemAccentColor" can be overridden.
class AppResources : public QObject, public Singleton<AppResources>
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QColor SystemAccentColor READ SystemAccentColor WRITE SetSystemAccentColor NOTIFY SystemAccentColorChanged)
    // The theme of the whole process, set once at start-up: 1 light, 2 dark.
    Q_PROPERTY(int RequestedTheme READ RequestedTheme WRITE SetRequestedTheme NOTIFY RequestedThemeChanged)
public:
    int RequestedTheme() const { return m_theme; }
    void SetRequestedTheme(int theme);
    // The desktop's own accent until the user's choice replaces it.
    QColor SystemAccentColor() const;
    void SetSystemAccentColor(const QColor &color);
    bool IsAccentOverridden() const { return m_accent.has_value(); }

signals:
    void SystemAccentColorChanged();
    void RequestedThemeChanged();

private:
    friend class Singleton<AppResources>;
    AppResources() = default;
    int m_theme = 2;
    std::optional<QColor> m_accent;
};

} // namespace platform
