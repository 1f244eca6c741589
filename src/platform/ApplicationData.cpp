/*
 * Keeps two sets of typed settings, each in memory and in a JSON file that other processes may
 * also change. Lookups compare the file's time and size with those last noted and read it again
 * when they differ. Changes go to the file at once under a lock file or, with write-behind on,
 * into memory and m_unsaved, from where one writer thread merges them into the file a little
 * later. m_mutex guards the state in memory, and m_unsaved is laid over what is read until it has
 * been written. Secret keys of roaming.json go to SecretStore instead.
 */
#include "platform/ApplicationData.h"

#include "platform/Notices.h"
#include "platform/Paths.h"
#include "platform/SecretStore.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutexLocker>
#include <QThread>
#include <QThreadPool>

#include <atomic>

namespace platform {
namespace {
// File form: {"Key": ["text"|"bool"|"int32"|"double", value], ...}; the tag keeps int32 and double apart.
std::optional<QJsonArray> Encode(const QVariant &value)
{
    // The type must match exactly: a qint64, a float or an invalid variant has no tag and gives
    // none.
    switch (value.typeId()) {
    case QMetaType::QString:
        return QJsonArray{QStringLiteral("text"), value.toString()};
    case QMetaType::Bool:
        return QJsonArray{QStringLiteral("bool"), value.toBool()};
    case QMetaType::Int:
        return QJsonArray{QStringLiteral("int32"), value.toInt()};
    case QMetaType::Double:
        return QJsonArray{QStringLiteral("double"), value.toDouble()};
    default:
        return std::nullopt;
    }
}

// Tag and JSON type must agree: a pair of "int32" and the string "5" gives none, and ReadFile then
// keeps the entry as undecoded.
std::optional<QVariant> Decode(const QJsonValue &entry)
{
    const QJsonArray pair = entry.toArray();
    if (pair.size() != 2)
        return std::nullopt;
    const QString tag = pair.at(0).toString();
    const QJsonValue v = pair.at(1);
    if (tag == QLatin1String("text") && v.isString())
        return QVariant(v.toString());
    if (tag == QLatin1String("bool") && v.isBool())
        return QVariant(v.toBool());
    if (tag == QLatin1String("int32") && v.isDouble())
        return QVariant(static_cast<qint32>(v.toInteger()));
    if (tag == QLatin1String("double") && v.isDouble())
        return QVariant(v.toDouble());
    return std::nullopt;
}

bool IsSecretKey(const QString &fileName, const QString &key)
{
    return fileName == QLatin1String("roaming.json") && SecretStore::IsSecretKey(key);
}


constexpr qint64 kMaxFileBytes = 4 * 1024 * 1024;

void TellLocked(const QString &path)
{
    Notices::Instance().Post(
        QStringLiteral("The settings file %1 could not be locked. The settings already loaded are used.").arg(path));
}

std::atomic<bool> writeBehind{false};
std::atomic<int> writesBehind{0};

// One thread writes for every container: the writes never overlap, and no pool job reading a
// reply waits behind a sync to disk.
QThreadPool &Writer()
{
    static QThreadPool *const pool = [] {
        auto *p = new QThreadPool; // never destroyed: a write may still run while the process ends
        p->setMaxThreadCount(1);
        return p;
    }();
    return *pool;
}

// A burst of changes (the settings read at start, a page's choices) comes over a few turns of the
// event loop: the writer waits this long before taking the changes.
constexpr int kGatherMs = 50;
// Writes behind that met another process's lock are tried this many times more; after that the
// next change or Flush writes them.
constexpr int kLockedRetries = 3;

QByteArray Encoded(const QJsonObject &undecoded, const QHash<QString, QVariant> &values)
{
    // Starts from the entries that could not be decoded, so that they survive a rewrite; a value
    // under the same key replaces the undecoded one.
    QJsonObject object = undecoded;
    for (auto it = values.begin(); it != values.end(); ++it) {
        if (auto encoded = Encode(it.value()))
            object.insert(it.key(), *encoded);
    }
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}
} // namespace

SettingsContainer::SettingsContainer(QString fileName) : m_fileName(std::move(fileName)) {}

SettingsContainer::~SettingsContainer()
{
    // A queued write holds this container.
    if (m_everQueued)
        WaitForWritesBehind();
}

void SettingsContainer::SetWriteBehind(bool on)
{
    writeBehind.store(on);
}

void SettingsContainer::WaitForWritesBehind()
{
    Writer().waitForDone();
}

int SettingsContainer::WritesBehind()
{
    return writesBehind.load();
}

QString SettingsContainer::FilePath() const
{
    return ConfigFolder() + QLatin1Char('/') + m_fileName;
}

// A missing file gives an empty result without a notice. A damaged or unreadable one clears
// writable, which tells the caller not to replace the file; it is set again only once KeepAside
// has returned a name. Pass keepAside only while holding the file's lock, as another process could
// be replacing the file otherwise.
SettingsContainer::Stored SettingsContainer::ReadFile(bool keepAside) const
{
    Stored stored;
    const QString path = FilePath();
    const FileRead read = ReadRegularFile(path, kMaxFileBytes);
    if (read.status == FileRead::Missing)
        return stored;
    QJsonObject object;
    bool damaged = read.status != FileRead::Read;
    if (!damaged) {
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(read.bytes, &error);
        // An array at the top level parses without error but holds no keys, so it counts as
        // damaged too.
        damaged = error.error != QJsonParseError::NoError || !document.isObject();
        object = document.object();
    }
    if (damaged) {
        // Never written over: kept for inspection, and the app starts empty rather than refuse to run.
        stored.writable = false;
        if (!keepAside)
            return stored;
        const QString aside = KeepAside(path, QStringLiteral(".corrupt"));
        if (aside.isNull()) {
            Notices::Instance().Post(QStringLiteral("The settings file %1 could not be read; defaults are used.").arg(path));
            return stored;
        }
        stored.writable = true;
        Notices::Instance().Post(
            (read.status == FileRead::Read
                 ? QStringLiteral("The settings file was damaged and has been kept as %1. Default settings are used.")
                 : QStringLiteral("The settings file could not be read and has been kept as %1. Default settings are used."))
                .arg(aside));
        return stored;
    }
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (auto value = Decode(it.value()))
            stored.values.insert(it.key(), *value);
        else
            stored.undecoded.insert(it.key(), it.value());
    }
    return stored;
}

