/*
 * Finds out which process stands behind a bus name and whether it runs an accepted program as the
 * current user. IdentifyBusPeer takes owner, user and process id from the bus daemon and the
 * executable from /proc; WhyNotOurs then holds that peer against a program list such as the one
 * OwnPrograms builds. Paths on both sides pass through Canonical, so plain string equality is
 * enough to compare them.
 */
#include "platform/BusPeers.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QFileInfo>
#include <unistd.h>

namespace platform {
namespace {
// Links are resolved to the real file; a path that does not resolve gives an empty string, which
// the callers test for.
QString Canonical(const QString &path)
{
    return QFileInfo(path).canonicalFilePath();
}
} // namespace

std::optional<BusPeer> IdentifyBusPeer(const QDBusConnection &bus, const QString &name)
{
    QDBusConnectionInterface *daemon = bus.interface();
    if (!daemon)
        return std::nullopt;
    BusPeer peer;
    if (name.startsWith(u':')) {
        peer.UniqueName = name;
    } else {
        const QDBusReply<QString> owner = daemon->serviceOwner(name);
        if (!owner.isValid() || owner.value().isEmpty())
            return std::nullopt;
        peer.UniqueName = owner.value();
    }
    // Asked by the unique name: a well-known name can change hands between two calls.
    const QDBusReply<uint> uid = daemon->serviceUid(peer.UniqueName);
    const QDBusReply<uint> pid = daemon->servicePid(peer.UniqueName);
    if (!uid.isValid() || !pid.isValid())
        return std::nullopt;
    peer.Uid = uid.value();
    peer.Pid = pid.value();
    // An executable that cannot be resolved does not fail the lookup: the peer is returned with an
    // empty path, and WhyNotOurs turns it down.
    peer.Executable = Canonical(QStringLiteral("/proc/%1/exe").arg(peer.Pid));
    return peer;
}

QString OwnExecutable()
{
    const QString self = Canonical(QStringLiteral("/proc/self/exe"));
    return self.isEmpty() ? Canonical(QCoreApplication::applicationFilePath()) : self;
}

QStringList OwnPrograms()
{
    QStringList programs{OwnExecutable()};
    const QString dir = QFileInfo(programs.first()).absolutePath();
    for (const QString &name : {QStringLiteral("brindlecap"), QStringLiteral("brindlecap-background")}) {
        const QString path = Canonical(dir + u'/' + name);
        // A program not installed beside this one resolves to nothing and is left out; the running
        // one is already in the list and is not added twice.
        if (!path.isEmpty() && !programs.contains(path))
            programs << path;
    }
    return programs;
}

QString WhyNotOurs(const std::optional<BusPeer> &peer, const QStringList &programs)
{
    if (!peer)
        return QStringLiteral("no one answers on the bus");
    if (peer->Uid != uint(::getuid()))
        return QStringLiteral("%1 runs as user %2").arg(peer->UniqueName).arg(peer->Uid);
    // Tested before the list, because OwnExecutable can itself return an empty string and an empty
    // path would then match it.
    if (peer->Executable.isEmpty())
        return QStringLiteral("%1 (process %2) shows no program").arg(peer->UniqueName).arg(peer->Pid);
    if (!programs.contains(peer->Executable))
        return QStringLiteral("%1 is %2 (process %3), not one of ours").arg(peer->UniqueName, peer->Executable).arg(peer->Pid);
    return {};
}

} // namespace platform
