/*
 * Follows the devices that the kdeconnect service reports on the session bus and keeps them as a
 * list of ids and names. The watcher asks for the current devices, fetches each one's name in a
 * further call and then announces it; later arrivals signalled on the bus take the same path. The
 * list owns one watcher at a time and fills itself only from that watcher's signals. An id is
 * checked before it becomes part of an object path.
 */
#include "platform/DeviceLinks.h"

#include <QCoroDBusPendingReply>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QPointer>
#include <QRegularExpression>
#include <QVariantMap>

namespace platform {
namespace {
const QString kDaemonPath = QStringLiteral("/modules/kdeconnect");
const QString kDaemon = QStringLiteral("org.kde.kdeconnect.daemon");

QString DevicePath(const QString &id)
{
    return kDaemonPath + QStringLiteral("/devices/") + id;
}
} // namespace

const QString DeviceWatcher::ServiceName = QStringLiteral("org.kde.kdeconnect");

DeviceWatcher::DeviceWatcher(QObject *parent) : QObject(parent) {}

DeviceWatcher::~DeviceWatcher()
{
    if (!m_started)
        return;
    auto bus = QDBusConnection::sessionBus();
    bus.disconnect(ServiceName, kDaemonPath, kDaemon, QStringLiteral("deviceAdded"), this, SLOT(OnDeviceAdded(QString)));
    bus.disconnect(ServiceName, kDaemonPath, kDaemon, QStringLiteral("deviceRemoved"), this, SLOT(OnDeviceRemoved(QString)));
    bus.disconnect(ServiceName, kDaemonPath, kDaemon, QStringLiteral("deviceVisibilityChanged"), this,
                   SLOT(OnDeviceVisibilityChanged(QString, bool)));
}

bool DeviceWatcher::IsValidId(const QString &id)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_]{1,128}$"));
    return pattern.match(id).hasMatch();
}

QCoro::Task<> DeviceWatcher::Start()
{
    auto bus = QDBusConnection::sessionBus();
    // Signals are subscribed once per watcher; a second Start only asks for the list again.
    if (!m_started) {
        m_started = true;
        // Subscribed before the list is asked for, so a device that comes meanwhile is not missed.
        bus.connect(ServiceName, kDaemonPath, kDaemon, QStringLiteral("deviceAdded"), this, SLOT(OnDeviceAdded(QString)));
        bus.connect(ServiceName, kDaemonPath, kDaemon, QStringLiteral("deviceRemoved"), this, SLOT(OnDeviceRemoved(QString)));
        bus.connect(ServiceName, kDaemonPath, kDaemon, QStringLiteral("deviceVisibilityChanged"), this,
                    SLOT(OnDeviceVisibilityChanged(QString, bool)));
    }
    // The watcher may be destroyed during any wait below, so each resumption checks this pointer
    // before it touches the object.
    QPointer<DeviceWatcher> self(this);
    QDBusMessage call = QDBusMessage::createMethodCall(ServiceName, kDaemonPath, kDaemon, QStringLiteral("devices"));
    call << true << true; // reachable and paired only
    QDBusPendingReply<QStringList> reply = bus.asyncCall(call, 5000);
    co_await reply;
    // An error, or no answer within 5 seconds, ends the listing with nothing announced; the
    // subscriptions stay, so later devices still arrive.
    if (!self || !reply.isValid())
        co_return;
    for (const QString &id : reply.value()) {
        // Each name lookup finishes before the next starts, which keeps the service's order; a
        // device that does not answer holds up the rest for up to 5 seconds.
        auto announce = self->Announce(id);
        co_await std::move(announce);
        if (!self)
            co_return;
    }
}

// The id is taken by value because the coroutine goes on after the caller's string may be gone.
QCoro::Task<> DeviceWatcher::Announce(QString id)
{
    if (!IsValidId(id))
        co_return;
    QPointer<DeviceWatcher> self(this);
    QDBusMessage get = QDBusMessage::createMethodCall(ServiceName, DevicePath(id), QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    get << QStringLiteral("org.kde.kdeconnect.device") << QStringLiteral("name");
    QDBusPendingReply<QDBusVariant> reply = QDBusConnection::sessionBus().asyncCall(get, 5000);
    co_await reply;
    if (!self)
        co_return;
    // A failed lookup or an empty name does not drop the device: it is announced with its id as
    // the name.
    const QString name = reply.isValid() ? reply.value().variant().toString() : QString();
    emit self->DeviceAdded(id, name.isEmpty() ? id : name);
}

void DeviceWatcher::OnDeviceAdded(const QString &id)
{
    Announce(id);
}

void DeviceWatcher::OnDeviceRemoved(const QString &id)
{
    if (IsValidId(id))
        emit DeviceRemoved(id);
}

void DeviceWatcher::OnDeviceVisibilityChanged(const QString &id, bool visible)
{
    if (visible)
        Announce(id);
    else
        OnDeviceRemoved(id);
}

QCoro::Task<bool> DeviceWatcher::ShareUrlAsync(QString deviceId, QString url)
{
    if (!IsValidId(deviceId))
        co_return false;
    QDBusMessage call = QDBusMessage::createMethodCall(ServiceName, DevicePath(deviceId) + QStringLiteral("/share"),
                                                       QStringLiteral("org.kde.kdeconnect.device.share"), QStringLiteral("shareUrl"));
    call << url;
    QDBusPendingReply<> reply = QDBusConnection::sessionBus().asyncCall(call, 10000);
    co_await reply;
    // True means the service answered the call without an error within 10 seconds.
    co_return reply.isValid();
}

DeviceList::DeviceList(QObject *parent) : QObject(parent) {}

DeviceList::~DeviceList() = default;

QCoro::Task<> DeviceList::Rebuild()
{
    // Not a coroutine itself: the list is already empty when this returns, and the task handed
    // back is Start's own.
    m_devices.clear();
    emit Changed();
    // The earlier watcher goes with its subscriptions, so a device is not listed twice.
    m_watcher = std::make_unique<DeviceWatcher>();
    // Connected before Start runs, so no announcement is lost. Lookups still waiting in the
    // replaced watcher find it gone and announce nothing.
    connect(m_watcher.get(), &DeviceWatcher::DeviceAdded, this, &DeviceList::Added);
    connect(m_watcher.get(), &DeviceWatcher::DeviceRemoved, this, &DeviceList::Removed);
    return m_watcher->Start();
}

QVariantList DeviceList::Entries() const
{
    QVariantList list;
    for (const auto &device : m_devices)
        list.append(QVariantMap{{QStringLiteral("id"), device.id}, {QStringLiteral("name"), device.name}});
    return list;
}

void DeviceList::Added(const QString &id, const QString &name)
{
    // The same device can be announced twice, for example by a bus signal and by the listing it
    // came during. The second time updates the name in place, so the entry keeps its position.
    for (auto &device : m_devices)
        if (device.id == id) {
            device.name = name;
            emit Changed();
            return;
        }
    m_devices.append(Device{id, name});
    emit Changed();
}

void DeviceList::Removed(const QString &id)
{
    // removeIf returns the number of entries removed, so an unknown id emits nothing.
    if (m_devices.removeIf([&](const Device &device) { return device.id == id; }))
        emit Changed();
}

} // namespace platform
