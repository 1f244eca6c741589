#pragma once
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

// The outside hosts media links are told apart by, and the addresses the loaders ask. Each is a
// local setting whose default is the real host, so tests and the demo can point them at loopback.
// A host name setting is "name" or "name:port"; a list setting holds such names split by ",".
class MediaHosts
{
public:
    static inline const QString VideoSiteHostsKey = QStringLiteral("VideoSiteHosts");
    static inline const QString ClipHostsKey = QStringLiteral("ClipHosts");
    static inline const QString ClipApiHostKey = QStringLiteral("ClipApiHost");
    static inline const QString ImageHostNamesKey = QStringLiteral("ImageHostNames");
    static inline const QString ImageHostMainNameKey = QStringLiteral("ImageHostMainName");
    static inline const QString ImageHostMobileNameKey = QStringLiteral("ImageHostMobileName");
    static inline const QString ImageHostDirectNameKey = QStringLiteral("ImageHostDirectName");
    static inline const QString ImageHostWebKey = QStringLiteral("ImageHostWeb");
    static inline const QString GifHostNamesKey = QStringLiteral("GifHostNames");
    static inline const QString GifApiHostKey = QStringLiteral("GifApiHost");
    static inline const QString GifWebHostKey = QStringLiteral("GifWebHost");
    static inline const QString GifLegacyHostKey = QStringLiteral("GifLegacyHost");
    static inline const QString GifTranscoderHostKey = QStringLiteral("GifTranscoderHost");
    static inline const QString GifSiteHostsKey = QStringLiteral("GifSiteHosts");
    static inline const QString AppStoreHostsKey = QStringLiteral("AppStoreHosts");
    static inline const QString VideoResolverKey = QStringLiteral("VideoResolverProgram");
    static inline const QString VideoResolverTimeoutKey = QStringLiteral("VideoResolverTimeoutMs");
    static inline const QString VideoSiteWebNameKey = QStringLiteral("VideoSiteWebHost");
    static inline const QString VideoSiteShortLinkNameKey = QStringLiteral("VideoSiteShortLinkHost");

    // Link roles: each a list of host names.
    static QStringList VideoSiteHosts();   // "youtube.com", "youtu.be"
    static QStringList ClipHosts();        // "streamable.com"
    static QStringList ImageHostNames();   // "imgur.com" (its subdomains included)
    static QStringList GifHostNames();     // "gfycat.com"
    static QStringList GifSiteHosts();     // "giphy.com"
    // The service's own picture host and short-link domain, and its video host (ServiceHosts' settings).
    static QStringList ServiceMediaHosts(); // "i.redd.it", "redd.it"
    static QStringList ServiceVideoHosts(); // "v.redd.it"
    // Pages of the platform's app store, which the inline web view does not show.
    static QStringList AppStoreHosts();    // "microsoft.com"

    // The image host's main, mobile and direct-image names, written into links as they are.
    static QString ImageHostMainName();    // "imgur.com"
    static QString ImageHostMobileName();  // "m.imgur.com"
    static QString ImageHostDirectName();  // "i.imgur.com"
    // The video site's watch-page host and its short-link host, whose first path segment is a
    // video id.
    static QString VideoSiteWebName();     // "www.youtube.com"
    static QString VideoSiteShortLinkName(); // "youtu.be"

    // Addresses asked (scheme and host, maybe a path; no trailing "/").
    static QString ClipApiHost();          // "https://api.streamable.com"
    static QString ImageHostWeb();         // "https://i.imgur.com"
    static QString GifApiHost();           // "https://api.gfycat.com"
    static QString GifWebHost();           // "https://gfycat.com"
    static QString GifLegacyHost();        // "https://gfycat.com"
    static QString GifTranscoderHost();    // "https://upload.gfycat.com"

    // The program that lists a video site's streams ("yt-dlp", found on PATH).
    static QString VideoResolverProgram();
    // How long it may take to answer before it is stopped (30 s unless set).
    static int VideoResolverTimeoutMs();

    // Whether the link's parsed host is one of `hosts` or a subdomain of one (and, where a name
    // gives a port, on that port). The link's text outside its host plays no part.
    static bool Matches(const QUrl &link, const QStringList &hosts);
    static bool Matches(const QString &link, const QStringList &hosts);

    // The link as the players, images, probes and saves may fetch it: http or https only, with
    // "http:" raised to "https:" off this machine. None for anything else.
    static std::optional<QUrl> FetchableUrl(const QString &link);
    static std::optional<QUrl> FetchableUrl(const QUrl &link);
};
