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

} // namespace ServiceNames
