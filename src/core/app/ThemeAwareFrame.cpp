/*
 * Carries a theme switch from the session to the frames. ThemeChanger hears the request and sets
 * its frame's app theme; the frame passes the value to one shared holder, which calls back every
 * subscribed frame. Handlers capture a bare frame pointer, so a frame has to unsubscribe before it
 * is gone.
 */
#include "core/app/ThemeAwareFrame.h"

#include "core/session/SessionEvents.h"

#include <stdexcept>

void ThemeAwareFrame::ThemeProxyClass::SetTheme(int value)
{
    _theme = value;
    OnPropertyChanged(QStringLiteral("Theme"));
}

int ThemeAwareFrame::ThemeProxyClass::add_PropertyChanged(Handler handler)
{
    const int token = m_nextToken++;
    m_handlers.insert(token, std::move(handler));
    return token;
}

void ThemeAwareFrame::ThemeProxyClass::remove_PropertyChanged(int token)
{
    m_handlers.remove(token);
}

void ThemeAwareFrame::ThemeProxyClass::OnPropertyChanged(const QString &propertyName)
{
    const auto snapshot = m_handlers; // a handler may unsubscribe while we raise
    // The hash gives no fixed calling order, and a handler added during the round is first called
    // in the next one.
    for (const auto &handler : snapshot)
        handler(propertyName);
}

ThemeAwareFrame::ThemeProxyClass &ThemeAwareFrame::ThemeProxy()
{
    static ThemeProxyClass proxy;
    return proxy;
}

ThemeAwareFrame::ThemeAwareFrame(QQuickItem *parent) : platform::Frame(parent)
{
    // One-way binding of the requested theme to the shared holder.
    m_requestedTheme = ThemeProxy().Theme();
    m_subscription = ThemeProxy().add_PropertyChanged([this](const QString &name) {
        if (name != QLatin1String("Theme"))
            return;
        const int theme = ThemeProxy().Theme();
        if (theme != m_requestedTheme) {
            m_requestedTheme = theme;
            emit RequestedThemeChanged();
        }
    });
}

ThemeAwareFrame::~ThemeAwareFrame()
{
    ThemeProxy().remove_PropertyChanged(m_subscription);
}

void ThemeAwareFrame::SetAppTheme(int theme)
{
    if (theme == m_appTheme)
        return;
    m_appTheme = theme;
    // Emitted before the holder changes, so a listener still reads the old RequestedTheme. Going
    // from Default to Dark, AppTheme is already 2 here while RequestedTheme stays 0 until SetTheme
    // returns.
    emit AppThemeChanged();
    ThemeProxy().SetTheme(theme);
}

ThemeChanger::ThemeChanger(ThemeAwareFrame *frame)
{
    if (Instance)
        throw std::logic_error("Only one instance of ThemeChanger can exist.");
    m_frame = frame;
    Instance = this;
    // The settings switch the theme through the session, not through this object.
    m_themeRequests = QObject::connect(&SessionEvents::Instance(), &SessionEvents::ThemeRequested, [this](bool dark) {
        if (dark)
            DarkTheme();
        else
            LightTheme();
    });
}

ThemeChanger::~ThemeChanger()
{
    // ThemeChanger is no QObject, so Qt would not drop this connection by itself and the lambda
    // would run on a destroyed object.
    QObject::disconnect(m_themeRequests);
    if (Instance == this)
        Instance = nullptr;
}

void ThemeChanger::DarkTheme()
{
    // Does nothing once the frame is destroyed, as the QPointer is then null.
    if (m_frame)
        m_frame->SetAppTheme(ElementTheme::Dark);
}

void ThemeChanger::LightTheme()
{
    if (m_frame)
        m_frame->SetAppTheme(ElementTheme::Light);
}
