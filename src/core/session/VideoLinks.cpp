#include "core/session/VideoLinks.h"

#include "core/session/MediaHosts.h"

#include <QRegularExpression>
#include <QStringList>

namespace VideoLinks {
namespace {
bool IsId(const QString &id)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_-]+$"));
    return pattern.match(id).hasMatch();
}

// Host and port as a site name is written ("name" or "name:port").
QString SiteOf(const QUrl &url)
{
    const QString host = url.host().toLower();
    return url.port() < 0 ? host : host + QLatin1Char(':') + QString::number(url.port());
}
} // namespace

std::optional<QString> ParseYouTubeId(const std::optional<QString> &link)
{
    if (!link)
        return std::nullopt;
    QString id;
    // Every "?" opens a query part; within each, the pieces are split at "&".
    const QStringList parts = link->section(QLatin1Char('#'), 0, 0).split(QLatin1Char('?'));
    for (qsizetype p = 1; p < parts.size(); ++p)
        for (const QString &piece : parts[p].split(QLatin1Char('&')))
            if (piece.startsWith(QLatin1String("v=")))
                id = piece.mid(2);
    if (id.isEmpty()) {
        const QUrl url(*link, QUrl::StrictMode);
        if (url.isValid() && SiteOf(url) == MediaHosts::VideoSiteShortLinkName())
            id = url.path().section(QLatin1Char('/'), 1, 1);
    }
    if (!IsId(id))
        return std::nullopt;
    return id;
}

QUrl WatchAddress(const QString &id)
{
    return QUrl(QStringLiteral("https://") + MediaHosts::VideoSiteWebName() + QStringLiteral("/watch?v=") + id);
}

} // namespace VideoLinks
