/*
 * Finds a picture post in a subreddit listing, saves its picture locally and sets it as wallpaper
 * or lock screen. A post goes from GetUrlForImage and ChoosePost through SavedOrFetched to Apply,
 * and Remember then records the outcome in the local settings. Those stored titles steer the next
 * run: an accepted post is skipped, a refused one is offered again from its file. Run handles the
 * wallpaper first because the lock screen may reuse that post and file.
 */
#include "core/desktop/WallpaperPipeline.h"

#include "core/session/ServiceHosts.h"
#include "core/session/ReplyDocument.h"
#include "core/session/ServiceNames.h"
#include "core/session/ServiceNetwork.h"
#include "platform/ApplicationData.h"
#include "platform/Paths.h"
#include "platform/Wallpaper.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
// Stem of the saved file names. SaveImage and StoredFile must agree on it, or a saved picture is
// not found again.
QString BaseName(WallpaperPipeline::Purpose purpose)
{
    return purpose == WallpaperPipeline::Purpose::Wallpaper ? QStringLiteral("bcwallpaper") : QStringLiteral("bclockscreen");
}

QString TitleKey(WallpaperPipeline::Purpose purpose)
{
    return purpose == WallpaperPipeline::Purpose::Wallpaper ? QStringLiteral("LastWallpaperPostTitle")
                                                            : QStringLiteral("LastLockscreenPostTitle");
}

// The post whose picture the desktop last refused: its saved file is offered again, never fetched again.
QString RefusedKey(WallpaperPipeline::Purpose purpose)
{
    return purpose == WallpaperPipeline::Purpose::Wallpaper ? QStringLiteral("RefusedWallpaperPostTitle")
                                                            : QStringLiteral("RefusedLockscreenPostTitle");
}

// Only a stored boolean true switches a step on; a missing value or the text "true" counts as off.
bool Enabled(const char *key)
{
    const auto value = platform::ApplicationData::LocalSettings().Lookup(QString::fromLatin1(key));
    return value && value->typeId() == QMetaType::Bool && value->toBool();
}

std::optional<QString> Text(const QString &key)
{
    const QString value = platform::ApplicationData::LocalSettings().LookupText(key);
    return value.isNull() ? std::nullopt : std::optional<QString>(value);
}

std::optional<QString> Text(const char *key)
{
    return Text(QString::fromLatin1(key));
}

// A number given as a JSON number or as its text.
std::optional<qint32> Size(const QJsonValue &value)
{
    // toInt() gives 0 for a number that is not whole or does not fit an int, and that 0 still
    // counts as a size that was read.
    if (value.isDouble())
        return qint32(value.toInt());
    // The text "1080" gives 1080; a missing value becomes empty text, fails to convert and gives
    // none.
    bool ok = false;
    const qint32 n = value.toString().toInt(&ok);
    return ok ? std::optional<qint32>(n) : std::nullopt;
}

// Decodes the whole picture rather than just its header, so the reply must hold an image Qt can
// read. The format is found from the bytes, since a buffer has no file name.
bool IsPicture(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return !reader.read().isNull();
}
} // namespace

WallpaperPipeline::PostChoice WallpaperPipeline::ChoosePost(const QByteArray &listing, const QString &orientation)
{
    const QJsonArray children = service::ReplyDocument(listing).object().value(QLatin1String("data")).toObject()
                                    .value(QLatin1String("children")).toArray();
    for (const QJsonValue &child : children) {
        const QJsonObject data = child.toObject().value(QLatin1String("data")).toObject();
        const QJsonValue stickied = data.value(QLatin1String("stickied"));
        // A child without a true-or-false "stickied" ends the walk and leads to the empty choice
        // at the end.
        if (!stickied.isBool())
            break;
        if (stickied.toBool() || data.value(QLatin1String("post_hint")).toString() != QLatin1String("image"))
            continue;
        const QJsonObject source = data.value(QLatin1String("preview")).toObject().value(QLatin1String("images")).toArray()
                                       .at(0).toObject().value(QLatin1String("source")).toObject();
        // Height 1080 and width 1920 count as Landscape. A square picture, 1000 by 1000, counts as
        // Portrait, because Landscape needs a height below the width.
        const auto height = Size(source.value(QLatin1String("height")));
        const auto width = Size(source.value(QLatin1String("width")));
        // A post whose sizes cannot be read ends the walk and is taken as it is.
        const bool fits = height && width
            && (*height < *width ? QStringLiteral("Landscape") : QStringLiteral("Portrait")) == orientation;
        if (fits || !height || !width) {
            PostChoice choice;
            // A field that is not text stays unset. Without a title, Run and ApplyChoice skip the
            // post; without a url, SaveImage gets an empty address and gives up.
            if (data.value(QLatin1String("url")).isString())
                choice.url = data.value(QLatin1String("url")).toString();
            if (data.value(QLatin1String("title")).isString())
                choice.title = data.value(QLatin1String("title")).toString();
            return choice;
        }
    }
    // An empty choice, unlike none, says that a listing was read but gave no post.
    return {};
}

