#pragma once
// A stand-in for the desktop's screen saver (org.freedesktop.ScreenSaver): keeps the inhibit
// cookies it handed out and every call it took.
#include <QDBusConnection>
#include <QDBusContext>
#include <QMap>
#include <QObject>
#include <QStringList>

class FakeScreenSaver : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    // Owns the name on `bus` and serves both paths desktops use; false when it cannot.
    bool Register(QDBusConnection bus);
    int ActiveInhibits() const { return int(m_active.size()); }
    // "Inhibit app reason -> cookie", "UnInhibit cookie", in order.
    QStringList Calls() const { return m_calls; }
    void ClearCalls() { m_calls.clear(); }

public slots:
    Q_SCRIPTABLE uint Inhibit(const QString &application, const QString &reason);
    Q_SCRIPTABLE void UnInhibit(uint cookie);

signals:
    void Called(const QString &call);

private:
    QMap<uint, QString> m_active;
    QStringList m_calls;
    uint m_next = 0;
};