void SettingsContainer::NoteLoaded() const
{
    const QFileInfo info(FilePath());
    // A missing file is noted as a null time and size -1, which differs from an empty file's 0, so
    // its creation is noticed.
    m_loadedModified = info.exists() ? info.lastModified() : QDateTime();
    m_loadedSize = info.exists() ? info.size() : -1;
    m_loaded = true;
}

std::chrono::milliseconds SettingsContainer::NextLockWait() const
{
    // While another holds the lock, one long wait, not one per change.
    return m_lockFailed ? std::chrono::milliseconds(100) : LockWait();
}

// The caller holds m_mutex. The key leaves undecoded first because Encoded starts from there: a
// removed key would otherwise come back with the next write.
void SettingsContainer::ApplyUnsaved(Stored &stored) const
{
    for (auto it = m_unsaved.begin(); it != m_unsaved.end(); ++it) {
        stored.undecoded.remove(it.key());
        if (*it)
            stored.values.insert(it.key(), **it);
        else
            stored.values.remove(it.key());
    }
}

// The caller holds m_mutex. An unchanged file costs a look at its time and size, not a read.
void SettingsContainer::RefreshIfChanged() const
{
    const QFileInfo info(FilePath());
    const QDateTime modified = info.exists() ? info.lastModified() : QDateTime();
    const qint64 size = info.exists() ? info.size() : -1;
    if (m_loaded && modified == m_loadedModified && size == m_loadedSize)
        return;
    if (writeBehind.load()) {
        // Writes are renames, so the file read as it stands is whole; no wait for the lock. A
        // damaged file is kept aside by the next write, which holds the lock.
        Stored stored = ReadFile(false);
        if (stored.writable) {
            ApplyUnsaved(stored);
            m_values = std::move(stored.values);
            m_undecoded = std::move(stored.undecoded);
        }
        // Noted even when the file was damaged, so that the same bad file is not parsed again at
        // each lookup; the values in memory stay as they were.
        NoteLoaded();
        return;
    }
    FileLock lock(FilePath() + QStringLiteral(".lock"), NextLockWait());
    m_lockFailed = !lock.IsLocked();
    if (!lock.IsLocked())
        TellLocked(FilePath());
    // Without the lock the file is still read (writes are renames), but an unreadable one stays put.
    Stored stored = ReadFile(lock.IsLocked());
    if (stored.writable) {
        ApplyUnsaved(stored);
        m_values = std::move(stored.values);
        m_undecoded = std::move(stored.undecoded);
    }
    NoteLoaded();
}

// The caller holds the file's lock and m_mutex. The new time and size are noted so that this write
// is not taken for another process's change and read back.
bool SettingsContainer::WriteFileLocked(const Stored &stored)
{
    if (!ReplaceFile(FilePath(), Encoded(stored.undecoded, stored.values)))
        return false;
    NoteLoaded();
    return true;
}

