#pragma once
#include <QObject>
#include <QStringList>

namespace platform {

// One-time notices from the platform layer (a corrupt settings file put aside, no keyring).
// The app shows them in a dialog; the background program prints them.
class Notices : public QObject
{
    Q_OBJECT
public:
    static Notices &Instance();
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
