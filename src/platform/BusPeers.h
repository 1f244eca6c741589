#pragma once
#include <QDBusConnection>
#include <QString>
#include <QStringList>
#include <optional>

namespace platform {

// Who is behind a name on the session bus. Any process of the user can call our names and can
// take a well-known name first, so what acts for the user asks the bus who it is talking to.
struct BusPeer {
    QString UniqueName; // ":1.42"
    uint Uid = 0;
    uint Pid = 0;
    QString Executable; // canonical path; empty when it cannot be read
};

// The peer that owns `name` (well-known or unique) now; none when no one does.
std::optional<BusPeer> IdentifyBusPeer(const QDBusConnection &bus, const QString &name);

// This process's executable, canonical.
QString OwnExecutable();
// Our programs: this executable, and the app and the background program installed beside it.
QStringList OwnPrograms();

// Empty when the peer runs one of `programs` as this user; else why not, for the log.
QString WhyNotOurs(const std::optional<BusPeer> &peer, const QStringList &programs);

} // namespace platform
