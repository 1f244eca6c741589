#pragma once
// Stand-ins for the desktop portal's app chooser and the device-link service: what the program
// serves for the demo, and what tests serve on a private connection to their session bus.
#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusObjectPath>
#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <map>
#include <memory>

// The portal's OpenURI interface, added to whatever object serves the portal's path (register
// that object with ExportAdaptors).
class FakeOpenUri : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.OpenURI")
public:
    explicit FakeOpenUri(QObject *portal) : QDBusAbstractAdaptor(portal) {}
    QStringList uris;
    QList<bool> asks;
    std::function<void(const QString &uri, bool ask)> onOpened;
public slots:
    QDBusObjectPath OpenURI(const QString &parent, const QString &uri, const QVariantMap &options);
};

class FakeDevice : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.kdeconnect.device")
    Q_PROPERTY(QString name READ name)
public:
    explicit FakeDevice(QString name) : m_name(std::move(name)) {}
    QString name() const { return m_name; }

private:
    QString m_name;
};

class FakeShare : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.kdeconnect.device.share")
public:
    QStringList shared;
    bool fail = false;
    std::function<void(const QString &url)> onShared;
public slots:
    void shareUrl(const QString &url);
};

class FakeDaemon : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.kdeconnect.daemon")
public:
    QStringList listed; // what devices(true, true) answers
    QList<std::pair<bool, bool>> asked;
public slots:
    QStringList devices(bool onlyReachable, bool onlyPaired);
signals:
    void deviceAdded(const QString &id);
    void deviceRemoved(const QString &id);
    void deviceVisibilityChanged(const QString &id, bool visible);
};

// The device-link service with its devices (id and name), all listed. On the session bus, or on
// a connection of its own when `connectionName` is given; gone from the bus with the object.
class FakeDeviceService
{
public:
    using Devices = QList<std::pair<QString, QString>>;
    explicit FakeDeviceService(const QString &connectionName = {},
                               const Devices &devices = {{QStringLiteral("phone1"), QStringLiteral("Phone")},
                                                         {QStringLiteral("tab_2"), QStringLiteral("Tablet")}});
    ~FakeDeviceService();
    FakeShare &Share(const QString &id) { return *m_devices.at(id).second; }

    QDBusConnection bus;
    FakeDaemon daemon;
    bool registered = false;

private:
    QString m_connectionName;
    std::map<QString, std::pair<std::unique_ptr<FakeDevice>, std::unique_ptr<FakeShare>>> m_devices;
};
