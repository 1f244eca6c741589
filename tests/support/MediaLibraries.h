#pragma once
// Libraries a process has mapped: the media stack (the media library, and through it the sound
// server's client and its codecs, but the Opus codec, which the web engine links too), and Qt Widgets.
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QString>
#include <QStringList>
#include <initializer_list>

namespace testsupport {

// The mapped files whose names start with one of `prefixes`, sorted; `maps` is a process's maps file.
inline QStringList LibrariesMapped(const QString &maps, std::initializer_list<const char *> prefixes)
{
    QFile file(maps);
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("(%1 unreadable)").arg(maps)};
    QSet<QString> found;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const qsizetype path = line.indexOf('/');
        if (path < 0)
            continue;
        const QString name = QFileInfo(QString::fromLocal8Bit(line.mid(path))).fileName();
        for (const char *prefix : prefixes)
            if (name.startsWith(QLatin1String(prefix)))
                found << name;
    }
    QStringList names(found.begin(), found.end());
    names.sort();
    return names;
}

inline QStringList MediaLibrariesMapped(const QString &maps = QStringLiteral("/proc/self/maps"))
{
    return LibrariesMapped(maps, {"libQt6Multimedia", "libpulse", "libsndfile", "libFLAC", "libvorbis", "libogg", "libmp3lame",
                                  "libmpg123", "libasyncns"});
}

// Qt Widgets, and the app's module that makes its app object with them.
inline QStringList WidgetsMapped(const QString &maps)
{
    return LibrariesMapped(maps, {"libQt6Widgets", "brindlecap-widgets"});
}

} // namespace testsupport
