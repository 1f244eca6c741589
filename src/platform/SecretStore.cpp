#include "platform/SecretStore.h"

#include "platform/ApplicationData.h"
#include "platform/Notices.h"
#include "platform/Paths.h"

#include <QCoreApplication>
#include <QCoroSignal>
#include <QFile>
#include <QThread>
#include <QJsonDocument>
#include <QJsonObject>
#include <QCoroFuture>
#include <QtConcurrent>
#include <algorithm>
#include <memory>
#include <qt6keychain/keychain.h>

namespace platform {
namespace {
const QString kService = QStringLiteral("brindlecap");
const QStringList kSecretKeys = {QStringLiteral("AccessToken"), QStringLiteral("RefreshToken")};

struct JobDeleter {
    void operator()(QKeychain::Job *job) const { job->deleteLater(); }
};

// The caller owns the job: it must outlive the signal that resumes us.
QCoro::Task<QKeychain::Error> RunJob(QKeychain::Job *job, QString key)
{
    job->setAutoDelete(false);
    job->setInsecureFallback(false); // never QtKeychain's plain-text store
    job->setKey(key);
    job->start();
    co_await qCoro(job, &QKeychain::Job::finished);
    co_return job->error();
}

// BRINDLECAP_SECRET_STORE=file keeps the tokens in the owner-only file and never asks a keyring
// (the offline demo, whose account must not reach the user's keyring).
bool FileBackendRequested()
{
    return qEnvironmentVariable("BRINDLECAP_SECRET_STORE") == QLatin1String("file");
}

bool IsBackendFailure(QKeychain::Error error)
{
    return error == QKeychain::NoBackendAvailable || error == QKeychain::NotImplemented
        || error == QKeychain::OtherError || error == QKeychain::AccessDenied;
}
} // namespace

SecretStore::SecretStore()
{
    // The keyring jobs need an event loop: the app's, whichever thread asks first.
    if (auto *app = QCoreApplication::instance())
        moveToThread(app->thread());
}

SecretStore &SecretStore::Instance()
{
    static SecretStore store;
    return store;
}

bool SecretStore::IsSecretKey(const QString &key)
{
    return kSecretKeys.contains(key);
}

QString SecretStore::FallbackFilePath()
{
    return ConfigFolder() + QStringLiteral("/secrets.json");
}

void SecretStore::ResetForTests()
{
    QMutexLocker lock(&m_mutex);
    m_cache.clear();
    m_removedBeforeLoad.clear();
    m_backend = Backend::Unknown;
    m_loaded = false;
}

void SecretStore::UseFileBackend()
{
    if (m_backend.exchange(Backend::File) == Backend::File)
        return;
    // Told once, not at every start.
    auto &local = ApplicationData::LocalSettings();
    const QString toldKey = QStringLiteral("KeyringFallbackNoticeShown");
    if (local.HasKey(toldKey))
        return;
    local.Insert(toldKey, true);
    Notices::Instance().Post(QStringLiteral(
        "No desktop keyring answered, so your sign-in is kept in a file only you can read (%1).")
                                 .arg(FallbackFilePath()));
}

QCoro::Task<std::optional<QString>> SecretStore::KeyringReadAsync(QString key, bool *backendFailed)
{
    std::unique_ptr<QKeychain::ReadPasswordJob, JobDeleter> job(new QKeychain::ReadPasswordJob(kService));
    const auto error = co_await RunJob(job.get(), key);
    if (error == QKeychain::NoError)
        co_return job->textData();
    if (IsBackendFailure(error))
        *backendFailed = true;
    co_return std::nullopt;
}

QCoro::Task<bool> SecretStore::KeyringWriteAsync(Op op, QString key, QString value)
{
    std::unique_ptr<QKeychain::Job, JobDeleter> job;
    if (op == Op::Write) {
        auto *write = new QKeychain::WritePasswordJob(kService);
        write->setTextData(value);
        job.reset(write);
    } else {
        job.reset(new QKeychain::DeletePasswordJob(kService));
    }
    const auto error = co_await RunJob(job.get(), key);
    co_return error == QKeychain::NoError || (op == Op::Remove && error == QKeychain::EntryNotFound)
        || !IsBackendFailure(error);
}

QCoro::Task<> SecretStore::LoadAsync()
{
    QHash<QString, QString> loaded;
    if (m_backend == Backend::Unknown && FileBackendRequested())
        m_backend = Backend::File;
    if (m_backend != Backend::File) {
        bool failed = false;
        for (const QString &key : kSecretKeys) {
            auto value = co_await KeyringReadAsync(key, &failed);
            if (failed)
                break;
            if (value)
                loaded.insert(key, *value);
        }
        if (failed)
            UseFileBackend();
        else
            m_backend = Backend::Keyring;
    }
    if (m_backend == Backend::File) {
        loaded = ReadFallbackFile();
    } else if (QFile::exists(FallbackFilePath())) {
        // A keyring answers now: move what an earlier run had to keep in the file.
        const auto fromFile = ReadFallbackFile();
        for (auto it = fromFile.begin(); it != fromFile.end(); ++it) {
            if (!loaded.contains(it.key()) && co_await KeyringWriteAsync(Op::Write, it.key(), it.value()))
                loaded.insert(it.key(), it.value());
        }
        QFile::remove(FallbackFilePath());
    }
    // Writes and removals made before the load finished win over what was stored.
    QMutexLocker lock(&m_mutex);
    for (auto it = m_cache.begin(); it != m_cache.end(); ++it)
        loaded.insert(it.key(), it.value());
    for (const QString &key : std::as_const(m_removedBeforeLoad))
        loaded.remove(key);
    m_removedBeforeLoad.clear();
    m_cache = loaded;
    m_loaded = true;
}

std::optional<QString> SecretStore::Get(const QString &key) const
{
    QMutexLocker lock(&m_mutex);
    auto it = m_cache.constFind(key);
    if (it == m_cache.constEnd())
        return std::nullopt;
    return *it;
}

void SecretStore::Set(const QString &key, const QString &value)
{
    Enqueue(Op::Write, key, value);
}

bool SecretStore::Remove(const QString &key)
{
    return Enqueue(Op::Remove, key, {});
}

bool SecretStore::Enqueue(Op op, const QString &key, const QString &value)
{
    bool had = false;
    bool start = false;
    {
        // One lock for cache and queue, so the store sees the writes in the cache's order.
        QMutexLocker lock(&m_mutex);
        if (op == Op::Write) {
            m_cache.insert(key, value);
            m_removedBeforeLoad.remove(key);
        } else {
            had = m_cache.remove(key) > 0;
            if (!m_loaded)
                m_removedBeforeLoad.insert(key);
        }
        m_queue.append({op, key, value});
        start = !std::exchange(m_running, true);
    }
    if (start) {
        // The worker runs on this object's thread, where the keyring jobs get their events.
        if (QThread::currentThread() == thread())
            RunQueueAsync();
        else
            QMetaObject::invokeMethod(this, [this] { RunQueueAsync(); }, Qt::QueuedConnection);
    }
    return had;
}

bool SecretStore::IsRunning() const
{
    QMutexLocker lock(&m_mutex);
    return m_running;
}

QCoro::Task<> SecretStore::RunQueueAsync()
{
    // One worker, so writes reach the store one by one in the order they were made.
    if (m_backend == Backend::Unknown && FileBackendRequested())
        m_backend = Backend::File;
    for (;;) {
        Pending next;
        {
            QMutexLocker lock(&m_mutex);
            if (m_queue.isEmpty()) {
                m_running = false;
                m_writing.clear();
                break;
            }
            next = m_queue.takeFirst();
            m_writing = next.key;
        }
        if (m_backend != Backend::File) {
            const bool stored = co_await KeyringWriteAsync(next.op, next.key, next.value);
            if (stored) {
                if (m_backend == Backend::Unknown)
                    m_backend = Backend::Keyring;
                continue;
            }
            UseFileBackend();
        }
        // Re-read first: the background program may have written the file meanwhile.
        auto values = ReadFallbackFile();
        if (next.op == Op::Write)
            values.insert(next.key, next.value);
        else
            values.remove(next.key);
        if (!WriteFallbackFile(values))
            Notices::Instance().Post(QStringLiteral("Your sign-in could not be saved to %1.").arg(FallbackFilePath()));
    }
    emit Flushed();
}

QCoro::Task<> SecretStore::FlushAsync()
{
    while (IsRunning())
        co_await qCoro(this, &SecretStore::Flushed);
}

QCoro::Task<std::optional<QString>> SecretStore::ReadStoredAsync(QString key)
{
    // Ours first: once they are stored, the store is at least as new as the cache.
    auto flushed = FlushAsync();
    co_await std::move(flushed);
    if (m_backend == Backend::Unknown && FileBackendRequested())
        m_backend = Backend::File;
    std::optional<QString> stored;
    bool keyringFailed = m_backend == Backend::File;
    if (!keyringFailed) {
        auto read = KeyringReadAsync(key, &keyringFailed);
        stored = co_await std::move(read);
    }
    if (keyringFailed && m_backend != Backend::Keyring) {
        auto read = ReadFallbackFileOnPool();
        const QHash<QString, QString> values = co_await std::move(read);
        if (const auto it = values.constFind(key); it != values.constEnd())
            stored = *it;
    }
    if (stored) {
        QMutexLocker lock(&m_mutex);
        const bool ours = m_writing == key
            || std::any_of(m_queue.cbegin(), m_queue.cend(), [&key](const Pending &p) { return p.key == key; });
        if (!ours)
            m_cache.insert(key, *stored);
    }
    co_return stored;
}

// Built outside a coroutine body (g++ 12 mishandles some lambdas made inside one). Off the UI
// thread: the file may sit on a slow or stalled mount.
QFuture<QHash<QString, QString>> SecretStore::ReadFallbackFileOnPool() const
{
    return QtConcurrent::run([this] { return ReadFallbackFile(); });
}

QHash<QString, QString> SecretStore::ReadFallbackFile() const
{
    QHash<QString, QString> values;
    const FileRead read = ReadRegularFile(FallbackFilePath(), 1024 * 1024);
    if (read.status != FileRead::Read)
        return values;
    const QJsonObject object = QJsonDocument::fromJson(read.bytes).object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (IsSecretKey(it.key()) && it.value().isString())
            values.insert(it.key(), it.value().toString());
    }
    return values;
}

bool SecretStore::WriteFallbackFile(const QHash<QString, QString> &values) const
{
    QJsonObject object;
    for (auto it = values.begin(); it != values.end(); ++it)
        object.insert(it.key(), it.value());
    return ReplaceFile(FallbackFilePath(), QJsonDocument(object).toJson(QJsonDocument::Compact));
}

} // namespace platform
