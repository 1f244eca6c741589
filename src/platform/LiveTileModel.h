#pragma once
#include <QFileSystemWatcher>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace platform {

// The tile as the tray shows it: one line per notification of livetile.json, kept in step with
// the file the background program writes.
class LiveTileModel : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(LiveTile)
    QML_SINGLETON
    Q_PROPERTY(QStringList entries READ Entries NOTIFY Changed)
    Q_PROPERTY(QString tooltip READ Tooltip NOTIFY Changed)
    Q_PROPERTY(int count READ Count NOTIFY Changed)
public:
    explicit LiveTileModel(QObject *parent = nullptr);

    QStringList Entries() const { return m_entries; }
    QString Tooltip() const { return m_entries.value(0); }
    int Count() const { return int(m_entries.size()); }
    void Reload();

signals:
    void Changed();

private:
    QFileSystemWatcher m_watcher;
    QStringList m_entries;
};

} // namespace platform
