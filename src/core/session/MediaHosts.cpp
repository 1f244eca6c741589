/*
 * Reads host names and web addresses from the local settings, falls back to built-in defaults when
 * a setting is empty or malformed, and judges links by their parsed host. Most getters pair a
 * settings key with a default and leave the checking to a shared reader for lists, single names or
 * addresses. Host lists from the getters are what Matches compares a link with, while FetchableUrl
 * uses no settings and decides by scheme and host alone. Only the compiled patterns are kept
 * between calls, so a changed setting counts from the next call on.
 */
#include "core/session/MediaHosts.h"

#include "core/session/ServiceHosts.h"
#include "platform/ApplicationData.h"

#include <QHostAddress>
#include <QLoggingCategory>
#include <QRegularExpression>

Q_LOGGING_CATEGORY(lcMediaHosts, "brindlecap.mediahosts")

namespace {
const QRegularExpression &HostNamePattern()
{
    // A DNS name or an IPv4 address, optionally ":port".
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9.-]*[A-Za-z0-9])?(:[0-9]{1,5})?$"));
    return pattern;
}

// One malformed entry discards the whole list in favour of the default, so a setting is never half
// applied. "a.com, B.com:81" gives "a.com" and "b.com:81"; the lower case is needed because
// Matches compares with a lowercased host.
QStringList HostList(const QString &key, const QStringList &fallback)
{
    const QString configured = platform::ApplicationData::LocalSettings().LookupText(key);
    if (configured.isEmpty())
        return fallback;
    QStringList hosts;
    for (const QString &part : configured.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString name = part.trimmed().toLower();
        if (!HostNamePattern().match(name).hasMatch()) {
            qCWarning(lcMediaHosts) << "ignoring the setting" << key << "(not a list of host names); using the default";
            return fallback;
        }
        hosts << name;
    }
    // A setting of nothing but commas has no parts to check and ends here with an empty list.
    return hosts.isEmpty() ? fallback : hosts;
}

// Reads the setting as a list and accepts it only with exactly one entry; two or more names give
// the default.
QString HostName(const QString &key, const QString &fallback)
{
    const QStringList hosts = HostList(key, {fallback});
    return hosts.size() == 1 ? hosts.first() : fallback;
}

QString Address(const QString &key, const QString &fallback)
{
    QString text = platform::ApplicationData::LocalSettings().LookupText(key).trimmed();
    if (text.isEmpty())
        return fallback;
    while (text.endsWith(QLatin1Char('/')))
        text.chop(1);
    const QUrl url(text, QUrl::StrictMode);
    if (url.isValid() && ServiceHosts::IsWebAddress(url) && url.userInfo().isEmpty() && !url.hasQuery()
        && !url.hasFragment())
        return text;
    qCWarning(lcMediaHosts) << "ignoring the setting" << key << "(not an https address); using the default";
    return fallback;
}

bool IsLoopback(const QString &host)
{
    const QHostAddress address(host);
    return host == QLatin1String("localhost") || (!address.isNull() && address.isLoopback());
}
} // namespace

QStringList MediaHosts::VideoSiteHosts()
{
    return HostList(VideoSiteHostsKey, {QStringLiteral("youtube.com"), QStringLiteral("youtu.be")});
}

QStringList MediaHosts::ClipHosts()
{
    return HostList(ClipHostsKey, {QStringLiteral("streamable.com")});
}

QStringList MediaHosts::ImageHostNames()
{
    return HostList(ImageHostNamesKey, {QStringLiteral("imgur.com")});
}

QStringList MediaHosts::GifHostNames()
{
    return HostList(GifHostNamesKey, {QStringLiteral("gfycat.com")});
}

QStringList MediaHosts::GifSiteHosts()
{
    return HostList(GifSiteHostsKey, {QStringLiteral("giphy.com")});
}

QStringList MediaHosts::ServiceMediaHosts()
{
    QStringList hosts{ServiceHosts::ServiceImageHostName().toLower()};
    const QUrl shortLinks(ServiceHosts::ShortLinkHost());
    if (!shortLinks.host().isEmpty())
        hosts << (shortLinks.port() > 0 ? shortLinks.host() + QLatin1Char(':') + QString::number(shortLinks.port()) : shortLinks.host());
    return hosts;
}

QStringList MediaHosts::ServiceVideoHosts()
{
    return {ServiceHosts::ServiceVideoHostName().toLower()};
}

QStringList MediaHosts::AppStoreHosts()
{
    return HostList(AppStoreHostsKey, {QStringLiteral("microsoft.com")});
}

