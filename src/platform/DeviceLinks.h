#pragma once
// The user's other devices, through the desktop's device-link service on the session bus: its
// paired, reachable devices, and sending an address to one of them.
#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <memory>

namespace platform {

class DeviceWatcher : public QObject
{
    Q_OBJECT
public:
    explicit DeviceWatcher(QObject *parent = nullptr);
    ~DeviceWatcher() override;

    // Lists the devices there are now (each through DeviceAdded), then follows the service's
    // changes. Without the service nothing is found and nothing fails.
    QCoro::Task<> Start();

    // Device ids become object paths: only letters, digits and "_" pass.
    static bool IsValidId(const QString &id);
    // False when the id is refused or the device did not take the address.
    static QCoro::Task<bool> ShareUrlAsync(QString deviceId, QString url);

    static const QString ServiceName;

signals:
    void DeviceAdded(const QString &id, const QString &displayName);
    void DeviceRemoved(const QString &id);

private slots:
    void OnDeviceAdded(const QString &id);
    void OnDeviceRemoved(const QString &id);
    void OnDeviceVisibilityChanged(const QString &id, bool visible);

private:
    QCoro::Task<> Announce(QString id);
    bool m_started = false;
};

// The devices a menu offers, in the order they were reported: listed afresh by Rebuild (the
// service may have come or gone since), then kept up to date while the list lives.
class DeviceList : public QObject
{
    Q_OBJECT
public:
    explicit DeviceList(QObject *parent = nullptr);
    ~DeviceList() override;

    // Empties the list, then lists the devices there are now; done once they are listed.
    QCoro::Task<> Rebuild();
    // Each as {id, name}.
    QVariantList Entries() const;

signals:
    void Changed();

private:
    void Added(const QString &id, const QString &name);
    void Removed(const QString &id);

    struct Device
    {
        QString id, name;
    };
    QList<Device> m_devices;
    std::unique_ptr<DeviceWatcher> m_watcher;
};

} // namespace platform
