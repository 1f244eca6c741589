#pragma once
// The media stack's libraries a process has mapped: the media library, and through it the sound
// server's client and its codecs (but the Opus codec, which the web engine links too).
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QString>
#include <QStringList>

namespace testsupport {

// By file name, sorted; `maps` is a process's maps file.
inline QStringList MediaLibrariesMapped(const QString &maps = QStringLiteral("/proc/self/maps"))
{
    static const char *const kLibraries[] = {"libQt6Multimedia", "libpulse", "libsndfile", "libFLAC", "libvorbis",
                                             "libogg", "libmp3lame", "libmpg123", "libasyncns"};
    QFile file(maps);
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("(%1 unreadable)").arg(maps)};
    QSet<QString> found;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const qsizetype path = line.indexOf('/');
        if (path < 0)
            continue;
        const QString name = QFileInfo(QString::fromLocal8Bit(line.mid(path))).fileName();
        for (const char *library : kLibraries)
            if (name.startsWith(QLatin1String(library)))
                found << name;
    }
    QStringList names(found.begin(), found.end());
    names.sort();
    return names;
}

} // namespace testsupport
