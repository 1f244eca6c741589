/*
 * Answers the app chooser's and device-link service's D-Bus calls by recording the arguments and
 * then running a callback if one is set. FakeDeviceService puts the daemon, each device and its
 * share object on one connection, and `registered` tells whether all of it worked.
 */
#include "FakeDevicePeers.h"

namespace {
const QString kDeviceService = QStringLiteral("org.kde.kdeconnect");
const QString kDaemonPath = QStringLiteral("/modules/kdeconnect");
constexpr auto kEverything =
    QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals | QDBusConnection::ExportAllProperties;
} // namespace

QDBusObjectPath FakeOpenUri::OpenURI(const QString &, const QString &uri, const QVariantMap &options)
{
    const bool ask = options.value(QStringLiteral("ask")).toBool();
    uris << uri;
    asks << ask;
    if (onOpened)
        onOpened(uri, ask);
    return QDBusObjectPath(QStringLiteral("/org/freedesktop/portal/desktop/request/1_1/t"));
}

void FakeShare::shareUrl(const QString &url)
{
    if (fail) {
        sendErrorReply(QDBusError::Failed, QStringLiteral("not reachable"));
        return;
    }
    shared << url;
    if (onShared)
        onShared(url);
}

QStringList FakeDaemon::devices(bool onlyReachable, bool onlyPaired)
{
    // The filters are only recorded; the answer is the full list whatever they say.
    asked.append({onlyReachable, onlyPaired});
    return listed;
}

FakeDeviceService::FakeDeviceService(const QString &connectionName, const Devices &devices)
    : bus(connectionName.isEmpty() ? QDBusConnection::sessionBus()
                                   : QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName)),
      m_connectionName(connectionName)
{
    registered = bus.registerObject(kDaemonPath, &daemon, kEverything);
    for (const auto &[id, name] : devices) {
        auto &device = m_devices[id];
        device = {std::make_unique<FakeDevice>(name), std::make_unique<FakeShare>()};
        const QString path = kDaemonPath + QStringLiteral("/devices/") + id;
        registered = registered && bus.registerObject(path, device.first.get(), kEverything)
            && bus.registerObject(path + QStringLiteral("/share"), device.second.get(), kEverything);
        daemon.listed << id;
    }
    // The name is claimed last, so whoever sees it appear finds the objects already there.
    registered = registered && bus.registerService(kDeviceService);
}

FakeDeviceService::~FakeDeviceService()
{
    bus.unregisterService(kDeviceService);
    // Removes the device and share paths below too, before the members they point to are
    // destroyed. Only a private connection is then closed, since the shared session bus may have
    // other users in the process.
    bus.unregisterObject(kDaemonPath, QDBusConnection::UnregisterTree);
    if (!m_connectionName.isEmpty())
        QDBusConnection::disconnectFromBus(m_connectionName);
}
