#pragma once
#include "platform/Singleton.h"

#include <QObject>
#include <QStringList>

namespace platform {

// One-time notices from the platform layer (a corrupt settings file put aside, no keyring).
// The app shows them in a dialog; the background program prints them.
class Notices : public QObject, public Singleton<Notices>
{
    Q_OBJECT
public:
    // Each distinct text is posted once per process.
    void Post(const QString &text);
    QStringList TakePending();

signals:
    void Posted(const QString &text);

private:
    QStringList m_pending;
    QStringList m_seen;
};

} // namespace platform
