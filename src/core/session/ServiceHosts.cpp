/*
 * Supplies the addresses, client ids and time limits that requests are built from, and decides
 * which URLs may be used. The getters pass a setting's key and default to a helper that reads the
 * local settings, checks the text and falls back to the default when it is empty or refused;
 * OAuthRedirectUri() does this itself. No value is kept here between calls. Resolve() then joins
 * such a host with a path and checks that the result is still on that host.
 */
#include "core/session/ServiceHosts.h"

#include "platform/ApplicationData.h"

#include <QFileInfo>
#include <QHostAddress>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QUrl>

Q_LOGGING_CATEGORY(lcHosts, "brindlecap.hosts")

namespace {
QString Host(const QString &key, const QString &fallback)
{
    const QString configured = platform::ApplicationData::LocalSettings().LookupText(key);
    if (configured.isEmpty())
        return fallback;
    QString host;
    if (ServiceHosts::IsUsableHost(configured, &host))
        return host;
    qCWarning(lcHosts) << "ignoring the setting" << key << "(not an https address); using the default";
    return fallback;
}

std::chrono::milliseconds Milliseconds(const QString &key, std::chrono::milliseconds fallback)
{
    const auto value = platform::ApplicationData::LocalSettings().Lookup(key);
    if (!value)
        return fallback;
    bool ok = false;
    const double ms = value->toDouble(&ok);
    // Less than 1 would be cut to 0 by the cast below, and 0 turns Qt's transfer time-out off and
    // makes a request deadline fire at once. The upper bound is one hour.
    if (!ok || ms < 1 || ms > 3600000)
        return fallback;
    return std::chrono::milliseconds(qint64(ms));
}

QString ClientId(const QString &key, const QString &fallback)
{
    const QString configured = platform::ApplicationData::LocalSettings().LookupText(key);
    if (configured.isEmpty())
        return fallback;
    if (ServiceHosts::IsPlainId(configured))
        return configured;
    qCWarning(lcHosts) << "ignoring the setting" << key << "(not a plain id); using the default";
    return fallback;
}
QString HostName(const QString &key, const QString &fallback)
{
    static const QRegularExpression plain(QStringLiteral("^[^\\s/]+$"));
    const QString configured = platform::ApplicationData::LocalSettings().LookupText(key);
    if (configured.isEmpty())
        return fallback;
    if (plain.match(configured).hasMatch())
        return configured;
    qCWarning(lcHosts) << "ignoring the setting" << key << "(not a host name); using the default";
    return fallback;
}
} // namespace

bool ServiceHosts::IsWebAddress(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    if (url.scheme() == QLatin1String("https"))
        return true;
    // Plain http only on this machine (the fake service): the token must not cross a network in the clear.
    const QHostAddress address(url.host());
    return url.scheme() == QLatin1String("http")
        && (url.host() == QLatin1String("localhost") || (!address.isNull() && address.isLoopback()));
}

bool ServiceHosts::IsPictureSource(const QUrl &url)
{
    if (!url.isValid() || url.isRelative())
        return false;
    // Unlike IsWebAddress(), this accepts plain http from any host, so it must not decide where a
    // token may go.
    if (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"))
        return !url.host().isEmpty();
    return url.isLocalFile() && QFileInfo(url.toLocalFile()).isFile();
}

bool ServiceHosts::IsUsableHost(const QString &host, QString *normalised)
{
    QString text = host.trimmed();
    // Must come before parsing: a slash left at the end would count as a path and fail the check
    // below.
    while (text.endsWith(QLatin1Char('/')))
        text.chop(1);
    const QUrl url(text, QUrl::StrictMode);
    // A path, query or fragment would be lost when Resolve() puts its own path on the host, and
    // user info would make Resolve() refuse every path.
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty() || !url.path().isEmpty()
        || url.hasQuery() || url.hasFragment())
        return false;
    if (!IsWebAddress(url))
        return false;
    if (normalised)
        *normalised = text;
    return true;
}

QString ServiceHosts::PublicWebHost()
{
    return Host(PublicWebHostKey, QStringLiteral("https://www.reddit.com"));
}

QString ServiceHosts::PublicWebHostName()
{
    const QUrl url(PublicWebHost());
    return url.port() < 0 ? url.host() : url.host() + QLatin1Char(':') + QString::number(url.port());
}

QString ServiceHosts::OAuthApiHost()
{
    return Host(OAuthApiHostKey, QStringLiteral("https://oauth.reddit.com"));
}

QString ServiceHosts::ImageHost()
{
    return Host(ImageHostKey, QStringLiteral("https://api.imgur.com"));
}

