/*
 * Finds out whether a sound server is reachable by connecting to its local socket and closing
 * again at once. A server named in the environment decides alone; otherwise the usual socket paths
 * are tried in turn until one accepts.
 */
#include "platform/SoundServer.h"
#include "platform/LogFilters.h"

#include <QLoggingCategory>
#include <QtGlobal>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <cstring>
#include <utility>

Q_LOGGING_CATEGORY(lcSound, "brindlecap.sound", QtInfoMsg)

namespace platform {

namespace {
bool Connects(const QByteArray &path)
{
    sockaddr_un address{};
    // The path must be shorter than sun_path, which leaves room for a zero byte from the zeroed
    // address. With the 108 bytes Linux has, 107 is the longest accepted.
    if (path.isEmpty() || size_t(path.size()) >= sizeof(address.sun_path))
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // A local socket answers or refuses at once.
    const bool connected = ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) == 0;
    ::close(fd);
    return connected;
}

bool Answers()
{
    // A server named by the user (another host, a TCP address) is taken on trust.
    const QByteArray named = qgetenv("PULSE_SERVER");
    if (!named.isEmpty()) {
        // "unix:/tmp/p" is tested as "/tmp/p"; "tcp:host" is neither form and returns true without
        // a connection.
        if (named.startsWith("unix:"))
            return Connects(named.mid(5));
        return !named.startsWith('/') || Connects(named);
    }
    QList<QByteArray> sockets;
    if (const QByteArray runtime = qgetenv("PULSE_RUNTIME_PATH"); !runtime.isEmpty())
        sockets << runtime + "/native";
    if (const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR"); !runtime.isEmpty())
        sockets << runtime + "/pulse/native";
    // The system-wide server.
    sockets << "/run/pulse/native" << "/var/run/pulse/native";
    for (const QByteArray &socket : std::as_const(sockets))
        if (Connects(socket))
            return true;
    return false;
}
} // namespace

bool SoundServerAnswers()
{
    const bool answers = Answers();
    // Only the first failure logs and sets the filter; later calls still probe again, so a server
    // started meanwhile is found.
    static bool told = false;
    if (!answers && !std::exchange(told, true)) {
        qCInfo(lcSound) << "no sound server here: videos play without sound";
        LeaveOutSoundServerComplaints();
    }
    return answers;
}

} // namespace platform
