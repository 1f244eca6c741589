#include "platform/AppIcon.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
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
    QFile built(QString::fromLatin1(kAppIconResource));
    if (!QFileInfo::exists(path) && built.open(QIODevice::ReadOnly) && QDir().mkpath(folder)) {
        QSaveFile copy(path);
        if (copy.open(QIODevice::WriteOnly)) {
            copy.write(built.readAll());
            copy.commit();
        }
    }
    return QFileInfo::exists(path) ? QUrl::fromLocalFile(path).toString() : QString::fromLatin1(kAppIconName);
}

} // namespace platform
