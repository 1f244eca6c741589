// What the media hosts answer: the image host's pictures, probes and album API, the service's
// picture-and-sound videos, the video site's one stream, the clip host, the GIF host, its transcoder and legacy lookup, the GIF
// site, two linked web pages and an app-store page. Clips come from media/ beside this file.
#include "FakeService.h"
#include "WebPages.h"

#include <httplib.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <regex>

namespace fakeservice {

namespace {
const char *kJson = "application/json; charset=UTF-8";
const char *kHtml = "text/html; charset=utf-8";

// The size is passed on explicitly because clips are binary and may hold zero bytes. A file that
// can't be opened gives an empty string, not an error.
std::string ReadClip(const std::string &name)
{
    QFile file(QStringLiteral(FAKESERVICE_MEDIA_DIR "/") + QString::fromStdString(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    return std::string(bytes.constData(), size_t(bytes.size()));
}

// Loads each clip once and keeps it for the life of the process. The lock is there because
// requests may run on several threads. The returned reference stays good after the lock is
// released, since map entries don't move and nothing erases them. An empty result is kept too, so
// a clip file added after its first request is seen only after a restart.
const std::string &Clip(const std::string &name)
{
    static std::mutex mutex;
    static std::map<std::string, std::string> cache;
    std::lock_guard lock(mutex);
    auto it = cache.find(name);
    if (it == cache.end())
        it = cache.emplace(name, ReadClip(name)).first;
    return it->second;
}

std::string Encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // QImage::save writes to an open device, so the buffer is opened before it.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, 80);
    return std::string(bytes.constData(), size_t(bytes.size()));
}

// A picture whose colours follow the name; "m" thumbnails come smaller.
std::string NamedPicture(const std::string &name, bool jpeg)
{
    // At least seven letters or digits must stand before the "m": "Pic1aaam" is a thumbnail of 160
    // by 120, while "Pic1aaa" is a full picture of 800 by 600.
    const bool thumbnail = std::regex_match(name, std::regex(R"([A-Za-z0-9]{7,}m)"));
    const int width = thumbnail ? 160 : 800, height = thumbnail ? 120 : 600;
    // The closing "m" is dropped before hashing, so a thumbnail gets the same colours as its full
    // picture.
    const size_t seed = std::hash<std::string>{}(thumbnail ? name.substr(0, name.size() - 1) : name);
    QImage image(width, height, QImage::Format_RGB32);
    // The remainder keeps both hues within 0 to 359, the range fromHsv takes. A seed of 725 gives
    // hue 5 for the first colour and, from 725 / 7 = 103, hue 103 for the second.
    const QColor from = QColor::fromHsv(int(seed % 360), 140, 230), to = QColor::fromHsv(int((seed / 7) % 360), 200, 110);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            // The weights add up to 1, so t runs from 0 at the top left to just under 1 at the
            // bottom right (about 0.9986 at 800 by 600), and each channel stays between the two
            // colours. The cast above relies on RGB32 storing one QRgb per pixel.
            const double t = double(x) / width * 0.6 + double(y) / height * 0.4;
            line[x] = qRgb(int(from.red() * (1 - t) + to.red() * t), int(from.green() * (1 - t) + to.green() * t),
                           int(from.blue() * (1 - t) + to.blue() * t));
        }
    }
    return Encoded(image, jpeg ? "JPG" : "PNG");
}

// Sets only the body and its type, not the HTTP status, so a "status" field in the object is seen
// by the client only as JSON.
void Json(httplib::Response &res, const QJsonObject &object)
{
    const QByteArray bytes = QJsonDocument(object).toJson(QJsonDocument::Compact);
    res.set_content(std::string(bytes.constData(), size_t(bytes.size())), kJson);
}

// Both arguments go in as ready HTML, without escaping. The album id, the one part taken from a
// request, is held to letters and digits by its pattern.
std::string Page(const std::string &title, const std::string &body)
{
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + title + "</title></head><body>" + body +
           "</body></html>";
}
} // namespace

