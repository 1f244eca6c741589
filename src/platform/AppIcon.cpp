/*
 * Looks the icon up in the desktop's theme first and falls back to the built-in picture; another
 * process can't read a Qt resource, so the notification path writes it out to a file.
 */
#include "platform/AppIcon.h"

#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

namespace platform {

QIcon AppIcon()
{
    return QIcon::fromTheme(QString::fromLatin1(kAppIconName), QIcon(QString::fromLatin1(kAppIconResource)));
}

QString NotificationIcon()
{
    if (QIcon::hasThemeIcon(QString::fromLatin1(kAppIconName)))
        return QString::fromLatin1(kAppIconName);
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    const QString path = folder + QStringLiteral("/brindlecap.svg");
    // Only a plain file of our own: a link planted there is replaced, never written through.
    const auto ours = [&path] {
        const QFileInfo info(path);
        return info.isFile() && !info.isSymLink();
    };
    QFile built(QString::fromLatin1(kAppIconResource));
    if (!ours() && built.open(QIODevice::ReadOnly) && QDir().mkpath(folder))
        ReplaceFile(path, built.readAll());
    // Checked again, since opening, mkpath or the write may have failed; the theme name is then
    // returned although the theme lacks it.
    return ours() ? QUrl::fromLocalFile(path).toString() : QString::fromLatin1(kAppIconName);
}

} // namespace platform
