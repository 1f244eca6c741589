/*
 * Turns links to videos, animated pictures, web pages and albums into addresses that can be played
 * or shown. A Route function picks a route by host, and ResolveVideo or ResolveGif runs that
 * route's steps, which may ask a web service through Fetch or start an external resolver program.
 * Fetch checks an address with MediaHosts before requesting it, and stream addresses found in
 * replies are checked before they are handed out. Failure comes back as an empty optional or an
 * unfilled result. The coroutines take their arguments by value because they can outlive the
 * caller's expression.
 */
#include "AttachedProperties/MediaLinks.h"

#include "core/models/AlbumRecords.h"
#include "core/models/RecordReaders.h"
#include "core/session/GetAppVersion.h"
#include "core/session/MediaHosts.h"
#include "core/session/ReplyDocument.h"
#include "core/session/ServiceHosts.h"
#include "core/session/ServiceNetwork.h"

#include <QCoroNetworkReply>
#include <QCoroProcess>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>
#include <QUrlQuery>
#include <algorithm>
#include <memory>

Q_LOGGING_CATEGORY(lcMedia, "brindlecap.media")

namespace media {

namespace {
// 32 MiB, or 33554432 bytes. Output beyond this gets the resolver killed, and the run is reported
// as ResolverFailed.
constexpr qint64 kResolverOutputCap = 32 * 1024 * 1024;

// Qt forbids deleting a reply directly inside a slot of its own finished signal, and a coroutine
// may be resumed from there, so deletion waits for the event loop.
struct LaterDeleter {
    void operator()(QObject *o) const
    {
        if (o)
            o->deleteLater();
    }
};

std::optional<QUrl> Fetchable(const QString &text)
{
    return MediaHosts::FetchableUrl(text);
}

// Follows a dotted path through nested objects: "files.mp4.url" reads files, then mp4, then url. A
// step into anything but an object gives null and a missing last key gives undefined, so callers
// must test the type. Arrays cannot be entered.
QJsonValue Walk(const QJsonObject &root, const QString &path)
{
    QJsonValue value = root;
    for (const QString &part : path.split(QLatin1Char('.'))) {
        if (!value.isObject())
            return {};
        value = value.toObject().value(part);
    }
    return value;
}
} // namespace

// Sends one GET and waits for it under a size cap and a deadline. A maxBytes of 0 asks for the
// status and media type only. An address that MediaHosts refuses returns the untouched result
// without any request.
QCoro::Task<Fetched> Fetch(QUrl url, QList<std::pair<QByteArray, QByteArray>> headers, qint64 maxBytes)
{
    Fetched result;
    const auto fetchable = MediaHosts::FetchableUrl(url);
    if (!fetchable)
        co_return result;
    QNetworkRequest request = service::NewRequest(*fetchable);
    for (const auto &[name, value] : headers)
        request.setRawHeader(name, value);
    std::unique_ptr<QNetworkReply, LaterDeleter> reply(service::Network().get(request));
    QPointer<QNetworkReply> guard(reply.get());
    bool tooLarge = false;
    bool headersOnly = maxBytes == 0;
    // The flags live in the coroutine frame and are captured by reference. A body of exactly
    // maxBytes passes; one byte more aborts the reply, which also ends the wait below.
    QObject::connect(reply.get(), &QNetworkReply::downloadProgress, reply.get(), [&, raw = reply.get()](qint64 received, qint64) {
        if (!headersOnly && received > maxBytes) {
            tooLarge = true;
            raw->abort();
        }
    });
    if (headersOnly) {
        QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, reply.get(), [raw = reply.get()] {
            // The headers are all a probe needs; the body is not waited for.
            if (raw->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
                QTimer::singleShot(0, raw, [raw] {
                    if (raw->isRunning())
                        raw->abort();
                });
        });
    }
    // Started once and not renewed by progress, so it limits the whole transfer and not just the
    // silence between packets. As a child of the reply it is destroyed with it.
    auto *deadline = new QTimer(reply.get());
    deadline->setSingleShot(true);
    QObject::connect(deadline, &QTimer::timeout, reply.get(), &QNetworkReply::abort);
    deadline->start(ServiceHosts::RequestDeadline());
    co_await reply.get();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // 0 means that no HTTP status arrived at all, for example when the connection failed.
    result.status = status.isValid() ? status.toInt() : 0;
    // Drops the parameters, so "text/html; charset=utf-8" becomes "text/html" and can be compared
    // whole.
    result.mediaType = reply->header(QNetworkRequest::ContentTypeHeader).toString().section(QLatin1Char(';'), 0, 0).trimmed();
    // A probe normally ends by its own abort, so the reply's error says nothing here; having a
    // status is enough.
    if (headersOnly) {
        result.transferred = result.status != 0;
        co_return result;
    }
    if (reply->isOpen())
        result.body = reply->readAll();
    // Qt numbers connection and proxy errors below 200 and errors about the content or from the
    // server above. A 404 (ContentNotFoundError, 203) therefore counts as transferred and its body
    // can be read, while a deadline abort (OperationCanceledError, 5) does not. FetchAlbum relies
    // on this to read error replies.
    result.transferred = !tooLarge && result.status != 0
        && (reply->error() == QNetworkReply::NoError || int(reply->error()) >= 200);
    co_return result;
}

std::optional<QString> JsonText(const QByteArray &json, const QString &path)
{
    const QJsonDocument doc = service::ReplyDocument(json);
    if (!doc.isObject())
        return std::nullopt;
    const QJsonValue value = Walk(doc.object(), path);
    // An empty string still counts as found, so a caller that cannot use one has to test for it.
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

// ---- videos ----

VideoRoute RouteVideo(const QString &link)
{
    // The first matching host list wins, so the order of these tests decides for a host that is in
    // more than one.
    if (MediaHosts::Matches(link, MediaHosts::VideoSiteHosts()))
        return VideoRoute::VideoSite;
    if (MediaHosts::Matches(link, MediaHosts::ClipHosts()))
        return VideoRoute::Clip;
    if (MediaHosts::Matches(link, MediaHosts::ServiceVideoHosts()))
        return VideoRoute::ServiceVideo;
    return VideoRoute::None;
}

// Takes the start time out of a link and tidies what is left: "watch?v=abc&t=30s" loses "t=30s",
// then the trailing "&", and ends as "watch?v=abc". A link without "t=" comes back untouched, even
// if it ends in "?".
QString DropStartTime(QString link)
{
    if (!link.contains(QLatin1String("t=")))
        return link;
    const qsizetype question = link.indexOf(QLatin1Char('?'));
    if (question >= 0) {
        // The fragment is cut off first so that it does not become part of the last query value.
        QString query = link.mid(question + 1).section(QLatin1Char('#'), 0, 0);
        const QUrlQuery parsed(query.replace(QLatin1Char('+'), QLatin1Char(' ')));
        const QStringList values = parsed.allQueryItemValues(QStringLiteral("t"), QUrl::FullyDecoded);
        if (!values.isEmpty())
            link.remove(QLatin1String("t=") + values.first());
    }
    if (link.endsWith(QLatin1Char('?'))) {
        while (link.endsWith(QLatin1Char('?')))
            link.chop(1);
    }
    if (link.endsWith(QLatin1Char('&'))) {
        while (link.endsWith(QLatin1Char('&')))
            link.chop(1);
    }
    return link;
}

// The sound lies beside the picture stream: ".../id/DASH_720" becomes ".../id/audio". Without
// "DASH" in the link there is no sound address, and ResolveVideo then reports nothing found.
std::optional<QUrl> ServiceVideoSound(const QString &link)
{
    const qsizetype dash = link.indexOf(QLatin1String("DASH"));
    if (dash < 0)
        return std::nullopt;
    return Fetchable(link.left(dash) + QLatin1String("audio"));
}

// Picks the tallest MP4 stream of at most 720 lines that carries both picture and sound, from the
// JSON the resolver prints.
std::optional<QUrl> PickVideoSiteStream(const QByteArray &json)
{
    const QJsonDocument doc = service::ReplyDocument(json);
    if (!doc.isObject())
        return std::nullopt;
    struct Stream {
        int height;
        QUrl url;
    };
    QList<Stream> kept;
    for (const QJsonValue &value : doc.object().value(QLatin1String("formats")).toArray()) {
        const QJsonObject format = value.toObject();
        const QString ext = format.value(QLatin1String("ext")).toString();
        const QString acodec = format.value(QLatin1String("acodec")).toString();
        const QString vcodec = format.value(QLatin1String("vcodec")).toString();
        const QJsonValue height = format.value(QLatin1String("height"));
        // A missing or null height is not a number, so such a format is skipped too.
        if (ext != QLatin1String("mp4") || !height.isDouble() || height.toInt() > 720)
            continue;
        // A stream with sound names its sound codec; "none" marks a picture-only stream.
        if (acodec.isEmpty() || acodec == QLatin1String("none") || vcodec == QLatin1String("none"))
            continue;
        const auto url = Fetchable(format.value(QLatin1String("url")).toString());
        if (!url)
            continue;
        kept.append({height.toInt(), *url});
    }
    // The stable sort keeps the listed order among equal heights: 360, 720 (first), 720 (second)
    // gives the first 720.
    std::stable_sort(kept.begin(), kept.end(), [](const Stream &a, const Stream &b) { return a.height > b.height; });
    if (kept.isEmpty())
        return std::nullopt;
    return kept.first().url;
}

QCoro::Task<std::optional<QUrl>> GetStreamableUrl(QString link)
{
    const QUrl parsed(link);
    // The path is appended to "/videos", so it has to bring its own slash: "/abc" is asked for as
    // "/videos/abc". A link with no path has no clip to name.
    if (!parsed.isValid() || !parsed.path().startsWith(QLatin1Char('/')))
        co_return std::nullopt;
    const QString base = MediaHosts::ClipApiHost();
    const auto address = ServiceHosts::Resolve(base, QLatin1String("/videos") + parsed.path(QUrl::FullyEncoded));
    if (!address)
        co_return std::nullopt;
    QList<std::pair<QByteArray, QByteArray>> headers;
    headers.append(std::make_pair(QByteArray("User-Agent"), GetAppVersion::UserAgent().toUtf8()));
    const Fetched reply = co_await Fetch(*address, headers);
    if (!reply.IsSuccess())
        co_return std::nullopt;
    const auto token = JsonText(reply.body, QStringLiteral("files.mp4.url"));
    // An empty token must stop here, since resolving an empty reference would give back the API
    // host's own address as if it were the clip.
    if (!token || token->isEmpty())
        co_return std::nullopt;
    // The token is scheme-relative ("//host/clip.mp4"): it takes the scheme the host was asked with.
    const QUrl resolved = QUrl(base).resolved(QUrl(*token));
    const auto url = MediaHosts::FetchableUrl(resolved);
    co_return url;
}

// Runs the external resolver on the page and picks a stream from its JSON. The missing program is
// reported before the link is looked at. A link that is not fetchable, or a good reply with no
// suitable stream, leaves the outcome as constructed, for which no resolver failure is reported.
QCoro::Task<VideoStreams> GetYouTubeVideoUrl(QString link)
{
    VideoStreams result;
    const QString program = QStandardPaths::findExecutable(MediaHosts::VideoResolverProgram());
    if (program.isEmpty()) {
        result.outcome = VideoStreams::ResolverMissing;
        co_return result;
    }
    const QString page = DropStartTime(link);
    if (!Fetchable(page))
        co_return result;
    // Owned by the coroutine frame, so whichever co_return is taken also destroys the process
    // object.
    auto process = std::make_unique<QProcess>();
    QByteArray output;
    bool overflow = false;
    QProcess *raw = process.get();
    process->setProcessChannelMode(QProcess::SeparateChannels);
    // With the null device as input the program cannot sit waiting for an answer, and its error
    // text is discarded so that only standard output is collected.
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    // Collects output as it arrives, so the cap can act while the program is still running. The
    // overflow flag keeps kill from being called again for data that comes in after it.
    QObject::connect(raw, &QProcess::readyReadStandardOutput, raw, [&, raw] {
        output += raw->readAllStandardOutput();
        if (output.size() > kResolverOutputCap && !overflow) {
            overflow = true;
            raw->kill();
        }
    });
    // "--" ends the options: the link is one argument, never an option, and no shell sees it.
    const QStringList arguments{QStringLiteral("--ignore-config"), QStringLiteral("--no-playlist"),
                                QStringLiteral("--skip-download"), QStringLiteral("-J"), QStringLiteral("--"), page};
    const bool started = co_await qCoro(raw).start(program, arguments);
    if (!started) {
        result.outcome = VideoStreams::ResolverFailed;
        co_return result;
    }
    // The wait suspends the coroutine and leaves the event loop free, which the reading slot above
    // needs.
    const bool finished = co_await qCoro(raw).waitForFinished(std::chrono::milliseconds(MediaHosts::VideoResolverTimeoutMs()));
    if (!finished) {
        raw->kill();
        // This wait does block, for at most one second, to let the killed process end before its
        // object is destroyed.
        raw->waitForFinished(1000);
        qCInfo(lcMedia) << "the video resolver took too long";
        result.outcome = VideoStreams::ResolverTimedOut;
        co_return result;
    }
    // Picks up whatever the slot has not read yet; a missing tail would make the JSON unreadable.
    output += raw->readAllStandardOutput();
    // Overflow is tested by itself because the program may have ended normally before the kill
    // reached it. Output that is no JSON object fails even with exit code 0.
    if (overflow || raw->exitStatus() != QProcess::NormalExit || raw->exitCode() != 0
        || !service::ReplyDocument(output).isObject()) {
        qCInfo(lcMedia) << "the video resolver failed with exit code" << raw->exitCode();
        result.outcome = VideoStreams::ResolverFailed;
        co_return result;
    }
    if (const auto stream = PickVideoSiteStream(output)) {
        result.outcome = VideoStreams::Found;
        result.video = *stream;
    }
    co_return result;
}

// Sends the link down the route for its host. Only the video site route can bring back a resolver
// failure; the others either fill in Found or return the result as constructed.
QCoro::Task<VideoStreams> ResolveVideo(QString link)
{
    VideoStreams result;
    switch (RouteVideo(link)) {
    case VideoRoute::VideoSite:
        co_return co_await GetYouTubeVideoUrl(link);
    case VideoRoute::Clip:
        if (const auto url = co_await GetStreamableUrl(link)) {
            result.outcome = VideoStreams::Found;
            result.video = *url;
        }
        co_return result;
    case VideoRoute::ServiceVideo: {
        const auto video = Fetchable(link);
        const auto sound = ServiceVideoSound(link);
        // Picture and sound are separate streams here, so one without the other is not reported as
        // found.
        if (video && sound) {
            result.outcome = VideoStreams::Found;
            result.video = *video;
            result.sound = *sound;
        }
        co_return result;
    }
    case VideoRoute::None:
        break;
    }
    co_return result;
}

// Gives the text for the three resolver failures and an empty string for Found and NotFound, so a
// caller can test for emptiness to see if there is something to tell.
QString ResolverProblemText(VideoStreams::Outcome outcome)
{
    switch (outcome) {
    case VideoStreams::ResolverMissing:
        return QStringLiteral("Videos from this site play here with yt-dlp, which is not installed. "
                              "Open the video in the browser instead.");
    case VideoStreams::ResolverFailed:
        return QStringLiteral("yt-dlp could not read this video. Open it in the browser instead.");
    case VideoStreams::ResolverTimedOut:
        return QStringLiteral("yt-dlp took too long to answer. Open the video in the browser instead.");
    case VideoStreams::Found:
    case VideoStreams::NotFound:
        break;
    }
    return {};
}

// ---- animated pictures ----

GifRoute RouteGif(const QString &link)
{
    // Tested in this order, first match wins. A host on none of the lists is not refused but goes
    // to the transcoder.
    if (MediaHosts::Matches(link, MediaHosts::ImageHostNames()))
        return GifRoute::ImageHost;
    if (MediaHosts::Matches(link, MediaHosts::GifHostNames()))
        return GifRoute::GifHost;
    if (MediaHosts::Matches(link, MediaHosts::ServiceMediaHosts()))
        return GifRoute::ServiceMedia;
    if (MediaHosts::Matches(link, MediaHosts::GifSiteHosts()))
        return GifRoute::GifSite;
    return GifRoute::Transcode;
}

// Draws 15 characters from 36 letters and digits. bounded() leaves out its upper limit, so the
// index runs from 0 to 35 and stays inside the alphabet.
QString NewTranscodeJobId()
{
    static const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    QString id;
    id.reserve(15);
    for (int i = 0; i < 15; ++i)
        id += alphabet.at(int(QRandomGenerator::global()->bounded(quint32(alphabet.size()))));
    return id;
}

namespace {
QCoro::Task<std::optional<QUrl>> AskGifHost(QString path)
{
    path.remove(QLatin1String(".gif"));
    const auto address = ServiceHosts::Resolve(MediaHosts::GifApiHost(), QLatin1String("/v1/gfycats/") + path);
    if (!address)
        co_return std::nullopt;
    const Fetched reply = co_await Fetch(*address);
    if (!reply.IsSuccess())
        co_return std::nullopt;
    const auto token = JsonText(reply.body, QStringLiteral("gfyItem.mp4Url"));
    co_return token ? Fetchable(*token) : std::nullopt;
}

// Asks the transcoder to convert the link. If the reply holds no address but a name, a second
// lookup by that name is made on the legacy host.
QCoro::Task<std::optional<QUrl>> Transcode(QString link, GifTwin twin)
{
    // Encoded so that the link's own "?" and "&" stay inside fetchUrl: "a?b&c" is sent as
    // "a%3Fb%26c".
    const QString query = QString::fromLatin1(QUrl::toPercentEncoding(link));
    const auto address = ServiceHosts::Resolve(MediaHosts::GifTranscoderHost(),
                                               QLatin1String("/transcode/") + NewTranscodeJobId() + QLatin1String("?fetchUrl=") + query);
    if (!address)
        co_return std::nullopt;
    const Fetched reply = co_await Fetch(*address);
    if (!reply.IsSuccess() || !service::ReplyDocument(reply.body).isObject())
        co_return std::nullopt;
    const QString first = twin == GifTwin::AutoPlay ? QStringLiteral("mobileUrl") : QStringLiteral("mp4Url");
    // Any string under this key settles the matter: if it is not fetchable the result is empty and
    // the lookup by name is not tried.
    if (const auto token = JsonText(reply.body, first))
        co_return Fetchable(*token);
    const auto name = JsonText(reply.body, QStringLiteral("gfyName"));
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z0-9]+$"));
    // The name comes from a reply and is about to become part of a path, so one with a slash, dot
    // or question mark in it ends the lookup.
    if (!name || !plainName.match(*name).hasMatch())
        co_return std::nullopt;
    QString path = QUrl(MediaHosts::GifWebHost() + QLatin1Char('/') + *name).path();
    path.remove(QLatin1String(".gif"));
    const auto legacy = ServiceHosts::Resolve(MediaHosts::GifLegacyHost(), QLatin1String("/cajax/get") + path);
    if (!legacy)
        co_return std::nullopt;
    const Fetched lookup = co_await Fetch(*legacy);
    if (!lookup.IsSuccess())
        co_return std::nullopt;
    QStringList tokens;
    // AutoPlay prefers the mobile address and falls back to the MP4 one; the other twin reads the
    // MP4 one only. The first key holding a string decides.
    if (twin == GifTwin::AutoPlay)
        tokens << QStringLiteral("gfyItem.mobileUrl");
    tokens << QStringLiteral("gfyItem.mp4Url");
    for (const QString &path : tokens)
        if (const auto token = JsonText(lookup.body, path))
            co_return Fetchable(*token);
    co_return std::nullopt;
}
} // namespace

// Finds the playable address of an animated picture. The image host, service media and GIF site
// routes only rewrite or pass on the link, while the other two ask a service.
QCoro::Task<std::optional<QUrl>> ResolveGif(QString link, GifTwin twin)
{
    const auto parsed = Fetchable(link);
    if (!parsed)
        co_return std::nullopt;
    switch (RouteGif(link)) {
    case GifRoute::ImageHost: {
        QString text = link;
        // A link without the extension gets it first, so the replacement below has something to
        // act on: "abc" becomes "abc.gif", then "abc.mp4".
        if (!text.contains(QLatin1String(".gif")))
            text += QLatin1String(".gif");
        text.replace(QLatin1String(".gif"), QLatin1String(".mp4"));
        // Repairs what the line above makes of ".gifv": "abc.gifv" turns into "abc.mp4v" and here
        // into "abc.mp4".
        text.replace(QLatin1String(".mp4v"), QLatin1String(".mp4"));
        co_return Fetchable(text);
    }
    case GifRoute::GifHost:
        co_return co_await AskGifHost(parsed->path(QUrl::FullyEncoded));
    case GifRoute::ServiceMedia:
        co_return parsed;
    case GifRoute::GifSite: {
        QString text = link;
        text.replace(QLatin1String(".gif"), QLatin1String(".mp4"));
        co_return Fetchable(text);
    }
    case GifRoute::Transcode:
        co_return co_await Transcode(parsed->toString(QUrl::FullyEncoded), twin);
    }
    co_return std::nullopt;
}

// ---- web links ----

bool HasFileExtension(const QUrl &url)
{
    // Only the last path segment counts, so a dot in a folder name is no extension: "/a.b/c" gives
    // false. "/pic." gives false as well, because nothing follows the dot.
    const QString segment = url.path().section(QLatin1Char('/'), -1);
    const qsizetype dot = segment.lastIndexOf(QLatin1Char('.'));
    return dot >= 0 && dot < segment.size() - 1;
}

// Decides if a link opens as a picture, an animated picture or a page. Only an image-host link
// without a file extension costs a request; the rest is read from the link itself.
QCoro::Task<WebLink> ResolveWebLink(QString link)
{
    WebLink result;
    const auto parsed = Fetchable(link);
    if (!parsed)
        co_return result;
    if (!MediaHosts::Matches(*parsed, MediaHosts::ImageHostNames())) {
        result = {WebLink::Page, parsed->toString()};
        co_return result;
    }
    const QString main = MediaHosts::ImageHostMainName();
    const QString mobile = MediaHosts::ImageHostMobileName();
    const QString direct = MediaHosts::ImageHostDirectName();
    if (HasFileExtension(*parsed)) {
        // Any other extension on the image host, ".jpeg" included, is opened as a page.
        if (link.contains(QLatin1String(".jpg")) || link.contains(QLatin1String(".png")))
            result = {WebLink::Picture, QString(link).replace(mobile, main)};
        else if (link.contains(QLatin1String(".gif")))
            result = {WebLink::AnimatedByExtension, link};
        else
            result = {WebLink::Page, parsed->toString()};
        co_return result;
    }
    // The link names no type, so the host is asked for a ".jpg" and the media type of the answer
    // tells what is really there.
    const auto probe = Fetchable(link + QLatin1String(".jpg"));
    if (!probe)
        co_return result;
    // The status plays no part: an error page is told apart by its media type like any other.
    const Fetched reply = co_await Fetch(*probe, {}, 0);
    if (!reply.transferred || reply.mediaType.isEmpty())
        co_return result;
    // The extension follows the answer and not the probe: "abc" probed as "abc.jpg" but answered
    // with image/png becomes "abc.png". A type outside these, such as text/html, opens the
    // original link as a page.
    if (reply.mediaType == QLatin1String("image/jpeg") || reply.mediaType == QLatin1String("image/jpg"))
        result = {WebLink::Picture, QString(link).replace(mobile, main).replace(direct, main) + QLatin1String(".jpg")};
    else if (reply.mediaType == QLatin1String("image/png"))
        result = {WebLink::Picture, QString(link).replace(mobile, main) + QLatin1String(".png")};
    else if (reply.mediaType == QLatin1String("image/gif"))
        result = {WebLink::AnimatedProbed, link + QLatin1String(".gifv")};
    else
        result = {WebLink::Page, parsed->toString()};
    co_return result;
}

// ---- albums ----

QString PictureThumbnail(QString link)
{
    // Puts the "m" suffix before the extension, "abc.jpg" to "abcm.jpg". A link with neither
    // extension comes back unchanged.
    link.replace(QLatin1String(".jpg"), QLatin1String("m.jpg"));
    link.replace(QLatin1String(".png"), QLatin1String("m.png"));
    return link;
}

AlbumImage BuildAlbumImage(const QString &id, const QString &description, const QString &type, const QString &link)
{
    AlbumImage image;
    image.text = description;
    image.hasText = !description.isEmpty();
    // Whatever is neither JPEG nor PNG is treated as animated, and so is an empty type.
    image.isGif = !type.contains(QLatin1String("jpeg")) && !type.contains(QLatin1String("png"));
    if (!image.isGif) {
        image.url = link;
        image.thumbnail = PictureThumbnail(link);
        return image;
    }
    // Ids of eight or more characters are cut to seven: "abcdefgh" gives "abcdefg". The video
    // address is built from this id, not from the link.
    const QString shortId = id.size() >= 8 ? id.left(7) : id;
    image.url = MediaHosts::ImageHostWeb() + QLatin1Char('/') + shortId + QLatin1String(".mp4");
    // The host's large-size suffix "h" follows a 7-character id; an id that itself ends in "h"
    // keeps it.
    QString thumbnail = link;
    thumbnail.replace(QLatin1String(".gif"), QLatin1String("m.gif"));
    const qsizetype slash = thumbnail.lastIndexOf(QLatin1Char('/'));
    const QString name = thumbnail.mid(slash + 1);
    // "abcdefgh.gif" has become "abcdefghm.gif", 13 characters; 13 - 6 = 7, so the "h" is a suffix
    // and the name ends as "abcdefgm.gif". For "abcdefh.gif" the sum is 12 - 6 = 6, and the "h"
    // stays as part of the id.
    if (name.endsWith(QLatin1String("hm.gif")) && name.size() - int(qstrlen("hm.gif")) >= 7)
        thumbnail = thumbnail.left(slash + 1) + name.left(name.size() - 6) + QLatin1String("m.gif");
    image.thumbnail = thumbnail;
    return image;
}

std::optional<QString> AlbumId(const QString &link)
{
    const QUrl url(link);
    if (!url.isValid())
        return std::nullopt;
    // The id is the segment after "a", "gallery" or "album", and the last one: links that keep the
    // host's name as a folder in front ("/imgur.com/a/ID") or end in "/" name the same album.
    QStringList segments = url.path().split(QLatin1Char('/'));
    // "/a/abc12/" splits into "", "a", "abc12" and ""; dropping the last leaves the marker and the
    // id as the final two. The path "/" shrinks to one segment and is turned away below.
    if (segments.size() > 1 && segments.last().isEmpty())
        segments.removeLast();
    if (segments.size() < 2)
        return std::nullopt;
    const QString marker = segments.at(segments.size() - 2);
    if (marker != QLatin1String("a") && marker != QLatin1String("gallery") && marker != QLatin1String("album"))
        return std::nullopt;
    const QString id = segments.last();
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9]+$"));
    // The id goes into the API path, so a segment with other characters in it, such as a hyphen,
    // is not accepted.
    if (!plain.match(id).hasMatch())
        return std::nullopt;
    return id;
}