std::vector<std::pair<std::string, std::string>> FakeService::MediaSettings() const
{
    auto name = [this](const std::string &host) {
        const std::string origin = MediaOrigin(host);
        return origin.substr(origin.find("://") + 3);
    };
    // Entries built with name() hold a bare host for comparing links, and the others hold full
    // addresses to send requests to. The two web addresses also end in the host's name as a
    // folder, which ServeMedia strips again. ImageHost is the service's own address because
    // RegisterMediaRoutes puts the album API there.
    return {
        {"VideoSiteHosts", name("youtube.com")},
        {"ClipHosts", name("streamable.com")},
        {"ClipApiHost", MediaOrigin("api.streamable.com")},
        {"ImageHostNames", name("imgur.com") + "," + name("i.imgur.com") + "," + name("m.imgur.com")},
        {"ImageHostMainName", name("imgur.com")},
        {"ImageHostMobileName", name("m.imgur.com")},
        {"ImageHostDirectName", name("i.imgur.com")},
        {"ImageHostWeb", MediaOrigin("i.imgur.com") + "/i.imgur.com"},
        {"GifHostNames", name("gfycat.com")},
        {"GifApiHost", MediaOrigin("api.gfycat.com")},
        {"GifWebHost", MediaOrigin("gfycat.com") + "/gfycat.com"},
        {"GifLegacyHost", MediaOrigin("gfycat.com")},
        {"GifTranscoderHost", MediaOrigin("upload.gfycat.com")},
        {"GifSiteHosts", name("giphy.com")},
        {"ServiceImageHostName", name("i.redd.it")},
        {"ServiceVideoHostName", name("v.redd.it")},
        {"AppStoreHosts", name("microsoft.com")},
        {"ImageHost", BaseUrl()},
    };
}