QString MediaHosts::ImageHostMainName()
{
    return HostName(ImageHostMainNameKey, QStringLiteral("imgur.com"));
}

QString MediaHosts::ImageHostMobileName()
{
    return HostName(ImageHostMobileNameKey, QStringLiteral("m.imgur.com"));
}

QString MediaHosts::ImageHostDirectName()
{
    return HostName(ImageHostDirectNameKey, QStringLiteral("i.imgur.com"));
}

QString MediaHosts::VideoSiteWebName()
{
    return HostName(VideoSiteWebNameKey, QStringLiteral("www.youtube.com"));
}

QString MediaHosts::VideoSiteShortLinkName()
{
    return HostName(VideoSiteShortLinkNameKey, QStringLiteral("youtu.be"));
}

QString MediaHosts::ClipApiHost()
{
    return Address(ClipApiHostKey, QStringLiteral("https://api.streamable.com"));
}

QString MediaHosts::ImageHostWeb()
{
    return Address(ImageHostWebKey, QStringLiteral("https://i.imgur.com"));
}

QString MediaHosts::GifApiHost()
{
    return Address(GifApiHostKey, QStringLiteral("https://api.gfycat.com"));
}

QString MediaHosts::GifWebHost()
{
    return Address(GifWebHostKey, QStringLiteral("https://gfycat.com"));
}

QString MediaHosts::GifLegacyHost()
{
    return Address(GifLegacyHostKey, QStringLiteral("https://gfycat.com"));
}

QString MediaHosts::GifTranscoderHost()
{
    return Address(GifTranscoderHostKey, QStringLiteral("https://upload.gfycat.com"));
}

QString MediaHosts::VideoResolverProgram()
{
    // A bare program name looked up on PATH; never a path the settings could point anywhere.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9._-]+$"));
    const QString configured = platform::ApplicationData::LocalSettings().LookupText(VideoResolverKey);
    // An empty setting fails the pattern too, so it takes the same default as a malformed one.
    return plain.match(configured).hasMatch() ? configured : QStringLiteral("yt-dlp");
}

int MediaHosts::VideoResolverTimeoutMs()
{
    bool ok = false;
    const int configured = platform::ApplicationData::LocalSettings().LookupText(VideoResolverTimeoutKey).toInt(&ok);
    // Text that is not a number or does not fit an int leaves ok false; that, zero and negative
    // values all give the default.
    return ok && configured > 0 ? configured : 30000;
}

// The entries must already be lowercase, as only the link's host is lowered here. An entry without
// a port accepts the link on whatever port it has.
bool MediaHosts::Matches(const QUrl &link, const QStringList &hosts)
{
    if (!link.isValid() || link.host().isEmpty())
        return false;
    const QString host = link.host().toLower();
    for (const QString &entry : hosts) {
        const qsizetype colon = entry.lastIndexOf(QLatin1Char(':'));
        const QString name = colon < 0 ? entry : entry.left(colon);
        if (colon >= 0) {
            const int defaultPort = link.scheme() == QLatin1String("https") ? 443 : 80;
            if (link.port(defaultPort) != entry.mid(colon + 1).toInt())
                continue;
        }
        // The added dot keeps the match on label borders: for "imgur.com", "i.imgur.com" matches
        // and "notimgur.com" does not.
        if (host == name || host.endsWith(QLatin1Char('.') + name))
            return true;
    }
    return false;
}

// Text without a scheme, such as "imgur.com/a", parses as a path with no host and so matches
// nothing.
bool MediaHosts::Matches(const QString &link, const QStringList &hosts)
{
    return Matches(QUrl(link.trimmed()), hosts);
}

std::optional<QUrl> MediaHosts::FetchableUrl(const QUrl &link)
{
    if (!link.isValid() || link.isRelative() || link.host().isEmpty() || !link.userInfo().isEmpty())
        return std::nullopt;
    const QString scheme = link.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return link;
    if (scheme != QLatin1String("http"))
        return std::nullopt;
    if (IsLoopback(link.host()))
        return link;
    QUrl raised = link;
    raised.setScheme(QStringLiteral("https"));
    if (raised.port() == 80)
        raised.setPort(-1);
    return raised;
}

// Tolerant parsing accepts links with small encoding slips, such as a space in the path.
// "//host/x" has no scheme, counts as relative and gives none.
std::optional<QUrl> MediaHosts::FetchableUrl(const QString &link)
{
    return FetchableUrl(QUrl(link.trimmed(), QUrl::TolerantMode));
}
