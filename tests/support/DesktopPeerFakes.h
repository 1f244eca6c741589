/*
 * Answers D-Bus calls with canned replies and records their arguments in public lists for a test
 * to read. FakeDeviceService puts the daemon, device and share objects on one named connection and
 * claims the service name, while a FakePortal has to be registered by its user. Calls reach these
 * objects through the event loop of the thread they live in, so a test must keep that loop running
 * while it waits.
 */
#pragma once
// Stand-ins for the desktop portal's app chooser and the device-link service, served on a
// private connection to the test's session bus.
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

namespace testsupport {
// Qt keeps connections by name: a second call with the same name gives the same connection, not a
// new one.
inline QDBusConnection PeerBus(const QString &name)
{
    return QDBusConnection::connectToBus(QDBusConnection::SessionBus, name);
}

class FakePortal : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.OpenURI")
public:
    QStringList uris;
    QList<bool> asks;
public slots:
    // Each call adds one entry to both lists, so uris[i] belongs to asks[i]; a missing "ask"
    // option is recorded as false.
    QDBusObjectPath OpenURI(const QString &, const QString &uri, const QVariantMap &options)
    {
        uris << uri;
        asks << options.value(QStringLiteral("ask")).toBool();
        return QDBusObjectPath(QStringLiteral("/org/freedesktop/portal/desktop/request/1_1/t"));
    }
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

class FakeShare : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.kdeconnect.device.share")
public:
    QStringList shared;
    bool fail = false;
public slots:
    void shareUrl(const QString &url, const QDBusMessage &message)
    {
        // A refused call leaves no trace in `shared`. The connection name must match
        // FakeDeviceService's, so that the error goes out on the connection that received the
        // call.
        if (fail) {
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("devices"))
                .send(message.createErrorReply(QDBusError::Failed, QStringLiteral("not reachable")));
            return;
        }
        shared << url;
    }
};

class FakeDaemon : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.kdeconnect.daemon")
public:
    QStringList listed; // what devices(true, true) answers
    QList<std::pair<bool, bool>> asked;
public slots:
    // The flags are recorded but filter nothing: devices(false, false) also returns `listed`
    // unchanged.
    QStringList devices(bool onlyReachable, bool onlyPaired)
    {
        asked.append({onlyReachable, onlyPaired});
        return listed;
    }
signals:
    void deviceAdded(const QString &id);
    void deviceRemoved(const QString &id);
    void deviceVisibilityChanged(const QString &id, bool visible);
};

inline constexpr auto Everything = QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals | QDBusConnection::ExportAllProperties;
// The device-link service with a phone ("phone1") and a tablet ("tab_2"), on a connection of its
// own; `daemon.listed` is what it reports. Gone from the bus with the object.
struct FakeDeviceService
{
    FakeDeviceService() : bus(PeerBus(QStringLiteral("devices")))
    {
        const QString root = QStringLiteral("/modules/kdeconnect");
        // The name is claimed last, so whoever sees the service finds its objects in place. The
        // first failure stops the chain and leaves `registered` false. `listed` still starts
        // empty: a test adds "phone1" or "tab_2", matching the paths here, and emits the daemon's
        // signals itself.
        registered = bus.registerObject(root, &daemon, Everything)
            && bus.registerObject(root + QStringLiteral("/devices/phone1"), &phone, Everything)
            && bus.registerObject(root + QStringLiteral("/devices/phone1/share"), &phoneShare, Everything)
            && bus.registerObject(root + QStringLiteral("/devices/tab_2"), &tablet, Everything)
            && bus.registerObject(root + QStringLiteral("/devices/tab_2/share"), &tabletShare, Everything)
            && bus.registerService(QStringLiteral("org.kde.kdeconnect"));
    }
    ~FakeDeviceService()
    {
        // Released explicitly because `bus` still holds a reference, which keeps the connection
        // open past disconnectFromBus.
        bus.unregisterService(QStringLiteral("org.kde.kdeconnect"));
        QDBusConnection::disconnectFromBus(QStringLiteral("devices"));
    }
    QDBusConnection bus;
    FakeDaemon daemon;
    FakeDevice phone{QStringLiteral("Phone")}, tablet{QStringLiteral("Tablet")};
    FakeShare phoneShare, tabletShare;
    bool registered = false;
};
} // namespace testsupport
