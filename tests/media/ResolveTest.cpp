// How media links become what the players, images and web views load.
#include "MediaFixture.h"

#include "AttachedProperties/MediaLinks.h"
#include "core/session/GetAppVersion.h"
#include "core/session/MediaHosts.h"

#include <optional>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

using namespace media;

namespace {
std::string S(const QString &text)
{
    return text.toStdString();
}
} // namespace

// Real hosts: the parsed host decides, never the link's text.
TEST_F(MediaTest, LinksRouteByTheirParsedHost)
{
    testsupport::ResetAppState();
    const struct {
        const char *link;
        VideoRoute video;
        GifRoute gif;
    } cases[] = {
        {"https://www.youtube.com/watch?v=abc", VideoRoute::VideoSite, GifRoute::Transcode},
        {"https://youtu.be/abc", VideoRoute::VideoSite, GifRoute::Transcode},
        {"https://notyoutube.com/watch?v=abc", VideoRoute::None, GifRoute::Transcode},
        {"https://youtube.com.evil.example/x", VideoRoute::None, GifRoute::Transcode},
        {"https://evil.example/youtu.be/x?u=streamable.com", VideoRoute::None, GifRoute::Transcode},
        {"https://streamable.com/x1y2z", VideoRoute::Clip, GifRoute::Transcode},
        {"https://v.redd.it/abc/DASH_720.mp4", VideoRoute::ServiceVideo, GifRoute::ServiceMedia},
        {"https://i.imgur.com/abc.gifv", VideoRoute::None, GifRoute::ImageHost},
        {"https://gfycat.com/NiceCat", VideoRoute::None, GifRoute::GifHost},
        // Both names in the text: the parsed host is the GIF host's.
        {"https://gfycat.com/imgur", VideoRoute::None, GifRoute::GifHost},
        {"https://i.redd.it/abc.gif", VideoRoute::None, GifRoute::ServiceMedia},
        {"https://media.giphy.com/media/x/giphy.gif", VideoRoute::None, GifRoute::GifSite},
        {"https://example.com/funny.gif", VideoRoute::None, GifRoute::Transcode},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.link);
        EXPECT_EQ(RouteVideo(QString::fromLatin1(c.link)), c.video);
        EXPECT_EQ(RouteGif(QString::fromLatin1(c.link)), c.gif);
    }
    // A port given in a host setting must match too.
    EXPECT_TRUE(MediaHosts::Matches(QUrl(QStringLiteral("http://127.0.0.1:5000/x")), {QStringLiteral("127.0.0.1:5000")}));
    EXPECT_FALSE(MediaHosts::Matches(QUrl(QStringLiteral("http://127.0.0.1:5001/x")), {QStringLiteral("127.0.0.1:5000")}));
}

TEST_F(MediaTest, OnlyWebAddressesAreFetched)
{
    const struct {
        const char *link;
        const char *fetched; // "" for none
    } cases[] = {
        {"https://i.imgur.com/a.png", "https://i.imgur.com/a.png"},
        {"http://i.imgur.com/a.png", "https://i.imgur.com/a.png"},
        {"http://127.0.0.1:8080/a.png", "http://127.0.0.1:8080/a.png"},
        {"file:///etc/passwd", ""},
        {"ftp://example.com/a.png", ""},
        {"javascript:alert(1)", ""},
        {"", ""},
        {"https://user:secret@example.com/a.png", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.link);
        const auto url = MediaHosts::FetchableUrl(QString::fromLatin1(c.link));
        EXPECT_EQ(url ? S(url->toString()) : std::string(), c.fetched);
    }
}

TEST_F(MediaTest, StartTimeIsDroppedWithWhatItLeavesDangling)
{
    const struct {
        const char *link;
        const char *expected;
    } cases[] = {
        {"https://www.youtube.com/watch?v=abc&t=90", "https://www.youtube.com/watch?v=abc"},
        {"https://youtu.be/abc?t=90", "https://youtu.be/abc"},
        {"https://www.youtube.com/watch?t=90&v=abc", "https://www.youtube.com/watch?&v=abc"},
        {"https://www.youtube.com/watch?v=abc&t=", "https://www.youtube.com/watch?v=abc"},
        {"https://www.youtube.com/watch?v=abc", "https://www.youtube.com/watch?v=abc"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.link);
        EXPECT_EQ(S(DropStartTime(QString::fromLatin1(c.link))), c.expected);
    }
}

