#pragma once
#include <QObject>

namespace platform {

// Keeps the screen on while at least one share is active: the first RequestActive asks the
// desktop's screen saver to hold off (org.freedesktop.ScreenSaver Inhibit), the last
// RequestRelease lets it go again (UnInhibit). Calls are asynchronous; a release that comes before
// the desktop answered the inhibit undoes it as soon as the answer arrives. UI thread only.
class DisplayRequest : public QObject
{
    Q_OBJECT
public:
    static DisplayRequest &Instance();

    void RequestActive();
    // Ignored when no share is active.
    void RequestRelease();
    int ActiveCount() const { return m_active; }

signals:
    // The desktop answered an inhibit or took its release (for tests).
    void StateChanged();

private:
    void Sync();

    int m_active = 0;
    bool m_pending = false;
    quint32 m_cookie = 0;
    bool m_held = false;
};

} // namespace platform
