#include "core/session/VideoLinks.h"

#include "platform/ApplicationData.h"

#include <QRegularExpression>
#include <QStringList>

namespace VideoLinks {
namespace {
QString HostName(const QString &key, const QString &fallback)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9.-]+(:[0-9]+)?$"));
    const QString configured = platform::ApplicationData::LocalSettings().LookupText(key);
    return plain.match(configured).hasMatch() ? configured.toLower() : fallback;
}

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

Sites ConfiguredSites()
{
    return Sites{
        HostName(MainHostKey, QStringLiteral("youtube.com")),
        HostName(WebHostKey, QStringLiteral("www.youtube.com")),
        HostName(MobileHostKey, QStringLiteral("m.youtube.com")),
        HostName(ShortLinkHostKey, QStringLiteral("youtu.be")),
    };
}

std::optional<QString> ParseYouTubeId(const std::optional<QString> &link, const Sites &sites)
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
        if (url.isValid() && SiteOf(url) == sites.shortLink)
            id = url.path().section(QLatin1Char('/'), 1, 1);
    }
    if (!IsId(id))
        return std::nullopt;
    return id;
}

std::optional<QString> ParseYouTubeId(const std::optional<QString> &link)
{
    return ParseYouTubeId(link, ConfiguredSites());
}

QUrl WatchAddress(const QString &id, const Sites &sites)
{
    return QUrl(QStringLiteral("https://") + sites.web + QStringLiteral("/watch?v=") + id);
}

QUrl WatchAddress(const QString &id)
{
    return WatchAddress(id, ConfiguredSites());
}

} // namespace VideoLinks
