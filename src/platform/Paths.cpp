#include "platform/Paths.h"

#include <QDir>
#include <QStandardPaths>

namespace platform {
namespace {
QString Ensure(const QString &path)
{
    QDir().mkpath(path);
    return path;
}

// QStandardPaths reads XDG_* on every call, so tests can point the app at a temporary home.
QString XdgOr(const char *variable, const QString &fallbackBelowHome)
{
    const QString value = qEnvironmentVariable(variable);
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return value;
    return QDir::homePath() + fallbackBelowHome;
}
} // namespace

QString ConfigFolder()
{
    return Ensure(XdgOr("XDG_CONFIG_HOME", QStringLiteral("/.config")) + QStringLiteral("/brindlecap"));
}

QString LocalFolder()
{
    return Ensure(XdgOr("XDG_DATA_HOME", QStringLiteral("/.local/share")) + QStringLiteral("/brindlecap"));
}

QString PicturesFolder()
{
    QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (pictures.isEmpty())
        pictures = QDir::homePath() + QStringLiteral("/Pictures");
    return Ensure(pictures);
}

} // namespace platform
