#include "platform/SecretStore.h"

#include "platform/ApplicationData.h"
#include "platform/Notices.h"
#include "platform/Paths.h"

#include <QCoroSignal>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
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
    m_cache.clear();
    m_backend = Backend::Unknown;
    m_loaded = false;
}

void SecretStore::UseFileBackend()
{
    if (m_backend == Backend::File)
        return;
    m_backend = Backend::File;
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
    // Writes made before the load finished win over what was stored.
    for (auto it = m_cache.begin(); it != m_cache.end(); ++it)
        loaded.insert(it.key(), it.value());
    m_cache = loaded;
    m_loaded = true;
}

std::optional<QString> SecretStore::Get(const QString &key) const
{
    auto it = m_cache.constFind(key);
    if (it == m_cache.constEnd())
        return std::nullopt;
    return *it;
}

void SecretStore::Set(const QString &key, const QString &value)
{
    m_cache.insert(key, value);
    Enqueue(Op::Write, key, value);
}

bool SecretStore::Remove(const QString &key)
{
    const bool had = m_cache.remove(key) > 0;
    Enqueue(Op::Remove, key, {});
    return had;
}

void SecretStore::Enqueue(Op op, const QString &key, const QString &value)
{
    m_queue.append({op, key, value});
    if (!m_running)
        RunQueueAsync();
}

QCoro::Task<> SecretStore::RunQueueAsync()
{
    // One worker, so writes reach the store one by one in the order they were made.
    m_running = true;
    if (m_backend == Backend::Unknown && FileBackendRequested())
        m_backend = Backend::File;
    while (!m_queue.isEmpty()) {
        const Pending next = m_queue.takeFirst();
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
    m_running = false;
    emit Flushed();
}

QCoro::Task<> SecretStore::FlushAsync()
{
    while (m_running)
        co_await qCoro(this, &SecretStore::Flushed);
}

QHash<QString, QString> SecretStore::ReadFallbackFile() const
{
    QHash<QString, QString> values;
    QFile file(FallbackFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return values;
    const QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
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
    QSaveFile file(FallbackFilePath());
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(QJsonDocument(object).toJson(QJsonDocument::Compact));
    return file.commit();
}

} // namespace platform