QCoro::Task<std::optional<WallpaperPipeline::PostChoice>> WallpaperPipeline::GetUrlForImage(QString subreddit, QString orientation)
{
    // The name becomes part of the request path, so a slash, which would add a path segment, is
    // refused before any request.
    if (!ServiceNames::IsSubRedditName(subreddit) || subreddit.contains(QLatin1Char('/')))
        co_return std::nullopt;
    const auto url = ServiceHosts::Resolve(ServiceHosts::PublicWebHost(), QStringLiteral("/r/") + subreddit + QStringLiteral(".json"));
    if (!url)
        co_return std::nullopt;
    auto sent = service::SendAsync(service::NewRequest(*url), QByteArray(), service::ReplyCap::Listing);
    const service::Reply reply = co_await std::move(sent);
    if (!reply.transferred || !service::ReplyDocument(reply.body).isObject())
        co_return std::nullopt;
    co_return ChoosePost(reply.body, orientation);
}

QString WallpaperPipeline::StoredFile(Purpose purpose)
{
    const QDir folder(platform::LocalFolder());
    QString newest;
    QDateTime newestTime;
    // Four names are possible, and a .jpg and a .png can exist side by side because SaveImage
    // removes only the other name of the same extension. The latest modification time decides; on
    // a tie the earlier candidate stays.
    for (const QString &name : {QStringLiteral(".jpg"), QStringLiteral(".png")}) {
        for (const QString &prefix : {QString(), QStringLiteral("1")}) {
            const QFileInfo info(folder.filePath(prefix + BaseName(purpose) + name));
            if (info.isFile() && (newest.isEmpty() || info.lastModified() > newestTime)) {
                newest = info.absoluteFilePath();
                newestTime = info.lastModified();
            }
        }
    }
    return newest;
}

QCoro::Task<QString> WallpaperPipeline::SaveImage(QString url, Purpose purpose)
{
    const QUrl address(url);
    // Pictures come from anywhere on the web: never in the clear except from this machine.
    if (url.isEmpty() || !ServiceHosts::IsWebAddress(address))
        co_return QString();
    // ".jpg" anywhere in the address gives a .jpg name, anything else is named .png. The check of
    // the content below goes by the bytes, not by this name.
    const QString extension = url.contains(QLatin1String(".jpg")) ? QStringLiteral(".jpg") : QStringLiteral(".png");
    auto sent = service::SendAsync(service::NewRequest(address), QByteArray(), MaxPictureBytes);
    const service::Reply reply = co_await std::move(sent);
    if (!reply.IsSuccess() || !IsPicture(reply.body))
        co_return QString();
    // The two names alternate, so the desktop always gets a path it has not seen last time.
    const QDir folder(platform::LocalFolder());
    const QString plain = folder.filePath(BaseName(purpose) + extension);
    // With bcwallpaper.jpg present the new picture becomes 1bcwallpaper.jpg and the plain file is
    // removed; next time the plain name is free again and 1bcwallpaper.jpg is removed.
    const QString target = QFileInfo::exists(plain) ? folder.filePath(QStringLiteral("1") + BaseName(purpose) + extension) : plain;
    if (!platform::ReplaceFile(target, reply.body))
        co_return QString();
    // The old file goes only after the new one is written, so after a failed write the earlier
    // picture is still there.
    if (target != plain)
        QFile::remove(plain);
    else
        QFile::remove(folder.filePath(QStringLiteral("1") + BaseName(purpose) + extension));
    co_return target;
}

QCoro::Task<bool> WallpaperPipeline::Apply(QString path, Purpose purpose)
{
    auto set = platform::Wallpaper::SetAsync(path, purpose == Purpose::Wallpaper ? platform::Wallpaper::Target::Background
                                                                                 : platform::Wallpaper::Target::Lockscreen);
    co_return co_await std::move(set);
}