QString ServiceHosts::ShortLinkHost()
{
    return Host(ShortLinkHostKey, QStringLiteral("https://redd.it"));
}

QString ServiceHosts::OAuthClientId()
{
    // The token refresh sends this id followed by ":" as Basic credentials, so a ":" inside a
    // configured id would shift the rest into the password; IsPlainId() refuses it.
    return ClientId(OAuthClientIdKey, QStringLiteral("Qw7xKp2LzT4mYe"));
}

bool ServiceHosts::IsPlainId(const QString &id)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_-]+$"));
    return plain.match(id).hasMatch();
}

bool ServiceHosts::IsLoopbackRedirect(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty() || url.hasQuery() || url.hasFragment())
        return false;
    const QHostAddress address(url.host());
    const bool loopback = url.host() == QLatin1String("localhost") || (!address.isNull() && address.isLoopback());
    return loopback && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}

QString ServiceHosts::OAuthRedirectUri()
{
    const QString fallback = QStringLiteral("http://127.0.0.1/brindlecap-signin");
    const QString configured = platform::ApplicationData::LocalSettings().LookupText(OAuthRedirectUriKey);
    if (configured.isEmpty())
        return fallback;
    // A path is allowed here, and the setting is returned exactly as written, because OAuth
    // servers compare redirect addresses as strings.
    if (IsLoopbackRedirect(QUrl(configured, QUrl::StrictMode)))
        return configured;
    qCWarning(lcHosts) << "ignoring the setting" << OAuthRedirectUriKey << "(not a loopback http address); using the default";
    return fallback;
}

QString ServiceHosts::ImageHostClientId()
{
    return ClientId(ImageHostClientIdKey, QStringLiteral("e6c04a9d2f51b83"));
}

std::chrono::milliseconds ServiceHosts::TransferTimeout()
{
    return Milliseconds(TransferTimeoutKey, std::chrono::milliseconds(30000));
}

std::chrono::milliseconds ServiceHosts::RequestDeadline()
{
    // SendOnce() starts this timer anew for each attempt, so waiting out a rate limit does not use
    // it up.
    return Milliseconds(RequestDeadlineKey, std::chrono::milliseconds(60000));
}

std::optional<QUrl> ServiceHosts::Resolve(const QString &host, const QString &path)
{
    // Characters a percent-encoded path and query may hold as they are.
    static const QRegularExpression encoded(QStringLiteral("^/(?!/)(?:[A-Za-z0-9\\-._~!$&'()*+,;=:/?]|%[0-9A-Fa-f]{2})*$"));
    // A path starting with "//" would be read as naming a host of its own, so the pattern refuses
    // a second slash there.
    if (!encoded.match(path).hasMatch())
        return std::nullopt;
    // "." and ".." segments (written plain or encoded) would walk to another endpoint of the host.
    for (const QString &segment : path.section(u'?', 0, 0).split(u'/')) {
        // Decoding first makes "%2e%2E" count as "..", while "a..b" passes. The query is cut off
        // before, so dots there do no harm.
        const QString decoded = QUrl::fromPercentEncoding(segment.toLatin1());
        if (decoded == u"." || decoded == u"..")
            return std::nullopt;
    }
    const QUrl base(host, QUrl::StrictMode);
    const QUrl relative(path, QUrl::StrictMode);
    if (!base.isValid() || !relative.isValid() || !relative.isRelative() || !relative.authority().isEmpty())
        return std::nullopt;
    const QUrl url = base.resolved(relative);
    // Checked again on the joined address, since `host` comes from the caller and need not have
    // passed IsUsableHost(). port(-1) lets two addresses without a port match.
    if (!IsWebAddress(url) || url.scheme() != base.scheme() || url.host() != base.host()
        || url.port(-1) != base.port(-1) || !url.userInfo().isEmpty() || !base.userInfo().isEmpty())
        return std::nullopt;
    return url;
}

QString ServiceHosts::ServiceImageHostName()
{
    return HostName(ServiceImageHostNameKey, QStringLiteral("i.redd.it"));
}

QString ServiceHosts::ServiceVideoHostName()
{
    return HostName(ServiceVideoHostNameKey, QStringLiteral("v.redd.it"));
}

QString ServiceHosts::UploadHostLabel()
{
    return HostName(UploadHostLabelKey, QStringLiteral("reddituploads"));
}

QString ServiceHosts::WebDomain()
{
    // A setting separate from PublicWebHost: changing one leaves the other at its own value.
    return HostName(WebDomainKey, QStringLiteral("reddit.com"));
}
