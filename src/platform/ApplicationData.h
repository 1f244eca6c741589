#pragma once
#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QMutex>
#include <QString>
#include <QVariant>
#include <atomic>
#include <chrono>
#include <optional>

namespace platform {

// A typed key/value container stored as one JSON file in the config folder.
// Values are text (QString), bool, int32 (qint32) or double; other types are refused.
// Every change re-reads the file under a lock, applies itself and writes the whole file
// atomically, so the app and the background program can write at once without losing keys.
// Entries it cannot decode (from a newer version) are written back as they were. When the lock
// cannot be had in time, the user is told and changes hold in memory until a later write.
class SettingsContainer
{
public:
    explicit SettingsContainer(QString fileName);
    ~SettingsContainer();
    SettingsContainer(const SettingsContainer &) = delete;
    SettingsContainer &operator=(const SettingsContainer &) = delete;

    // False when the value's type is not one of the four, or it could not be stored yet.
    bool Insert(const QString &key, const QVariant &value);
    std::optional<QVariant> Lookup(const QString &key) const;
    // The text stored under key; a null string when absent or not text.
    QString LookupText(const QString &key) const;
    bool HasKey(const QString &key) const;
    bool Remove(const QString &key);
    QStringList Keys() const;
    // Writes what a timed-out lock left in memory, or what waits to be written behind; true when
    // nothing is left unsaved. A process about to exit calls it, or those changes die with it.
    bool Flush();
    // Written behind (the app, from its start): a change is kept in memory at once and the changes
    // of one burst reach the file in one write, on a writer thread, so no caller waits for the
    // file's lock or its sync to disk. Insert is then false only for a refused value; a write that
    // meets another process's lock is tried again, and Flush still writes what is left. Reads
    // take the file as it stands (writes are renames) and never wait for the lock.
    static void SetWriteBehind(bool on);
    // Waits until no write behind is queued or under way (tests).
    static void WaitForWritesBehind();
    // The files written behind so far, by every container (tests).
    static int WritesBehind();
    // Forget everything (file included); tests only.
    void Clear();

    QString FilePath() const;

private:
    struct Stored
    {
        QHash<QString, QVariant> values;
        QJsonObject undecoded; // kept as they are
        bool writable = true;  // false when an unreadable file could not be kept aside
    };
    struct ChangeResult
    {
        bool stored = false;
        bool had = false;
    };
    Stored ReadFile(bool keepAside) const;
    void RefreshIfChanged() const;
    void ApplyUnsaved(Stored &stored) const;
    std::chrono::milliseconds NextLockWait() const;
    ChangeResult Change(const QString &key, const std::optional<QVariant> &value);
    bool WriteFileLocked(const Stored &stored);
    void QueueWriteBehind();
    void WriteBehind();
    void NoteLoaded() const;

    QString m_fileName;
    mutable QMutex m_mutex;
    mutable QHash<QString, QVariant> m_values;
    mutable QJsonObject m_undecoded;
    // Changes not yet stored (none: removed); applied over the file until a write succeeds.
    mutable QHash<QString, std::optional<QVariant>> m_unsaved;
    mutable QDateTime m_loadedModified;
    mutable qint64 m_loadedSize = -1;
    mutable bool m_loaded = false;
    mutable bool m_lockFailed = false; // the last wait for the lock ran out
    bool m_writeQueued = false;         // a write behind is queued and has not taken its changes yet
    std::atomic<bool> m_everQueued{false};
    int m_lockedRetries = 0;
};

// The app's two containers. Roaming holds the account keys; its secret keys ("AccessToken",
// "RefreshToken") are kept by SecretStore, never in the roaming file.
class ApplicationData
{
public:
    static SettingsContainer &LocalSettings();
    static SettingsContainer &RoamingSettings();
    // Writes the changes held back while another process held a file's lock. A few tries: the
    // other writer is done within a few waits. Call before the process ends or is suspended.
    static bool FlushAll();
};

} // namespace platform
