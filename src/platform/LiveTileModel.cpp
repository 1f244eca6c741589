#include "platform/LiveTileModel.h"

#include "platform/Paths.h"
#include "platform/TileUpdater.h"

#include <QDir>
#include <QFileInfo>

namespace platform {

LiveTileModel::LiveTileModel(QObject *parent)
    : QObject(parent)
{
    // The folder, not the file: the file is replaced whole on every write.
    const QString folder = QFileInfo(TileUpdater::FilePath()).absolutePath();
    QDir().mkpath(folder);
    m_watcher.addPath(folder);
    if (QFileInfo::exists(TileUpdater::FilePath()))
        m_watcher.addPath(TileUpdater::FilePath());
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &LiveTileModel::Reload);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &LiveTileModel::Reload);
    Reload();
}

void LiveTileModel::Reload()
{
    // A tile holds each item in several sizes (square, wide, large), each starting with the same
    // headline: one line per headline here.
    QStringList entries;
    QStringList headlines;
    for (const auto &n : TileUpdater::Read()) {
        QStringList texts;
        for (const QString &t : n.Texts)
            if (!t.isEmpty())
                texts << t;
        if (texts.isEmpty() || headlines.contains(texts.first()))
            continue;
        headlines << texts.first();
        entries << texts.join(QStringLiteral(" · "));
    }
    if (QFileInfo::exists(TileUpdater::FilePath()) && !m_watcher.files().contains(TileUpdater::FilePath()))
        m_watcher.addPath(TileUpdater::FilePath());
    if (entries == m_entries)
        return;
    m_entries = entries;
    emit Changed();
}

} // namespace platform