QCoro::Task<> WallpaperPipeline::Run()
{
    auto supported = platform::Wallpaper::IsSupportedAsync();
    if (!co_await std::move(supported))
        co_return;
    const std::optional<QString> orientation = Text("ScreenOrientation");
    if (!orientation)
        co_return;
    QString wallpaperSub;
    std::optional<PostChoice> wallpaperChoice;
    QString wallpaperPath; // the file holding the wallpaper post's picture
    if (Enabled("AllowWallpaperUpdate")) {
        wallpaperSub = Text("WallpaperSubReddit").value_or(QString());
        auto choose = GetUrlForImage(wallpaperSub, *orientation);
        wallpaperChoice = co_await std::move(choose);
        if (wallpaperChoice && wallpaperChoice->title) {
            // With nothing remembered yet the stored side is none, which differs from any title,
            // so a first run goes on.
            if (wallpaperChoice->title != Text("LastWallpaperPostTitle")) {
                auto save = SavedOrFetched(*wallpaperChoice, Purpose::Wallpaper);
                wallpaperPath = co_await std::move(save);
                if (!wallpaperPath.isEmpty()) {
                    auto apply = Apply(wallpaperPath, Purpose::Wallpaper);
                    const bool taken = co_await std::move(apply);
                    // A refused wallpaper keeps its path, so the lock screen below can still try
                    // the same file.
                    Remember(*wallpaperChoice->title, Purpose::Wallpaper, taken);
                }
            } else {
                // This post was taken before: nothing is fetched or set, but the lock screen may
                // still need its file.
                wallpaperPath = StoredFile(Purpose::Wallpaper);
            }
        }
    }
    if (!Enabled("AllowLockscreenUpdate"))
        co_return;
    const QString lockSub = Text("LockscreenSubReddit").value_or(QString());
    // wallpaperChoice is none when the wallpaper step is off or its listing failed; ApplyChoice
    // then makes its own request even for the same subreddit.
    if (wallpaperChoice && lockSub == wallpaperSub) {
        // The same post: its stored picture is used, no second request or download.
        if (wallpaperChoice->title && wallpaperChoice->title != Text("LastLockscreenPostTitle") && !wallpaperPath.isEmpty()) {
            auto apply = Apply(wallpaperPath, Purpose::Lockscreen);
            const bool taken = co_await std::move(apply);
            Remember(*wallpaperChoice->title, Purpose::Lockscreen, taken);
        }
        co_return;
    }
    auto choose = ApplyChoice(Purpose::Lockscreen, lockSub, *orientation);
    co_await std::move(choose);
}

QCoro::Task<QString> WallpaperPipeline::SavedOrFetched(PostChoice choice, Purpose purpose)
{
    // The desktop refused this post's picture before: the file saved then is offered again.
    if (choice.title && choice.title == Text(RefusedKey(purpose)))
        if (const QString saved = StoredFile(purpose); !saved.isEmpty())
            co_return saved;
    auto save = SaveImage(choice.url.value_or(QString()), purpose);
    co_return co_await std::move(save);
}

// Acceptance stores the title and clears any refusal. A refusal leaves the last accepted title
// alone, so the refused post still differs from it and is tried again on a later run.
void WallpaperPipeline::Remember(const QString &title, Purpose purpose, bool taken)
{
    auto &local = platform::ApplicationData::LocalSettings();
    if (taken) {
        local.Insert(TitleKey(purpose), title);
        local.Remove(RefusedKey(purpose));
    } else {
        local.Insert(RefusedKey(purpose), title);
    }
}

QCoro::Task<> WallpaperPipeline::ApplyChoice(Purpose purpose, QString subreddit, QString orientation)
{
    auto choose = GetUrlForImage(subreddit, orientation);
    const std::optional<PostChoice> choice = co_await std::move(choose);
    if (!choice || !choice->title || choice->title == Text(TitleKey(purpose)))
        co_return;
    auto save = SavedOrFetched(*choice, purpose);
    const QString path = co_await std::move(save);
    // A failed fetch is not a refusal: nothing is remembered, and a later run downloads afresh.
    if (path.isEmpty())
        co_return;
    auto apply = Apply(path, purpose);
    const bool taken = co_await std::move(apply);
    Remember(*choice->title, purpose, taken);
}
