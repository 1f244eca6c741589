#pragma once
// What a hostile or broken home plants where the app keeps its files, and the guards to test it.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <future>
#include <linux/capability.h>
#include <memory>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace testsupport {

// Runs fn on a thread of its own. A hang (a blocking open, an endless lock wait) ends the test binary
// with a failure after the timeout instead of stalling the run.
inline void FinishesWithin(const char *what, std::function<void()> fn, std::chrono::seconds timeout = std::chrono::seconds(30))
{
    auto done = std::make_shared<std::promise<void>>();
    auto finished = done->get_future();
    std::thread([fn = std::move(fn), done] {
        fn();
        done->set_value();
    }).detach();
    if (finished.wait_for(timeout) != std::future_status::ready) {
        std::fprintf(stderr, "HANG: %s did not finish within %llds\n", what, static_cast<long long>(timeout.count()));
        std::_Exit(1);
    }
}

// As root, mode 0200 does not stop a read. While this lives, the calling thread (capabilities are per
// thread) lacks the two capabilities that allow it, so an unreadable file is unreadable for root too.
class WithoutReadOverride
{
public:
    WithoutReadOverride()
    {
        if (::geteuid() != 0) {
            m_active = true;
            return;
        }
        if (::syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        __user_cap_data_struct reduced[2];
        std::memcpy(reduced, m_saved, sizeof reduced);
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        m_dropped = ::syscall(SYS_capset, &m_header, reduced) == 0;
        m_active = m_dropped;
    }
    ~WithoutReadOverride()
    {
        if (m_dropped)
            ::syscall(SYS_capset, &m_header, m_saved);
    }
    WithoutReadOverride(const WithoutReadOverride &) = delete;
    WithoutReadOverride &operator=(const WithoutReadOverride &) = delete;
    // False when the capabilities could not be dropped: the case cannot be shown here.
    bool Active() const { return m_active; }

private:
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[2]{};
    bool m_dropped = false;
    bool m_active = false;
};

// True when this thread cannot open path for reading.
inline bool CannotRead(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);
    if (fd >= 0)
        ::close(fd);
    return fd < 0;
}

// An empty folder beyond the app's folders, for the targets of planted links.
inline QString FreshOutsideFolder(const QString &home)
{
    const QString outside = home + QStringLiteral("/outside");
    QDir(outside).removeRecursively();
    QDir().mkpath(outside);
    return outside;
}

inline QByteArray BytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool Plant(const QString &path, const QByteArray &bytes, QFileDevice::Permissions mode = {})
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return false;
    file.close();
    return mode == QFileDevice::Permissions() || file.setPermissions(mode);
}

inline bool PlantFifo(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

inline bool PlantLink(const QString &path, const QString &target)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    return ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(path).constData()) == 0;
}

// The mode bits of path itself (a link is not followed).
inline unsigned ModeOf(const QString &path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? unsigned(st.st_mode & 07777) : 0xFFFFu;
}

inline bool IsLink(const QString &path)
{
    return QFileInfo(path).isSymLink();
}

// Sets the umask while it lives.
class Umask
{
public:
    explicit Umask(mode_t mask) : m_old(::umask(mask)) {}
    ~Umask() { ::umask(m_old); }
    Umask(const Umask &) = delete;
    Umask &operator=(const Umask &) = delete;

private:
    mode_t m_old;
};

} // namespace testsupport
