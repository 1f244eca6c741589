#pragma once
#include "platform/Frame.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The platform's element theme values.
namespace ElementTheme {
Q_NAMESPACE
QML_ELEMENT
enum Value { Default = 0, Light = 1, Dark = 2 };
Q_ENUM_NS(Value)
} // namespace ElementTheme

// The root frame. Its requested theme follows one holder shared by every ThemeAwareFrame, so a
// switch through any of them reaches every page shown, now and later.
class ThemeAwareFrame : public platform::Frame
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int AppTheme READ AppTheme WRITE SetAppTheme NOTIFY AppThemeChanged)
    // The theme pages inside are shown in: the holder's theme (Default: follow the application's).
    Q_PROPERTY(int RequestedTheme READ RequestedTheme NOTIFY RequestedThemeChanged)
public:
    class ThemeProxyClass : public QObject
    {
    public:
        int Theme() const { return _theme; }
        // Raises on every set, also when the value is unchanged.
        void SetTheme(int value);
        using Handler = std::function<void(const QString &)>;
        int add_PropertyChanged(Handler handler);
        void remove_PropertyChanged(int token);
        void OnPropertyChanged(const QString &propertyName);

    private:
        int _theme = ElementTheme::Default;
        QHash<int, Handler> m_handlers;
        int m_nextToken = 1;
    };

    explicit ThemeAwareFrame(QQuickItem *parent = nullptr);
    ~ThemeAwareFrame() override;

    int AppTheme() const { return m_appTheme; }
    void SetAppTheme(int theme);
    int RequestedTheme() const { return m_requestedTheme; }

    static ThemeProxyClass &ThemeProxy();

signals:
    void AppThemeChanged();
    void RequestedThemeChanged();

private:
    int m_appTheme = ElementTheme::Default;
    int m_requestedTheme = ElementTheme::Default;
    int m_subscription = 0;
};

class ThemeChanger
{
public:
    // Throws std::logic_error("Only one instance of ThemeChanger can exist.") for a second one.
    explicit ThemeChanger(ThemeAwareFrame *frame);
    ~ThemeChanger();
    static inline ThemeChanger *Instance = nullptr;

    void DarkTheme();
    void LightTheme();
    ThemeAwareFrame *Frame() const { return m_frame; }

private:
    QPointer<ThemeAwareFrame> m_frame;
    QMetaObject::Connection m_themeRequests;
};
