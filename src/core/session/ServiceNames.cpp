/*
 * Tests names and listing paths against fixed patterns; IsListingPath() cuts a path at its slashes
 * and hands the name parts to the other two checks.
 */
#include "core/session/ServiceNames.h"

#include <QRegularExpression>

namespace ServiceNames {

bool IsSubRedditName(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_]{2,21}(\\+[A-Za-z0-9_]{2,21})*/?$"));
    return pattern.match(name).hasMatch();
}

bool IsUserName(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_-]{3,20}$"));
    return pattern.match(name).hasMatch();
}

bool IsListingPath(const QString &path)
{
    QString trimmed = path;
    while (trimmed.endsWith(u'/'))
        trimmed.chop(1);
    // "/" and "//" are cut down to nothing as well, and count as the front page.
    if (trimmed.isEmpty())
        return true;
    const QStringList parts = trimmed.split(u'/');
    // "/r/pics" splits into "", "r" and "pics", so a path without its leading slash fails on the
    // first part.
    if (parts.size() == 3 && parts[0].isEmpty() && parts[1] == u"r")
        return IsSubRedditName(parts[2]) && !parts[2].endsWith(u'/');
    static const QRegularExpression multi(QStringLiteral("^[A-Za-z0-9_]{1,50}$"));
    if (parts.size() >= 3 && parts[0].isEmpty() && parts[1] == u"user" && IsUserName(parts[2]))
        return parts.size() == 3 || (parts.size() == 4 && parts[3] == u"saved")
            || (parts.size() == 5 && parts[3] == u"m" && multi.match(parts[4]).hasMatch());
    return false;
}

} // namespace ServiceNames
