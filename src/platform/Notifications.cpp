/*
 * Keeps the shown notifications as a JSON array on disk and sends close requests and badge updates
 * over the session bus. Changes to the history go through Update, which takes a file lock, reads
 * the whole list, lets a callback edit it and writes it back. No list is cached between calls, so
 * each one starts from what either process last wrote. The badge count is separate and lives only
 * in this process's memory.
 */
#include "platform/Notifications.h"

#include "platform/Paths.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QVariantMap>
#include <functional>

namespace platform {
namespace {
int g_lastBadge = -1;

// Takes no lock itself; GetHistory and Update try for it first. A missing file, one over 4 MiB or
// malformed JSON gives an empty list.
QList<ToastHistory::Entry> ReadLocked()
{
    QList<ToastHistory::Entry> entries;
    const FileRead read = ReadRegularFile(ToastHistory::FilePath(), 4 * 1024 * 1024);
    if (read.status != FileRead::Read)
        return entries;
    // An unreadable history only loses the list of shown notifications, never user data.
    const QJsonArray array = QJsonDocument::fromJson(read.bytes).array();
    for (const QJsonValue &v : array) {
        const QJsonObject o = v.toObject();
        entries.append({o.value(QLatin1String("tag")).toString(), o.value(QLatin1String("group")).toString(),
                        static_cast<quint32>(o.value(QLatin1String("id")).toInteger()),
                        o.value(QLatin1String("argument")).toString(),
                        o.value(QLatin1String("actions")).toVariant().toStringList()});
    }
    return entries;
}

void WriteLocked(const QList<ToastHistory::Entry> &entries)
{
    QJsonArray array;
    for (const auto &e : entries) {
        array.append(QJsonObject{{QStringLiteral("tag"), e.Tag},
                                 {QStringLiteral("group"), e.Group},
                                 {QStringLiteral("id"), qint64(e.NotificationId)},
                                 {QStringLiteral("argument"), e.Argument},
                                 {QStringLiteral("actions"), QJsonArray::fromStringList(e.Actions)}});
    }
    ReplaceFile(ToastHistory::FilePath(), QJsonDocument(array).toJson(QJsonDocument::Compact));
}

// The lock spans read, change and write; otherwise two processes adding at once could each write
// back a list without the other's entry. It is a sibling file because ReplaceFile renames a new
// file over the history, while a flock stays with the old inode.
void Update(const std::function<void(QList<ToastHistory::Entry> &)> &change)
{
    // Past the bounded wait it goes on unlocked: a lost race costs a history entry, a hang the app.
    FileLock lock(ToastHistory::FilePath() + QStringLiteral(".lock"), LockWait());
    auto entries = ReadLocked();
    change(entries);
    WriteLocked(entries);
}

void CloseOnDesktop(quint32 id)
{
    // 0 stands for an unknown id, so there is no notification to name in the call.
    if (id == 0)
        return;
    auto message = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.Notifications"),
                                                  QStringLiteral("/org/freedesktop/Notifications"),
                                                  QStringLiteral("org.freedesktop.Notifications"),
                                                  QStringLiteral("CloseNotification"));
    message << id;
    // Fire and forget: a missing notification server must not stall the caller.
    QDBusConnection::sessionBus().asyncCall(message);
}
} // namespace

QString ToastHistory::FilePath()
{
    return LocalFolder() + QStringLiteral("/toasthistory.json");
}

QList<ToastHistory::Entry> ToastHistory::GetHistory()
{
    FileLock lock(FilePath() + QStringLiteral(".lock"), LockWait());
    return ReadLocked();
}

void ToastHistory::Add(const Entry &entry)
{
    Update([&](QList<Entry> &entries) {
        // An entry with the same non-empty tag and group is replaced: adding tag "a" in group "g"
        // twice leaves one entry, the newer, at the end. Untagged entries never match and pile up
        // side by side.
        entries.removeIf([&](const Entry &e) { return e.Tag == entry.Tag && e.Group == entry.Group && !e.Tag.isEmpty(); });
        entries.append(entry);
    });
}

void ToastHistory::RemoveGroup(const QString &group)
{
    Update([&](QList<Entry> &entries) {
        // The ids exist only in the entries, so the close calls go out before those are dropped.
        for (const auto &e : entries) {
            if (e.Group == group)
                CloseOnDesktop(e.NotificationId);
        }
        entries.removeIf([&](const Entry &e) { return e.Group == group; });
    });
}

// Drops only the record; unlike RemoveGroup, it sends no close request to the desktop.
void ToastHistory::Remove(const QString &tag, const QString &group)
{
    Update([&](QList<Entry> &entries) {
        entries.removeIf([&](const Entry &e) { return e.Tag == tag && e.Group == group; });
    });
}

void ToastHistory::Clear()
{
    Update([](QList<Entry> &entries) { entries.clear(); });
}

void BadgeUpdater::SetCount(int count)
{
    // Stored before the send, whose result is not checked, so LastCount gives the last count
    // requested even if the signal did not go out.
    g_lastBadge = count;
    auto signal = QDBusMessage::createSignal(QStringLiteral("/org/brindlecap/LauncherEntry"),
                                             QStringLiteral("com.canonical.Unity.LauncherEntry"),
                                             QStringLiteral("Update"));
    QVariantMap properties;
    properties.insert(QStringLiteral("count"), qint64(count));
    // A count of 3 is sent as visible; 0 or a negative count is sent with visibility off.
    properties.insert(QStringLiteral("count-visible"), count > 0);
    signal << QString::fromLatin1(AppUri) << properties;
    QDBusConnection::sessionBus().send(signal);
}

int BadgeUpdater::LastCount()
{
    return g_lastBadge;
}

} // namespace platform
