#pragma once
#include <QDateTime>
#include <QHash>
#include <QMutex>
#include <QString>
#include <QVariant>
#include <optional>

namespace platform {

// A typed key/value container stored as one JSON file in the config folder.
// Values are text (QString), bool, int32 (qint32) or double; other types are refused.
// Every change re-reads the file under a lock, applies itself and writes the whole file
// atomically, so the app and the background program can write at once without losing keys.
class SettingsContainer
{
public:
    explicit SettingsContainer(QString fileName);

    // False when the value's type is not one of the four.
    bool Insert(const QString &key, const QVariant &value);
    std::optional<QVariant> Lookup(const QString &key) const;
    // The text stored under key; a null string when absent or not text.
    QString LookupText(const QString &key) const;
    bool HasKey(const QString &key) const;
    bool Remove(const QString &key);
    QStringList Keys() const;
    // Forget everything (file included); tests only.
    void Clear();

    QString FilePath() const;

private:
    QHash<QString, QVariant> ReadFileLocked() const;
    void RefreshIfChanged() const;
    bool WriteFileLocked(const QHash<QString, QVariant> &values);

    QString m_fileName;
    mutable QMutex m_mutex;
    mutable QHash<QString, QVariant> m_values;
    mutable QDateTime m_loadedModified;
    mutable qint64 m_loadedSize = -1;
    mutable bool m_loaded = false;
};

// The app's two containers. Roaming holds the account keys; its secret keys ("AccessToken",
// "RefreshToken") are kept by SecretStore, never in the roaming file.
class ApplicationData
{
public:
    static SettingsContainer &LocalSettings();
    static SettingsContainer &RoamingSettings();
};

} // namespace platform