TEST_F(MediaTest, VideoSiteStreamIsMp4WithSoundAtMost720Lines)
{
    auto format = [](const char *ext, int height, const char *acodec, const char *url) {
        return QStringLiteral(R"({"ext":"%1","height":%2,"acodec":"%3","vcodec":"avc1","url":"%4"})")
            .arg(QString::fromLatin1(ext)).arg(height).arg(QString::fromLatin1(acodec), QString::fromLatin1(url));
    };
    auto reply = [](const QStringList &formats) { return (QStringLiteral(R"({"formats":[)") + formats.join(',') + "]}").toUtf8(); };
    const struct {
        const char *name;
        QStringList formats;
        const char *expected;
    } cases[] = {
        {"360 and 720 with sound", {format("mp4", 360, "mp4a", "https://s/360"), format("mp4", 720, "mp4a", "https://s/720")}, "https://s/720"},
        {"only 1080", {format("mp4", 1080, "mp4a", "https://s/1080")}, ""},
        {"no sound", {format("mp4", 720, "none", "https://s/720"), format("mp4", 360, "", "https://s/360")}, ""},
        {"WebM only", {format("webm", 720, "opus", "https://s/720")}, ""},
        {"a stream that is no web address", {format("mp4", 720, "mp4a", "file:///etc/passwd")}, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto url = PickVideoSiteStream(reply(c.formats));
        EXPECT_EQ(url ? S(url->toString()) : std::string(), c.expected);
    }
    EXPECT_FALSE(PickVideoSiteStream("not json"));
}

// The resolver program sees the link as one argument after "--", whatever it holds.
TEST_F(MediaTest, VideoSiteResolverGetsAnArgumentList)
{
    const QString bin = testsupport::TempHome() + QStringLiteral("/bin");
    QDir().mkpath(bin);
    const QString argsFile = testsupport::TempHome() + QStringLiteral("/resolver-args");
    QFile::remove(argsFile);
    QFile script(bin + QStringLiteral("/yt-dlp"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> \"" + argsFile.toUtf8() + "\"; done\n"
                 "echo '{\"formats\":[{\"ext\":\"mp4\",\"height\":720,\"acodec\":\"mp4a\",\"vcodec\":\"avc1\",\"url\":\"https://s/720\"}]}'\n");
    script.close();
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", bin.toUtf8() + ":" + path);
    testsupport::ResetAppState();

    const QString link = QStringLiteral("https://www.youtube.com/watch?v=a;touch${IFS}x$(id)&t=5");
    const VideoStreams streams = testsupport::Run(ResolveVideo(link));
    qputenv("PATH", path);
    EXPECT_EQ(streams.outcome, VideoStreams::Found);
    EXPECT_EQ(S(streams.video.toString()), "https://s/720");
    EXPECT_TRUE(streams.sound.isEmpty());
    QFile recorded(argsFile);
    ASSERT_TRUE(recorded.open(QIODevice::ReadOnly));
    const QStringList args = QString::fromUtf8(recorded.readAll()).split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(args, (QStringList{"--ignore-config", "--no-playlist", "--skip-download", "-J", "--",
                                 "https://www.youtube.com/watch?v=a;touch${IFS}x$(id)"}));
    EXPECT_FALSE(QFile::exists(QDir::currentPath() + QStringLiteral("/x")));

    // Without the program the caller hears that no resolver is there, not that nothing was found.
    platform::ApplicationData::LocalSettings().Insert(MediaHosts::VideoResolverKey, QStringLiteral("no-such-resolver"));
    EXPECT_EQ(testsupport::Run(ResolveVideo(link)).outcome, VideoStreams::ResolverMissing);
}

TEST_F(MediaTest, ClipHostIsAskedForTheClipRecord)
{
    const auto url = testsupport::Run(GetStreamableUrl(Origin("streamable.com") + QStringLiteral("/x1y2z")));
    ASSERT_TRUE(url);
    EXPECT_EQ(S(url->toString()), S(At("streamable.com", QStringLiteral("/x1y2z.mp4"))));
    const auto asked = service->Requests("/videos/x1y2z");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].Header("User-Agent"), S(GetAppVersion::UserAgent()));
    EXPECT_FALSE(testsupport::Run(GetStreamableUrl(Origin("streamable.com") + QStringLiteral("/missing"))));
}

