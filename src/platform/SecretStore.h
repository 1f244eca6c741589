#pragma once
#include <QCoroTask>
#include <QFuture>
#include <QHash>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QString>
#include <atomic>
#include <optional>

namespace platform {

// The account's tokens. Kept in the desktop keyring (Secret Service / KWallet through QtKeychain);
// where no keyring answers, in an owner-only (0600) file, and the user is told once.
// Reads come from a cache filled by LoadAsync at process start; writes update the cache at once
// and reach the store in call order. Get, Set and Remove may be called from any thread; the store
// itself is written from the thread the object lives on (the app's main thread).
class SecretStore : public QObject
{
    Q_OBJECT
public:
    enum class Backend { Unknown, Keyring, File };

    static SecretStore &Instance();
    static bool IsSecretKey(const QString &key);

    QCoro::Task<> LoadAsync();
    bool IsLoaded() const { return m_loaded.load(); }
    std::optional<QString> Get(const QString &key) const;
    void Set(const QString &key, const QString &value);
    bool Remove(const QString &key);
    // Completes when every write started so far has reached the store.
    QCoro::Task<> FlushAsync();
    // What the keyring or the file holds for `key` now, not the cache: another process sharing the
    // account (the app, the background program) may have written it since this one loaded. A value
    // found there replaces the cached one unless a change of ours to that key is still on its way.
    // None where the store holds no such key or does not answer.
    QCoro::Task<std::optional<QString>> ReadStoredAsync(QString key);
    Backend CurrentBackend() const { return m_backend.load(); }

    // Where the file fallback lives.
    static QString FallbackFilePath();
    // Drops the cache and the backend choice; tests only.
    void ResetForTests();

signals:
    void Flushed();

private:
    SecretStore();
    enum class Op { Write, Remove };
    struct Pending {
        Op op = Op::Write;
        QString key;
        QString value;
    };
    // Applies the change to the cache and queues it; true when a removed key was there.
    bool Enqueue(Op op, const QString &key, const QString &value);
    QCoro::Task<> RunQueueAsync();
    QCoro::Task<std::optional<QString>> KeyringReadAsync(QString key, bool *backendFailed);
    QCoro::Task<bool> KeyringWriteAsync(Op op, QString key, QString value);
    void UseFileBackend();
    QHash<QString, QString> ReadFallbackFile() const;
    QFuture<QHash<QString, QString>> ReadFallbackFileOnPool() const;
    bool WriteFallbackFile(const QHash<QString, QString> &values) const;

    bool IsRunning() const;

    mutable QMutex m_mutex; // guards the cache, the queue and m_running
    QHash<QString, QString> m_cache;
    QSet<QString> m_removedBeforeLoad;
    std::atomic<Backend> m_backend = Backend::Unknown;
    std::atomic<bool> m_loaded = false;
    QList<Pending> m_queue;
    QString m_writing; // the key the worker is storing now
    bool m_running = false;
};

} // namespace platform