// The caller holds m_mutex. One queued job serves all the changes made before it takes them: ten
// settings changed within the 50 ms wait cause one write.
void SettingsContainer::QueueWriteBehind()
{
    if (m_writeQueued)
        return;
    m_writeQueued = true;
    m_everQueued = true;
    Writer().start([this] { WriteBehind(); });
}

// Runs on the writer's thread. m_mutex is held only for short steps, not while waiting for the
// lock, reading or writing the file, so lookups and changes on other threads go on meanwhile.
void SettingsContainer::WriteBehind()
{
    QThread::msleep(kGatherMs);
    {
        QMutexLocker guard(&m_mutex);
        // Cleared before the changes are copied: one that arrives in between is written now and
        // also queues a job, which then finds m_unsaved empty and returns. Clearing it after the
        // copy could leave a change with no job to write it.
        m_writeQueued = false; // changes from here on queue the next write
        if (m_unsaved.isEmpty())
            return;
    }
    const QString path = FilePath();
    FileLock lock(path + QStringLiteral(".lock"), LockWait());
    if (!lock.IsLocked()) {
        TellLocked(path);
        QMutexLocker guard(&m_mutex);
        m_lockFailed = true;
        if (m_lockedRetries++ < kLockedRetries)
            QueueWriteBehind();
        return;
    }
    // Taken under the file's lock: a Flush or an earlier write cannot slip in between.
    QHash<QString, std::optional<QVariant>> writing;
    {
        QMutexLocker guard(&m_mutex);
        writing = m_unsaved;
    }
    Stored stored = ReadFile(true);
    if (!stored.writable)
        return; // kept in memory; Flush says it failed
    // Uses the copy, not ApplyUnsaved, because m_mutex is not held here and m_unsaved may be
    // changing.
    for (auto it = writing.begin(); it != writing.end(); ++it) {
        stored.undecoded.remove(it.key());
        if (*it)
            stored.values.insert(it.key(), **it);
        else
            stored.values.remove(it.key());
    }
    const bool written = ReplaceFile(path, Encoded(stored.undecoded, stored.values));
    QMutexLocker guard(&m_mutex);
    m_lockFailed = false;
    m_lockedRetries = 0;
    if (!written)
        return;
    ++writesBehind;
    for (auto it = writing.begin(); it != writing.end(); ++it) {
        // Only what was written is dropped. If a key was written as 12 and set to 14 meanwhile,
        // the two differ, so 14 stays unsaved for the job that change queued.
        const auto now = m_unsaved.constFind(it.key());
        if (now != m_unsaved.constEnd() && *now == *it)
            m_unsaved.remove(it.key());
    }
    // What the file holds now, changes made meanwhile on top; read again at the next lookup, since
    // another process may have written after this write.
    ApplyUnsaved(stored);
    m_values = std::move(stored.values);
    m_undecoded = std::move(stored.undecoded);
    m_loaded = false;
}

SettingsContainer::ChangeResult SettingsContainer::Change(const QString &key, const std::optional<QVariant> &value)
{
    QMutexLocker guard(&m_mutex);
    if (writeBehind.load()) {
        RefreshIfChanged();
        ChangeResult result;
        // An undecoded entry counts as present, so Remove reports true for it although HasKey says
        // false.
        result.had = m_values.contains(key) || m_undecoded.contains(key);
        result.stored = true;
        if (!value && !result.had)
            return result; // nothing to write
        m_undecoded.remove(key);
        if (value)
            m_values.insert(key, *value);
        else
            m_values.remove(key);
        // A removal is recorded as an empty optional: merely dropping the key from memory would
        // let the next read of the file bring it back.
        m_unsaved.insert(key, value);
        QueueWriteBehind();
        return result;
    }
    FileLock lock(FilePath() + QStringLiteral(".lock"), NextLockWait());
    m_lockFailed = !lock.IsLocked();
    Stored stored;
    bool fromFile = false;
    if (lock.IsLocked()) {
        stored = ReadFile(true);
        fromFile = stored.writable;
    } else {
        TellLocked(FilePath());
    }
    if (fromFile) {
        ApplyUnsaved(stored);
    } else {
        // What this process has (its unsaved changes included) goes on.
        stored.values = m_values;
        stored.undecoded = m_undecoded;
    }
    ChangeResult result;
    result.had = stored.values.contains(key) || stored.undecoded.contains(key);
    stored.undecoded.remove(key);
    if (value)
        stored.values.insert(key, *value);
    else
        stored.values.remove(key);
    // Memory takes the change before the write, so it is in effect for this process even if the
    // write fails.
    m_values = stored.values;
    m_undecoded = stored.undecoded;
    if (!fromFile) {
        m_unsaved.insert(key, value);
        return result;
    }
    // With older changes still unsaved the write goes ahead even if this key was absent, since
    // stored already has them merged in.
    if (!value && !result.had && m_unsaved.isEmpty()) {
        result.stored = true; // nothing to write
        return result;
    }
    result.stored = WriteFileLocked(stored);
    // The file now holds the earlier unsaved changes too. After a failure they are still in
    // m_unsaved, and this one joins them.
    if (result.stored)
        m_unsaved.clear();
    else
        m_unsaved.insert(key, value);
    return result;
}

