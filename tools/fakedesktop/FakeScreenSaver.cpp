/*
 * Hands out numbered cookies for inhibit requests, drops them on release, and both logs and
 * signals each call as one line of text.
 */
#include "FakeScreenSaver.h"

bool FakeScreenSaver::Register(QDBusConnection bus)
{
    // Safe to repeat until the name is free: the objects stay registered between tries.
    const auto exported = QDBusConnection::ExportScriptableSlots;
    for (const QString path : {QStringLiteral("/org/freedesktop/ScreenSaver"), QStringLiteral("/ScreenSaver")}) {
        if (bus.objectRegisteredAt(path) != this && !bus.registerObject(path, this, exported))
            return false;
    }
    return bus.registerService(QStringLiteral("org.freedesktop.ScreenSaver"));
}

uint FakeScreenSaver::Inhibit(const QString &application, const QString &reason)
{
    // Counting starts at 1, so the first caller gets cookie 1.
    const uint cookie = ++m_next;
    m_active.insert(cookie, application);
    const QString call = QStringLiteral("Inhibit %1 %2 -> %3").arg(application, reason).arg(cookie);
    m_calls << call;
    emit Called(call);
    return cookie;
}

void FakeScreenSaver::UnInhibit(uint cookie)
{
    // An error reply needs a D-Bus call to answer, so a direct C++ call with an unknown cookie is
    // only logged.
    if (!m_active.remove(cookie) && calledFromDBus())
        sendErrorReply(QDBusError::InvalidArgs, QStringLiteral("no such inhibit"));
    const QString call = QStringLiteral("UnInhibit %1").arg(cookie);
    m_calls << call;
    emit Called(call);
}
