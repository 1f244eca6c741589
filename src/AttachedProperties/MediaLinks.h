#pragma once
// Turning media links into what the players, images and web views load: plain values in, plain
// values out, so the attached properties stay thin and the rules can be tested without a view.
#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QString>
#include <QUrl>
#include <optional>

namespace ImgurAlbumJsonModel {
struct RootObject;
}

namespace media {

// ---- one GET to a media host ----
struct Fetched {
    bool transferred = false;
    int status = 0;
    QString mediaType; // Content-Type without parameters
    QByteArray body;
    bool IsSuccess() const { return transferred && status >= 200 && status <= 299; }
};
// Replies larger than `maxBytes` are broken off (not transferred); 0 reads the headers only.
QCoro::Task<Fetched> Fetch(QUrl url, QList<std::pair<QByteArray, QByteArray>> headers = {},
                           qint64 maxBytes = 4 * 1024 * 1024);

// A token of a JSON object by dotted path ("files.mp4.url"), as text; none when absent or not text.
std::optional<QString> JsonText(const QByteArray &json, const QString &path);

// ---- videos ----
enum class VideoRoute { VideoSite, Clip, ServiceVideo, None };
VideoRoute RouteVideo(const QString &link);
// Drops a start time ("t=90") and what it leaves dangling at the end ("?", "&").
QString DropStartTime(QString link);
// The sound of a service video: the link's text before "DASH", then "audio"; none without "DASH".
std::optional<QUrl> ServiceVideoSound(const QString &link);
// The video site's best stream from the resolver's JSON: MP4 with sound, at most 720 lines,
// highest first (the resolver's order between equals).
std::optional<QUrl> PickVideoSiteStream(const QByteArray &json);

struct VideoStreams {
    // The resolver's own troubles are told apart from a video without a playable stream: the
    // panel says which in words and offers the browser.
    enum Outcome { Found, NotFound, ResolverMissing, ResolverFailed, ResolverTimedOut };
    Outcome outcome = NotFound;
    QUrl video;
    QUrl sound; // service videos only
};
QCoro::Task<std::optional<QUrl>> GetStreamableUrl(QString link);
// Runs the resolver program; ResolverMissing when it is not installed, ResolverFailed when it
// does not start, exits with an error or answers what is not JSON, ResolverTimedOut when it
// takes longer than its time-out.
QCoro::Task<VideoStreams> GetYouTubeVideoUrl(QString link);
QCoro::Task<VideoStreams> ResolveVideo(QString link);
// What a video panel says about a resolver outcome; empty for Found and NotFound.
QString ResolverProblemText(VideoStreams::Outcome outcome);

// ---- animated pictures ----
enum class GifTwin { AutoPlay, NoAutoPlay };
enum class GifRoute { ImageHost, GifHost, ServiceMedia, GifSite, Transcode };
GifRoute RouteGif(const QString &link);
// 15 characters of A-Z and 0-9, drawn anew each time.
QString NewTranscodeJobId();
QCoro::Task<std::optional<QUrl>> ResolveGif(QString link, GifTwin twin);

// ---- web links ----
struct WebLink {
    enum Kind { Page, Picture, AnimatedProbed, AnimatedByExtension, Nothing };
    Kind kind = Nothing;
    QString link;
};
// Whether the last segment of the link's path holds "." and at least one character after it.
bool HasFileExtension(const QUrl &url);
QCoro::Task<WebLink> ResolveWebLink(QString link);

// ---- albums ----
struct AlbumImage {
    QString url;
    QString thumbnail;
    QString text;
    bool isGif = false;
    bool hasText = false;
};
AlbumImage BuildAlbumImage(const QString &id, const QString &description, const QString &type, const QString &link);
// The thumbnail of a picture link: ".jpg" -> "m.jpg", then ".png" -> "m.png".
QString PictureThumbnail(QString link);
// The album id of a link: its last path segment after "a", "gallery" or "album" ("/a/ID",
// "/imgur.com/gallery/ID/"); none unless it is [A-Za-z0-9]+.
std::optional<QString> AlbumId(const QString &link);
// The album, or the gallery when the album answers "status" 404; none on any failure,
// "success" false included.
QCoro::Task<std::optional<ImgurAlbumJsonModel::RootObject>> FetchAlbum(QString link);

} // namespace media
