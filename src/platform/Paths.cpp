#include "platform/Paths.h"

#include "platform/Delay.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {
QString Ensure(const QString &path)
{
    EnsureOwnerFolder(path);
    return path;
}

// QStandardPaths reads XDG_* on every call, so tests can point the app at a temporary home.
QString XdgOr(const char *variable, const QString &fallbackBelowHome)
{
    const QString value = qEnvironmentVariable(variable);
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return value;
    return QDir::homePath() + fallbackBelowHome;
}

bool WriteAll(int fd, const QByteArray &bytes)
{
    const char *p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        left -= n;
    }
    return true;
}
} // namespace

QString XdgConfigHome()
{
    return XdgOr("XDG_CONFIG_HOME", QStringLiteral("/.config"));
}

QString XdgDataHome()
{
    return XdgOr("XDG_DATA_HOME", QStringLiteral("/.local/share"));
}

QString ConfigFolder()
{
    return Ensure(XdgConfigHome() + QStringLiteral("/brindlecap"));
}

QString LocalFolder()
{
    return Ensure(XdgDataHome() + QStringLiteral("/brindlecap"));
}

QString PicturesFolder()
{
    QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (pictures.isEmpty())
        pictures = QDir::homePath() + QStringLiteral("/Pictures");
    QDir().mkpath(pictures); // the user's own folder, with the user's modes
    return pictures;
}

bool EnsureOwnerFolder(const QString &path)
{
    const QString clean = QDir::cleanPath(QDir(path).absolutePath());
    QFileInfo info(clean);
    if (info.isDir())
        return true;
    const QString parent = info.absolutePath();
    if (parent != clean && !EnsureOwnerFolder(parent))
        return false;
    const QByteArray native = QFile::encodeName(clean);
    if (::mkdir(native.constData(), 0700) == 0) {
        ::chmod(native.constData(), 0700); // a umask such as 0777 takes bits even from 0700
        return true;
    }
    return errno == EEXIST && QFileInfo(clean).isDir();
}

FileRead ReadRegularFile(const QString &path, qint64 maxBytes)
{
    FileRead result;
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    // stat first, so that no FIFO or device is ever opened (opening some has effects of its own).
    if (::stat(native.constData(), &st) != 0) {
        result.status = errno == ENOENT ? FileRead::Missing : FileRead::Unreadable;
        return result;
    }
    if (!S_ISREG(st.st_mode)) {
        result.status = FileRead::Unreadable;
        return result;
    }
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        result.status = errno == ENOENT ? FileRead::Missing : FileRead::Unreadable;
        return result;
    }
    // Swapped between stat and open: check what was opened.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        result.status = FileRead::Unreadable;
        return result;
    }
    if (st.st_size > maxBytes) {
        ::close(fd);
        result.status = FileRead::TooLarge;
        return result;
    }
    QByteArray bytes(qsizetype(st.st_size), Qt::Uninitialized);
    qint64 have = 0;
    result.status = FileRead::Read;
    for (;;) {
        if (have == bytes.size()) {
            if (have > maxBytes) {
                result.status = FileRead::TooLarge;
                break;
            }
            bytes.resize(qsizetype(std::min<qint64>(maxBytes + 1, std::max<qint64>(have * 2, 4096))));
        }
        const ssize_t n = ::read(fd, bytes.data() + have, size_t(bytes.size() - have));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            result.status = FileRead::Unreadable;
            break;
        }
        if (n == 0)
            break;
        have += n;
    }
    ::close(fd);
    if (result.status == FileRead::Read && have > maxBytes)
        result.status = FileRead::TooLarge;
    if (result.status == FileRead::Read) {
        bytes.truncate(qsizetype(have));
        result.bytes = std::move(bytes);
    }
    return result;
}

bool ReplaceFile(const QString &path, const QByteArray &bytes)
{
    QByteArray temp = QFile::encodeName(path) + ".new-XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = ::fchmod(fd, 0600) == 0 && WriteAll(fd, bytes) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    // rename() replaces the directory entry itself: a link at path is never followed.
    if (ok && ::rename(temp.constData(), QFile::encodeName(path).constData()) == 0)
        return true;
    ::unlink(temp.constData());
    return false;
}

QString KeepAside(const QString &path, const QString &suffix, int copies)
{
    const QByteArray from = QFile::encodeName(path);
    QString target;
    for (int i = 0; i < copies; ++i) {
        target = path + suffix + (i == 0 ? QString() : QLatin1Char('.') + QString::number(i));
        if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, QFile::encodeName(target).constData(), RENAME_NOREPLACE) == 0)
            return target;
        if (errno != EEXIST)
            return {};
    }
    // Every name is taken: the first copies are the ones most likely to hold what the user had.
    if (!target.isEmpty() && ::rename(from.constData(), QFile::encodeName(target).constData()) == 0)
        return target;
    return {};
}

std::chrono::milliseconds LockWait()
{
    // Writers hold it for milliseconds; scaled in tests, but never so short that writers starving one
    // another on a busy machine trip it.
    return std::max(Scaled(std::chrono::seconds(10)), std::chrono::milliseconds(5000));
}

FileLock::FileLock(const QString &path, std::chrono::milliseconds timeout)
{
    const QByteArray native = QFile::encodeName(path);
    m_fd = ::open(native.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
    if (m_fd < 0)
        return; // a directory, a link or a FIFO planted in its place: never lockable
    struct stat st {};
    if (::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode))
        return;
    if ((st.st_mode & 0777) != 0600 && st.st_uid == ::geteuid())
        ::fchmod(m_fd, 0600);
    QDeadlineTimer deadline(timeout);
    for (;;) {
        if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0) {
            m_locked = true;
            return;
        }
        if ((errno != EWOULDBLOCK && errno != EINTR) || deadline.hasExpired())
            return;
        QThread::msleep(1);
    }
}

FileLock::~FileLock()
{
    if (m_fd >= 0)
        ::close(m_fd); // releases the lock
}

} // namespace platform
