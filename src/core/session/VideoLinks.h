#pragma once
// Video-site links: the video id a post's link names, and the site's own watch address for it,
// which is what another app or device is handed. The site's hosts are MediaHosts' settings.
#include <QString>
#include <QUrl>
#include <optional>

namespace VideoLinks {

// The value of the query key "v" (the last one wins), else on the short-link host the first path
// segment. None for an absent link, or when the id is empty or holds anything but letters,
// digits, "_" and "-".
std::optional<QString> ParseYouTubeId(const std::optional<QString> &link);

// "https://" + web host + "/watch?v=" + id.
QUrl WatchAddress(const QString &id);

} // namespace VideoLinks
