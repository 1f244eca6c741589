#pragma once
#include <QString>
#include <QUrl>
#include <chrono>
#include <optional>

// Where the service, its OAuth endpoints and the image host live, and the client ids the app
// presents to them. Each is a local setting whose default is the real value, so tests and the
// demo can point the app at the loopback fake service.
class ServiceHosts
{
public:
    static inline const QString PublicWebHostKey = QStringLiteral("PublicWebHost");
    static inline const QString OAuthApiHostKey = QStringLiteral("OAuthApiHost");
    static inline const QString ImageHostKey = QStringLiteral("ImageHost");
    static inline const QString ShortLinkHostKey = QStringLiteral("ShortLinkHost");
    static inline const QString OAuthClientIdKey = QStringLiteral("OAuthClientId");
    // Where the service sends the browser back after sign-in; loopback http(s) only.
    static inline const QString OAuthRedirectUriKey = QStringLiteral("OAuthRedirectUri");
    static inline const QString ImageHostClientIdKey = QStringLiteral("ImageHostClientId");
    // Host names the post builder tells media kinds by, as plain substrings of a link or domain.
    static inline const QString ServiceImageHostNameKey = QStringLiteral("ServiceImageHostName");
    static inline const QString ServiceVideoHostNameKey = QStringLiteral("ServiceVideoHostName");
    static inline const QString UploadHostLabelKey = QStringLiteral("UploadHostLabel");
    static inline const QString WebDomainKey = QStringLiteral("WebDomain");
    // Milliseconds without any byte moving after which a request is given up.
    static inline const QString TransferTimeoutKey = QStringLiteral("ServiceTransferTimeout");
    // Milliseconds after which a request is given up however its bytes move.
    static inline const QString RequestDeadlineKey = QStringLiteral("ServiceRequestDeadline");

    // Scheme and host, no trailing "/". A setting that is not an https address (or an http one
    // on this machine) is ignored: tokens must not travel in the clear.
    static QString PublicWebHost();
    // The public web host without its scheme (with its port, if any): what copied permalinks
    // start with.
    static QString PublicWebHostName();
    static QString OAuthApiHost();
    static QString ImageHost();
    // The service's short-link domain (links to posts).
    static QString ShortLinkHost();
    static QString OAuthClientId();
    static QString ImageHostClientId();
    static QString OAuthRedirectUri();
    // Letters, digits, "-" and "_" only: a client id goes into a header.
    static bool IsPlainId(const QString &id);
    // An http(s) address on this machine with no user, query or fragment.
    static bool IsLoopbackRedirect(const QUrl &url);
    static std::chrono::milliseconds TransferTimeout();
    static std::chrono::milliseconds RequestDeadline();
    // The service's picture host ("i.redd.it"), its video host ("v.redd.it"), the label of its old
    // upload host ("reddituploads") and its web domain ("reddit.com"). A setting that is empty or
    // holds white space or "/" is ignored.
    static QString ServiceImageHostName();
    static QString ServiceVideoHostName();
    static QString UploadHostLabel();
    static QString WebDomain();

    // https anywhere, plain http only to this machine.
    static bool IsWebAddress(const QUrl &url);
    // A picture address from a reply that the views may load: the web's (http or https) or a plain
    // local file. The engine reads every picture on one thread: a FIFO or a device named there would
    // hold it, and every picture after it, for good.
    static bool IsPictureSource(const QUrl &url);
    // `path` on `host` (scheme and host as above), or none when the result could be anywhere
    // else: the path must begin with one "/", be percent-encoded, and hold no "@", "\\" or
    // fragment; the result's scheme, host and port must be the host's own.
    static std::optional<QUrl> Resolve(const QString &host, const QString &path);
    // Whether `host` is usable as one of the hosts above; gives it without a trailing "/".
    static bool IsUsableHost(const QString &host, QString *normalised = nullptr);
};