// Returns true once the response is filled in. Every false comes before anything is written to
// res, so the caller still has an untouched response to answer with. Keep that order when adding a
// host.
bool FakeService::ServeMedia(const std::string &host, const httplib::Request &req, httplib::Response &res)
{
    const std::string prefix = "/" + host + "/";
    // The host may come as the first folder or not at all: "/v.redd.it/abc/audio" and "/abc/audio"
    // both leave "abc/audio". The path has to be non-empty, as substr(1) throws on an empty one.
    std::string rest = req.path.rfind(prefix, 0) == 0 ? req.path.substr(prefix.size()) : req.path.substr(1);
    // The matches point into the string that was searched, so neither rest nor req.path may change
    // between a match and the reading of m.
    std::smatch m;
    if (host == "i.imgur.com" || host == "imgur.com" || host == "m.imgur.com") {
        // Links rewritten from one of the three names to another keep the first one's folder.
        rest = std::regex_replace(req.path, std::regex(R"(^/(?:(?:[im]\.)?imgur\.com/)?)"), "");
        // Probes: the id says what the host answers for it.
        if (std::regex_match(rest, m, std::regex(R"((?:a/|gallery/)?probe(jpeg|png|gif|html)[A-Za-z0-9]*\.jpg)"))) {
            // The answer follows the id and not the extension: "probepng1.jpg" is sent as a PNG.
            // Probes have to be tested before the plain picture rule below, which would also
            // accept "probegif.jpg" and send a JPEG.
            const std::string kind = m[1].str();
            if (kind == "html")
                res.set_content(Page("album", "<p>An album page.</p>"), kHtml);
            else if (kind == "gif")
                res.set_content("GIF89a", "image/gif");
            else
                res.set_content(NamedPicture("probe", kind == "jpeg"), kind == "jpeg" ? "image/jpeg" : "image/png");
            return true;
        }
        if (std::regex_match(rest, m, std::regex(R"(([A-Za-z0-9]+)\.(jpg|png))"))) {
            const bool jpeg = m[2].str() == "jpg";
            res.set_content(NamedPicture(m[1].str(), jpeg), jpeg ? "image/jpeg" : "image/png");
            return true;
        }
        // The still thumbnail of a GIF. "Gif1eeehm.gif" captures "Gif1eeeh", and the "m" is put
        // back so that NamedPicture picks the small size. A .gif name without the "m", such as
        // "Gif1eeeh.gif", matches no rule here and ends in false.
        if (std::regex_match(rest, m, std::regex(R"(([A-Za-z0-9]+)m\.gif)"))) {
            res.set_content(NamedPicture(m[1].str() + "m", false), "image/png");
            return true;
        }
        if (std::regex_match(rest, std::regex(R"([A-Za-z0-9]+\.mp4)"))) {
            res.set_content(Clip("gif.mp4"), "video/mp4");
            return true;
        }
        if (std::regex_match(rest, m, std::regex(R"((?:a|gallery)/([A-Za-z0-9]+))"))) {
            res.set_content(Page("album " + m[1].str(), "<p>An album page.</p>"), kHtml);
            return true;
        }
        return false;
    }
    if (host == "v.redd.it") {
        // Any number after DASH_ gets the same file, so a client may ask for any quality. The
        // sound is a separate address, served by the next rule.
        if (std::regex_match(rest, std::regex(R"([A-Za-z0-9]+/DASH_[0-9]+\.mp4)"))) {
            res.set_content(Clip("DASH_240.mp4"), "video/mp4");
            return true;
        }
        if (std::regex_match(rest, std::regex(R"([A-Za-z0-9]+/audio)"))) {
            res.set_content(Clip("audio"), "audio/mp4");
            return true;
        }
        return false;
    }
    if (host == "streamable.com") {
        if (std::regex_match(rest, std::regex(R"([A-Za-z0-9]+\.mp4)"))) {
            res.set_content(Clip("clip.mp4"), "video/mp4");
            return true;
        }
        // Any other path gets the page, so this host never returns false.
        res.set_content(Page("clip", "<p>A clip page.</p>"), kHtml);
        return true;
    }
    if (host == "youtube.com") {
        // The stream the demo's stand-in stream lister names for any video id.
        if (std::regex_match(rest, std::regex(R"([A-Za-z0-9_-]+\.mp4)"))) {
            res.set_content(Clip("clip.mp4"), "video/mp4");
            return true;
        }
        return false;
    }
    if (host == "api.streamable.com") {
        // This matches the whole path, with the clip site's name as an optional folder before the
        // id: "/videos/abc" and "/videos/streamable.com/abc" both give "abc".
        if (!std::regex_match(req.path, m, std::regex(R"(/videos/(?:streamable\.com/)?([A-Za-z0-9]+))")))
            return false;
        if (m[1].str() == "missing") {
            JsonError(res, 404);
            return true;
        }
        const std::string origin = MediaOrigin("streamable.com");
        // Scheme-relative, as the host sends it.
        Json(res, {{"status", 2},
                   {"files", QJsonObject{{"mp4", QJsonObject{{"url", QString::fromStdString(origin.substr(5) + "/streamable.com/" + m[1].str() + ".mp4")},
                                                              {"width", 320}, {"height", 240}}}}}});
        return true;
    }
    if (host == "gfycat.com") {
        if (std::regex_match(req.path, m, std::regex(R"(/cajax/get/(?:gfycat\.com/)?([A-Za-z0-9]+))"))) {
            const std::string mp4 = MediaOrigin("gfycat.com") + "/gfycat.com/" + m[1].str() + ".mp4";
            QJsonObject item{{"gfyName", QString::fromStdString(m[1].str())}, {"mp4Url", QString::fromStdString(mp4)}};
            if (m[1].str().find("Mobile") != std::string::npos)
                item.insert("mobileUrl", QString::fromStdString(mp4 + "?mobile"));
            // This test comes after the "Mobile" one and replaces the whole item, so an id
            // containing both words ends up with a name and no addresses.
            if (m[1].str().find("Nothing") != std::string::npos)
                item = {{"gfyName", QString::fromStdString(m[1].str())}};
            Json(res, {{"gfyItem", item}});
            return true;
        }
        // The "?mobile" address lands here as well, because the query is not part of req.path.
        if (std::regex_match(rest, std::regex(R"([A-Za-z0-9]+\.mp4)"))) {
            res.set_content(Clip("gif.mp4"), "video/mp4");
            return true;
        }
        res.set_content(Page("gif", "<p>A GIF page.</p>"), kHtml);
        return true;
    }
    if (host == "api.gfycat.com") {
        // The pattern asks for two slashes after "gfycats": "/v1/gfycats//abc" matches and
        // "/v1/gfycats/abc" does not. The ids are case-sensitive, so only "Missing" gives the
        // error.
        if (!std::regex_match(req.path, m, std::regex(R"(/v1/gfycats//(?:gfycat\.com/)?([A-Za-z0-9]+))")))
            return false;
        if (m[1].str() == "Missing") {
            JsonError(res, 404);
            return true;
        }
        Json(res, {{"gfyItem", QJsonObject{{"gfyName", QString::fromStdString(m[1].str())},
                                           {"mp4Url", QString::fromStdString(MediaOrigin("gfycat.com") + "/gfycat.com/" + m[1].str() + ".mp4")}}}});
        return true;
    }
    if (host == "upload.gfycat.com") {
        if (!std::regex_match(req.path, std::regex(R"(/transcode/[A-Z0-9]{15})")) || !req.has_param("fetchUrl"))
            return false;
        // Words in the fetched address choose the answer, and "legacy" is tested first. It gives
        // only a name to look up under /cajax/get/, where "LegacyMobile" has a mobile address and
        // "LegacyNothing" has none at all. "nothing" without "legacy" gives a success with no
        // name, and any other address gives both video links at once.
        const std::string fetch = req.get_param_value("fetchUrl");
        const std::string mp4 = MediaOrigin("gfycat.com") + "/gfycat.com/Transcoded.mp4";
        if (fetch.find("legacy") != std::string::npos)
            Json(res, {{"gfyName", fetch.find("nothing") != std::string::npos ? "LegacyNothing" : "LegacyMobile"}});
        else if (fetch.find("nothing") != std::string::npos)
            Json(res, {{"isOk", true}});
        else
            Json(res, {{"gfyName", "Transcoded"}, {"mp4Url", QString::fromStdString(mp4)}, {"mobileUrl", QString::fromStdString(mp4 + "?mobile")}});
        return true;
    }
    if (host == "giphy.com") {
        // Slashes are allowed in the name, so a clip can sit any number of folders deep.
        if (std::regex_match(rest, std::regex(R"([A-Za-z0-9/]+\.mp4)"))) {
            res.set_content(Clip("gif.mp4"), "video/mp4");
            return true;
        }
        return false;
    }
    if (host == "pages.example") {
        const std::string store = MediaOrigin("microsoft.com") + "/microsoft.com/store/apps/demo";
        if (rest == "one.html") {
            // The script changes both a paragraph and the title, so either shows whether scripts
            // ran. The links cover a page on the same host, a local file, a redirect to one, and
            // the store.
            res.set_content(
                Page("Page one",
                     "<h1>Page one</h1><p id=\"scripted\">scripts are off</p>"
                     "<script>document.getElementById('scripted').textContent = 'scripts ran'; document.title = 'Page one (scripted)';</script>"
                     "<p><a id=\"next\" href=\"two.html\">Page two</a></p>"
                     "<p><a id=\"file\" href=\"file:///etc/hostname\">A local file</a></p>"
                     "<p><a id=\"redirect\" href=\"redirect-file\">A redirect to a local file</a></p>"
                     "<p><a id=\"store\" href=\"" + store + "\">The store</a></p>"),
                kHtml);
            return true;
        }
        if (rest == "article.html") {
            // The picture is a data address, so the page needs no second request for it. The "#"
            // of the colour is written %23, since a bare one would start a fragment.
            res.set_content(ArticlePage("Notes on the dumpling",
                                        "data:image/svg+xml,%3Csvg xmlns='http://www.w3.org/2000/svg' width='320' height='200'%3E"
                                        "%3Crect width='320' height='200' fill='%23c8571e'/%3E%3C/svg%3E",
                                        "two.html"),
                            kHtml);
            return true;
        }
        if (rest == "no-article.html") {
            res.set_content(NoArticlePage(), kHtml);
            return true;
        }
        if (rest == "two.html") {
            res.set_content(Page("Page two", "<h1>Page two</h1><p><a href=\"one.html\">Page one</a></p>"), kHtml);
            return true;
        }
        if (rest == "redirect-file") {
            res.status = 302;
            res.set_header("Location", "file:///etc/hostname");
            return true;
        }
        return false;
    }
    if (host == "microsoft.com") {
        res.set_content(Page("Store", "<h1>An app in the store</h1>"), kHtml);
        return true;
    }
    if (host == "big.example") {
        // A body far larger than any reply: sent in pieces as it is read.
        if (!std::regex_match(rest, m, std::regex(R"(([A-Za-z0-9]+)\.(mp4|png))")))
            return false;
        const bool png = m[2].str() == "png";
        // "huge" is past the cap of a saved picture; anything else is 50 MB.
        const size_t kBig = (m[1].str() == "huge" ? 70u : 50u) * 1024 * 1024;
        // The library calls this again and again, with the offset reached and the length left,
        // until kBig bytes are sent. Each call writes at most 64 KiB, so 50 MB takes 800 full
        // pieces and memory use stays small. The calls come after ServeMedia has returned, so the
        // lambda must not capture its locals; the chunk is static for that reason.
        res.set_content_provider(kBig, png ? "image/png" : "video/mp4", [](size_t offset, size_t length, httplib::DataSink &sink) {
            static const std::string chunk(64 * 1024, '\0');
            const size_t n = std::min(length, chunk.size());
            sink.write(chunk.data(), n);
            return true;
        });
        return true;
    }
    return false;
}

