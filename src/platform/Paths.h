#pragma once
#include <QByteArray>
#include <QString>
#include <chrono>

namespace platform {

// $XDG_CONFIG_HOME, or ~/.config when unset or relative; not created.
QString XdgConfigHome();
// $XDG_DATA_HOME, or ~/.local/share when unset or relative; not created.
QString XdgDataHome();
// $XDG_CONFIG_HOME/brindlecap (settings containers, secrets fallback); created on first use.
QString ConfigFolder();
// $XDG_DATA_HOME/brindlecap: the app's local folder (list files, toast history, downloads).
QString LocalFolder();
// The user's Pictures folder (saved images).
QString PicturesFolder();

// Creates the folder and its missing parents owner-only (0700) whatever the umask; true when it is
// there afterwards.
bool EnsureOwnerFolder(const QString &path);

// The app's stored files are read and written only through these: a planted FIFO, device, link or
// oversized file can neither hang nor exhaust the app, and a write never lands outside the folder.
struct FileRead
{
    enum Status { Read, Missing, Unreadable, TooLarge };
    Status status = Missing;
    QByteArray bytes;
};
// Reads a regular file whole (a link is followed only to a regular file). Opens no FIFO or device;
// more than maxBytes is TooLarge. A dangling link is Missing.
FileRead ReadRegularFile(const QString &path, qint64 maxBytes);

// Writes the bytes to a new owner-only (0600) file beside path and renames it over path: a link
// there is replaced, never written through. False on any failure, path then unchanged.
bool ReplaceFile(const QString &path, const QByteArray &bytes);

// Renames path (whatever it is) to path+suffix, or path+suffix.1 ... when that is taken, so earlier
// copies stay; once `copies` names are taken, the last one is reused. The new name, or a null string.
QString KeepAside(const QString &path, const QString &suffix, int copies = 5);

// The longest wait for another process's FileLock.
std::chrono::milliseconds LockWait();

// An exclusive lock shared with other processes: flock on path (created 0600, never through a
// link), waited for at most `timeout`. Released on destruction, or by the kernel if the holder dies.
class FileLock
{
public:
    FileLock(const QString &path, std::chrono::milliseconds timeout);
    ~FileLock();
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;
    bool IsLocked() const { return m_locked; }

private:
    int m_fd = -1;
    bool m_locked = false;
};

} // namespace platform