// Fetches an album by its id, first as an album and then as a gallery. A returned root always has
// its data set, which the caller dereferences without a test.
QCoro::Task<std::optional<ImgurAlbumJsonModel::RootObject>> FetchAlbum(QString link)
{
    const auto id = AlbumId(link);
    if (!id)
        co_return std::nullopt;
    QList<std::pair<QByteArray, QByteArray>> headers;
    headers.append(std::make_pair(QByteArray("Authorization"), "Client-ID " + ServiceHosts::ImageHostClientId().toUtf8()));
    const QString host = ServiceHosts::ImageHost();
    auto album = ServiceHosts::Resolve(host, QLatin1String("/3/album/") + *id);
    if (!album)
        co_return std::nullopt;
    Fetched reply = co_await Fetch(*album, headers);
    // Tests transferred and not IsSuccess, because the body of a 404 reply is still needed for the
    // status read below.
    if (!reply.transferred)
        co_return std::nullopt;
    auto root = RecordReaders::ReadAlbum(reply.body);
    if (!root) {
        qCInfo(lcMedia) << "the album reply does not map:" << RecordReaders::LastError();
        co_return std::nullopt;
    }
    // This is the status inside the JSON, not the HTTP one. The same id and headers are then tried
    // on the gallery address, whose reply replaces the first.
    if (root->status && *root->status == 404) {
        const auto gallery = ServiceHosts::Resolve(host, QLatin1String("/3/gallery/") + *id);
        if (!gallery)
            co_return std::nullopt;
        reply = co_await Fetch(*gallery, headers);
        if (!reply.transferred)
            co_return std::nullopt;
        root = RecordReaders::ReadAlbum(reply.body);
        if (!root)
            co_return std::nullopt;
    }
    // Only an explicit false is a failure; a reply that leaves the field out goes on to the data
    // test.
    if (root->success && !*root->success)
        co_return std::nullopt;
    if (!root->data)
        co_return std::nullopt;
    co_return root;
}

} // namespace media