void FakeService::RegisterMediaRoutes()
{
    // The image host's album API, on the service's own port (the image host's API address).
    // Ids: "twopics" (two pictures, titled), "notitle", "gifs" (a long GIF id, an id ending in h),
    // "galonly" (404 as an album, a gallery of one picture), "failing" ("success" false),
    // "singlejpg", "singlegif" (one image each), "linkonly" (no images, the link a picture), and
    // "Al..." (the demo's albums), "Ga..." (the demo's galleries).
    Route("GET", R"(/3/(album|gallery)/([A-Za-z0-9]+))", [this](const httplib::Request &req, httplib::Response &res, const std::smatch &m) {
        // The header has to match exactly, and it is checked before the id, so a wrong client id
        // gets 403 even for an unknown album.
        if (req.get_header_value("Authorization") != "Client-ID " + m_options.imageClientId) {
            JsonError(res, 403);
            return;
        }
        const bool gallery = m[1].str() == "gallery";
        const std::string id = m[2].str();
        const std::string media = MediaOrigin("i.imgur.com") + "/i.imgur.com/";
        // The link's extension follows the type, with jpg for anything but GIF and PNG: "Pic2bbb"
        // as image/png links to "Pic2bbb.png". An empty description becomes null, not an empty
        // string.
        auto image = [&](const std::string &imageId, const std::string &type, const std::string &description) {
            const std::string ext = type == "image/gif" ? "gif" : type == "image/png" ? "png" : "jpg";
            QJsonObject o{{"id", QString::fromStdString(imageId)}, {"type", QString::fromStdString(type)},
                          {"link", QString::fromStdString(media + imageId + "." + ext)}, {"animated", type == "image/gif"}};
            o.insert("description", description.empty() ? QJsonValue(QJsonValue::Null) : QJsonValue(QString::fromStdString(description)));
            return o;
        };
        QJsonObject data{{"id", QString::fromStdString(id)}, {"link", QString::fromStdString(MediaOrigin("imgur.com") + "/imgur.com/a/" + id)}};
        QJsonArray images;
        // Gallery ids are no albums: the host answers 404 there and the pictures as a gallery.
        if ((id == "galonly" || id.rfind("Ga", 0) == 0) && !gallery) {
            Json(res, {{"data", QJsonObject{{"error", QString::fromStdString("Unable to find an album with the id, " + id)}}}, {"success", false}, {"status", 404}});
            return;
        }
        if (id == "failing") {
            Json(res, {{"data", QJsonObject{{"error", "Bad request"}}}, {"success", false}, {"status", 400}});
            return;
        }
        // The fixed ids answer alike as album and gallery, except "galonly", which gets this far
        // only as a gallery.
        if (id == "twopics") {
            data.insert("title", "Two pictures");
            images << image("Pic1aaa", "image/jpeg", "The first picture") << image("Pic2bbb", "image/png", "");
        } else if (id == "notitle") {
            data.insert("title", QJsonValue::Null);
            images << image("Pic3ccc", "image/jpeg", "") << image("Pic4ddd", "image/jpeg", "");
        } else if (id == "gifs") {
            data.insert("title", "Moving pictures");
            QJsonObject longId = image("Gif1eeeh", "image/gif", "An animated one");
            longId.insert("link", QString::fromStdString(media + "Gif1eeeh.gif"));
            images << longId << image("Gif2ffh", "image/gif", "") << image("Pic5ggg", "image/jpeg", "");
        } else if (id == "galonly") {
            data.insert("title", "A gallery");
            images << image("Pic6hhh", "image/jpeg", "Only one");
        } else if (id == "singlejpg") {
            data.insert("title", QJsonValue::Null);
            images << image("Pic7iii", "image/jpeg", "");
        } else if (id == "singlegif") {
            data.insert("title", QJsonValue::Null);
            images << image("Gif3jjj", "image/gif", "");
        } else if (id == "linkonly") {
            data.insert("title", QJsonValue::Null);
            data.insert("link", QString::fromStdString(media + "Pic8kkk.jpg"));
        } else if (id.rfind("Al", 0) == 0 && !gallery) {
            // The demo's albums: two pictures and an animated one.
            data.insert("title", QString::fromStdString("Album " + id.substr(2)));
            // "Al7" is titled "Album 7" and holds Al7p1.jpg, Al7p2.png and the GIF that all these
            // albums share.
            images << image(id + "p1", "image/jpeg", "The first of three") << image(id + "p2", "image/png", "")
                   << image("Gif1eeeh", "image/gif", "And one that moves");
        } else if (id.rfind("Ga", 0) == 0 && gallery) {
            // The demo's galleries: two pictures.
            data.insert("title", QString::fromStdString("Gallery " + id.substr(2)));
            images << image(id + "g1", "image/jpeg", "") << image(id + "g2", "image/jpeg", "The second");
        } else {
            // Unknown ids end here, and so do "Al" ids asked for as a gallery.
            Json(res, {{"data", QJsonObject{{"error", "Not found"}}}, {"success", false}, {"status", 404}});
            return;
        }
        // For "linkonly" the key is left out altogether, not sent as an empty array, while the
        // count below is still sent as 0.
        if (id != "linkonly")
            data.insert("images", images);
        data.insert("images_count", images.size());
        Json(res, {{"data", data}, {"success", true}, {"status", 200}});
    });
}

} // namespace fakeservice
