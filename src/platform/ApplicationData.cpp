#include "platform/ApplicationData.h"

#include "platform/Notices.h"
#include "platform/Paths.h"
#include "platform/SecretStore.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QMutexLocker>
#include <QSaveFile>

namespace platform {
namespace {
// File form: {"Key": ["text"|"bool"|"int32"|"double", value], ...}; the tag keeps int32 and double apart.
std::optional<QJsonArray> Encode(const QVariant &value)
{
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
} // namespace

SettingsContainer::SettingsContainer(QString fileName) : m_fileName(std::move(fileName)) {}

QString SettingsContainer::FilePath() const
{
    return ConfigFolder() + QLatin1Char('/') + m_fileName;
}

QHash<QString, QVariant> SettingsContainer::ReadFileLocked() const
{
    QHash<QString, QVariant> values;
    const QString path = FilePath();
    QFile file(path);
    if (!file.exists())
        return values;
    if (!file.open(QIODevice::ReadOnly)) {
        Notices::Instance().Post(QStringLiteral("The settings file %1 could not be read; defaults are used.").arg(path));
        return values;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        // Keep the user's file for inspection; start empty rather than refuse to run.
        const QString aside = path + QStringLiteral(".corrupt");
        QFile::remove(aside);
        QFile::rename(path, aside);
        Notices::Instance().Post(
            QStringLiteral("The settings file was damaged and has been kept as %1. Default settings are used.").arg(aside));
        return values;
    }
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (auto value = Decode(it.value()))
            values.insert(it.key(), *value);
    }
    return values;
}

void SettingsContainer::RefreshIfChanged() const
{
    const QFileInfo info(FilePath());
    const QDateTime modified = info.exists() ? info.lastModified() : QDateTime();
    const qint64 size = info.exists() ? info.size() : -1;
    if (m_loaded && modified == m_loadedModified && size == m_loadedSize)
        return;
    QLockFile lock(FilePath() + QStringLiteral(".lock"));
    lock.lock();
    m_values = ReadFileLocked();
    const QFileInfo after(FilePath());
    m_loadedModified = after.exists() ? after.lastModified() : QDateTime();
    m_loadedSize = after.exists() ? after.size() : -1;
    m_loaded = true;
}

bool SettingsContainer::WriteFileLocked(const QHash<QString, QVariant> &values)
{
    QJsonObject object;
    for (auto it = values.begin(); it != values.end(); ++it) {
        if (auto encoded = Encode(it.value()))
            object.insert(it.key(), *encoded);
    }
    QSaveFile file(FilePath());
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QJsonDocument(object).toJson(QJsonDocument::Indented));
    if (!file.commit())
        return false;
    const QFileInfo info(FilePath());
    m_loadedModified = info.lastModified();
    m_loadedSize = info.size();
    m_loaded = true;
    return true;
}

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
    QMutexLocker guard(&m_mutex);
    QLockFile lock(FilePath() + QStringLiteral(".lock"));
    lock.lock();
    QHash<QString, QVariant> values = ReadFileLocked();
    values.insert(key, value);
    m_values = values;
    return WriteFileLocked(values);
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
    QMutexLocker guard(&m_mutex);
    QLockFile lock(FilePath() + QStringLiteral(".lock"));
    lock.lock();
    QHash<QString, QVariant> values = ReadFileLocked();
    const bool removed = values.remove(key) > 0;
    m_values = values;
    if (removed)
        WriteFileLocked(values);
    return removed;
}

QStringList SettingsContainer::Keys() const
{
    QMutexLocker guard(&m_mutex);
    RefreshIfChanged();
    return m_values.keys();
}

void SettingsContainer::Clear()
{
    QMutexLocker guard(&m_mutex);
    QFile::remove(FilePath());
    m_values.clear();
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

} // namespace platform