// False means refused or not written yet: if the lock or the write failed, the value is still in
// effect here and a later change or Flush writes it. With write-behind on, true means queued, not
// on disk.
bool SettingsContainer::Insert(const QString &key, const QVariant &value)
{
    if (!Encode(value))
        return false;
    if (IsSecretKey(m_fileName, key)) {
        if (value.typeId() != QMetaType::QString)
            return false;
        SecretStore::Instance().Set(key, value.toString());
        return true;
    }
    return Change(key, value).stored;
}

std::optional<QVariant> SettingsContainer::Lookup(const QString &key) const
{
    if (IsSecretKey(m_fileName, key)) {
        if (auto secret = SecretStore::Instance().Get(key))
            return QVariant(*secret);
        return std::nullopt;
    }
    QMutexLocker guard(&m_mutex);
    RefreshIfChanged();
    auto it = m_values.constFind(key);
    if (it == m_values.constEnd())
        return std::nullopt;
    return *it;
}

QString SettingsContainer::LookupText(const QString &key) const
{
    const auto value = Lookup(key);
    // A missing key and a value of another type both give a null string.
    return value && value->typeId() == QMetaType::QString ? value->toString() : QString();
}

bool SettingsContainer::HasKey(const QString &key) const
{
    return Lookup(key).has_value();
}

bool SettingsContainer::Remove(const QString &key)
{
    if (IsSecretKey(m_fileName, key))
        return SecretStore::Instance().Remove(key);
    return Change(key, std::nullopt).had;
}

QStringList SettingsContainer::Keys() const
{
    QMutexLocker guard(&m_mutex);
    RefreshIfChanged();
    return m_values.keys();
}

bool SettingsContainer::Flush()
{
    // Waits before taking m_mutex: the writer needs that mutex to finish, so waiting with it held
    // would deadlock.
    if (m_everQueued)
        WaitForWritesBehind();
    QMutexLocker guard(&m_mutex);
    if (m_unsaved.isEmpty())
        return true;
    FileLock lock(FilePath() + QStringLiteral(".lock"), LockWait());
    if (!lock.IsLocked())
        return false;
    Stored stored = ReadFile(true);
    if (!stored.writable)
        return false;
    // The file is read afresh and only the unsaved keys are laid over it, so other processes'
    // changes to other keys are kept.
    ApplyUnsaved(stored);
    if (!WriteFileLocked(stored))
        return false;
    m_values = std::move(stored.values);
    m_undecoded = std::move(stored.undecoded);
    m_unsaved.clear();
    m_lockFailed = false;
    return true;
}

void SettingsContainer::Clear()
{
    // A write already under way could otherwise put the file back after its removal.
    if (m_everQueued)
        WaitForWritesBehind();
    QMutexLocker guard(&m_mutex);
    QFile::remove(FilePath());
    m_values.clear();
    m_undecoded = {};
    m_unsaved.clear();
    m_loaded = false;
}

SettingsContainer &ApplicationData::LocalSettings()
{
    static SettingsContainer local(QStringLiteral("local.json"));
    return local;
}

SettingsContainer &ApplicationData::RoamingSettings()
{
    static SettingsContainer roaming(QStringLiteral("roaming.json"));
    return roaming;
}

bool ApplicationData::FlushAll()
{
    bool all = true;
    for (SettingsContainer *settings : {&LocalSettings(), &RoamingSettings()}) {
        bool flushed = false;
        // A failed Flush keeps its changes, so it can be tried again, up to three times. The
        // second container gets its turn even if the first one failed, and the result is true only
        // if both succeeded.
        for (int attempt = 0; attempt < 3 && !flushed; ++attempt)
            flushed = settings->Flush();
        all = all && flushed;
    }
    return all;
}

} // namespace platform
