#pragma once
// What the app and its libraries may print about the desktop they run on, each at most once: no
// user service manager, no sound server, no screen saver, no runtime folder, the web engine's
// sandbox turned off by the environment (QTWEBENGINE_DISABLE_SANDBOX, as root in a container).
#include <QMap>
#include <QRegularExpression>
#include <QStringList>

namespace testsupport {

// The lines that are not on that list, and those on it said more than once.
inline QStringList UnwantedLogLines(const QStringList &lines)
{
    static const QList<QRegularExpression> desktop = [] {
        QList<QRegularExpression> list;
        for (const char *pattern : {
                 R"(^brindlecap\.scheduler: no systemd user manager here: the background tasks are written as units and start with the next session$)",
                 R"(^brindlecap\.sound: no sound server here: videos play without sound$)",
                 R"(^brindlecap\.display: no screen saver answered here: a playing video cannot keep the screen on \([\w.]+\)$)",
                 R"(^QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to '[^']*'$)",
                 R"(^Sandboxing disabled by user\.$)",
             })
            list << QRegularExpression(QString::fromLatin1(pattern));
        return list;
    }();
    QStringList unwanted;
    QMap<int, int> seen;
    for (const QString &line : lines) {
        if (line.trimmed().isEmpty())
            continue;
        int at = -1;
        for (int i = 0; i < desktop.size() && at < 0; ++i)
            if (desktop.at(i).match(line).hasMatch())
                at = i;
        if (at < 0 || ++seen[at] > 1)
            unwanted << line;
    }
    return unwanted;
}

} // namespace testsupport
