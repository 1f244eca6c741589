#pragma once
// Video-site links: the video id a post's link names, and the site's own watch address for it,
// which is what another app or device is handed.
#include <QString>
#include <QUrl>
#include <optional>

namespace VideoLinks {

// The site's host names; each a local setting whose default is the real host.
struct Sites
{
    QString main;      // "youtube.com"
    QString web;       // "www.youtube.com"
    QString mobile;    // "m.youtube.com"
    QString shortLink; // "youtu.be"
};
inline const QString MainHostKey = QStringLiteral("VideoSiteMainHost");
inline const QString WebHostKey = QStringLiteral("VideoSiteWebHost");
inline const QString MobileHostKey = QStringLiteral("VideoSiteMobileHost");
inline const QString ShortLinkHostKey = QStringLiteral("VideoSiteShortLinkHost");
Sites ConfiguredSites();

// The value of the query key "v" (the last one wins), else on the short-link host the first path
// segment. None for an absent link, or when the id is empty or holds anything but letters,
// digits, "_" and "-".
std::optional<QString> ParseYouTubeId(const std::optional<QString> &link, const Sites &sites);
std::optional<QString> ParseYouTubeId(const std::optional<QString> &link);

// "https://" + web host + "/watch?v=" + id.
QUrl WatchAddress(const QString &id, const Sites &sites);
QUrl WatchAddress(const QString &id);

} // namespace VideoLinks