TEST_F(MediaTest, ServiceVideoSoundComesFromThePrefixBeforeDash)
{
    const QString video = At("v.redd.it", QStringLiteral("/abc/DASH_240.mp4"));
    const VideoStreams streams = testsupport::Run(ResolveVideo(video));
    EXPECT_EQ(streams.outcome, VideoStreams::Found);
    EXPECT_EQ(S(streams.video.toString()), S(video));
    EXPECT_EQ(S(streams.sound.toString()), S(At("v.redd.it", QStringLiteral("/abc/audio"))));
    EXPECT_EQ(testsupport::Run(ResolveVideo(At("v.redd.it", QStringLiteral("/abc/720.mp4")))).outcome, VideoStreams::NotFound);
    EXPECT_EQ(testsupport::Run(ResolveVideo(QStringLiteral("https://elsewhere.example/clip.mp4"))).outcome, VideoStreams::NotFound);
}

TEST_F(MediaTest, GifLinksResolvePerTwin)
{
    const QString mp4 = At("gfycat.com", QStringLiteral("/Transcoded.mp4"));
    const struct {
        const char *name;
        QString link;
        QString autoPlay;   // "" for none
        QString noAutoPlay;
    } cases[] = {
        {"image host, no extension", At("i.imgur.com", "/abc"), At("i.imgur.com", "/abc.mp4"), At("i.imgur.com", "/abc.mp4")},
        {"image host .gifv", At("i.imgur.com", "/abc.gifv"), At("i.imgur.com", "/abc.mp4"), At("i.imgur.com", "/abc.mp4")},
        {"GIF host", At("gfycat.com", "/NiceCat"), At("gfycat.com", "/NiceCat.mp4"), At("gfycat.com", "/NiceCat.mp4")},
        {"GIF host without the clip", At("gfycat.com", "/Missing"), "", ""},
        {"service media", At("i.redd.it", "/abc.gif"), At("i.redd.it", "/abc.gif"), At("i.redd.it", "/abc.gif")},
        {"GIF site", At("giphy.com", "/media/x.gif"), At("giphy.com", "/media/x.mp4"), At("giphy.com", "/media/x.mp4")},
        {"transcoded", At("pages.example", "/funny.gif"), mp4 + "?mobile", mp4},
        {"legacy lookup", At("pages.example", "/legacy.gif"), At("gfycat.com", "/LegacyMobile.mp4?mobile"), At("gfycat.com", "/LegacyMobile.mp4")},
        {"legacy lookup without tokens", At("pages.example", "/legacy-nothing.gif"), "", ""},
        {"transcoder without tokens", At("pages.example", "/nothing.gif"), "", ""},
        {"not a web address", "file:///tmp/a.gif", "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto a = testsupport::Run(ResolveGif(c.link, GifTwin::AutoPlay));
        const auto n = testsupport::Run(ResolveGif(c.link, GifTwin::NoAutoPlay));
        EXPECT_EQ(a ? S(a->toString()) : std::string(), S(c.autoPlay));
        EXPECT_EQ(n ? S(n->toString()) : std::string(), S(c.noAutoPlay));
    }
    // The GIF host's record is asked for by the link's path after "gfycats/".
    EXPECT_EQ(service->Requests("/v1/gfycats//gfycat.com/NiceCat").size(), 2u);
    // Each transcoding job has an id of its own; the link goes along encoded.
    QStringList ids;
    const QRegularExpression job(QStringLiteral("^/transcode/([A-Z0-9]{15})\\?fetchUrl=([^&]*)$"));
    for (const auto &r : service->Requests()) {
        if (r.path.rfind("/transcode/", 0) != 0)
            continue;
        const auto match = job.match(QString::fromStdString(r.target));
        ASSERT_TRUE(match.hasMatch()) << r.target;
        ids << match.captured(1);
        EXPECT_TRUE(match.captured(2).startsWith(QStringLiteral("http%3A%2F%2F127.0.0.1%3A"))) << r.target;
    }
    EXPECT_EQ(ids.size(), 8);
    ids.removeDuplicates();
    EXPECT_EQ(ids.size(), 8);
    EXPECT_EQ(NewTranscodeJobId().size(), 15);
}

TEST_F(MediaTest, WebLinksOfTheImageHostAreProbed)
{
    auto onMain = [&](QString link, const std::string &from) { return link.replace(Origin(from), Origin("imgur.com")); };
    const struct {
        const char *name;
        QString link;
        WebLink::Kind kind;
        QString result;
        size_t requests;
    } cases[] = {
        {"no image host", QStringLiteral("https://example.com/page"), WebLink::Page, QStringLiteral("https://example.com/page"), 0},
        {".png", At("m.imgur.com", "/pic.png"), WebLink::Picture, onMain(At("m.imgur.com", "/pic.png"), "m.imgur.com"), 0},
        {".gifv", At("i.imgur.com", "/anim.gifv"), WebLink::AnimatedByExtension, At("i.imgur.com", "/anim.gifv"), 0},
        {".html", At("imgur.com", "/page.html"), WebLink::Page, At("imgur.com", "/page.html"), 0},
        {"probe: jpeg", At("i.imgur.com", "/probejpegA"), WebLink::Picture, onMain(At("i.imgur.com", "/probejpegA"), "i.imgur.com") + ".jpg", 1},
        {"probe: png keeps the direct host", At("i.imgur.com", "/probepngB"), WebLink::Picture, At("i.imgur.com", "/probepngB.png"), 1},
        {"probe: gif", At("imgur.com", "/probegifC"), WebLink::AnimatedProbed, At("imgur.com", "/probegifC.gifv"), 1},
        {"probe: html", At("imgur.com", "/a/probehtmlD"), WebLink::Page, At("imgur.com", "/a/probehtmlD"), 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        service->ClearRequests();
        const WebLink result = testsupport::Run(ResolveWebLink(c.link));
        EXPECT_EQ(result.kind, c.kind);
        EXPECT_EQ(S(result.link), S(c.result));
        EXPECT_EQ(service->Requests().size(), c.requests);
    }
    // A probe that cannot reach its host changes nothing.
    platform::ApplicationData::LocalSettings().Insert(MediaHosts::ImageHostNamesKey, QStringLiteral("127.0.0.1:9"));
    EXPECT_EQ(testsupport::Run(ResolveWebLink(QStringLiteral("http://127.0.0.1:9/probejpegE"))).kind, WebLink::Nothing);
}

TEST_F(MediaTest, AlbumImagesAreBuiltFromTheirType)
{
    const QString web = MediaHosts::ImageHostWeb();
    const struct {
        const char *id;
        const char *type;
        const char *link;
        QString url;
        const char *thumbnail;
        bool gif;
    } cases[] = {
        {"Pic1aaa", "image/jpeg", "https://i.imgur.com/Pic1aaa.jpg", "https://i.imgur.com/Pic1aaa.jpg", "https://i.imgur.com/Pic1aaam.jpg", false},
        {"Pic2bbb", "image/png", "https://i.imgur.com/Pic2bbb.png", "https://i.imgur.com/Pic2bbb.png", "https://i.imgur.com/Pic2bbbm.png", false},
        // An 8-character GIF id is cut to 7; its large-size "h" gives way to the medium "m".
        {"Gif1eeeh", "image/gif", "https://i.imgur.com/Gif1eeeh.gif", web + "/Gif1eee.mp4", "https://i.imgur.com/Gif1eeem.gif", true},
        // A 7-character id that ends in "h" keeps it.
        {"Gif2ffh", "image/gif", "https://i.imgur.com/Gif2ffh.gif", web + "/Gif2ffh.mp4", "https://i.imgur.com/Gif2ffhm.gif", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.id);
        const AlbumImage image = BuildAlbumImage(QString::fromLatin1(c.id), QString(), QString::fromLatin1(c.type), QString::fromLatin1(c.link));
        EXPECT_EQ(S(image.url), S(c.url));
        EXPECT_EQ(S(image.thumbnail), c.thumbnail);
        EXPECT_EQ(image.isGif, c.gif);
        EXPECT_FALSE(image.hasText);
    }
    EXPECT_TRUE(BuildAlbumImage(QStringLiteral("x"), QStringLiteral("a caption"), QStringLiteral("image/jpeg"), QString()).hasText);
    // The id is the last segment after "a", "gallery" or "album", whatever folder comes first.
    const struct {
        const char *link;
        std::optional<QString> id;
    } ids[] = {
        {"https://imgur.com/a/x1y2z", QStringLiteral("x1y2z")},
        {"https://imgur.com/gallery/x1y2z", QStringLiteral("x1y2z")},
        {"https://imgur.com/album/x1y2z/", QStringLiteral("x1y2z")},
        {"http://127.0.0.1:4000/imgur.com/a/Alfs04", QStringLiteral("Alfs04")},
        {"https://imgur.com/a/x1/../../3/image", std::nullopt},
        {"https://imgur.com/a/x%3Fy", std::nullopt},
        {"https://imgur.com/x1y2z", std::nullopt},
        {"https://imgur.com/a/", std::nullopt},
        {"https://imgur.com/a/x1/extra", std::nullopt},
    };
    for (const auto &c : ids)
        EXPECT_EQ(AlbumId(QString::fromLatin1(c.link)), c.id) << c.link;
}
