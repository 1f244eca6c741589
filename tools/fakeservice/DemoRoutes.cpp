// The demo's endpoints beyond plain files: the account's saved and multireddit listings, the
// multireddit list, subreddit search (post search: InboxRoutes.cpp), subscriptions, generated pictures and small web pages, and
// the loopback origins that stand in for the media hosts.
#include "FakeService.h"
#include "WebPages.h"

#include <httplib.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <algorithm>
#include <functional>

namespace fakeservice {

namespace {
const char *kJson = "application/json; charset=UTF-8";
const char *kSorts = "(?:/(?:hot|new|rising|top|controversial|best))?";

std::string Replace(std::string text, const std::string &from, const std::string &to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// A picture whose size comes from the query ("width=", "size=") or the name ("_640x480"); the
// colours follow the path, so each picture looks different but stays the same between requests.
std::string Picture(const httplib::Request &req)
{
    int width = 640;
    int height = 0;
    static const QRegularExpression inName(QStringLiteral("(\\d{2,4})x(\\d{2,4})"));
    const auto match = inName.match(QString::fromStdString(req.path));
    if (match.hasMatch()) {
        width = match.captured(1).toInt();
        height = match.captured(2).toInt();
    }
    for (const char *key : {"width", "size", "w"}) {
        if (req.has_param(key))
            width = std::atoi(req.get_param_value(key).c_str());
    }
    if (req.has_param("size") && !req.has_param("height"))
        height = width;
    width = std::clamp(width, 8, 2048);
    height = std::clamp(height > 0 ? height : width * 2 / 3, 8, 2048);
    const size_t seed = std::hash<std::string>{}(req.path);
    const QColor from = QColor::fromHsv(int(seed % 360), 120, 230);
    const QColor to = QColor::fromHsv(int((seed / 360) % 360), 200, 120);
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const double t = double(x + y) / double(width + height);
            line[x] = qRgb(int(from.red() * (1 - t) + to.red() * t), int(from.green() * (1 - t) + to.green() * t),
                           int(from.blue() * (1 - t) + to.blue() * t));
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return std::string(bytes.constData(), size_t(bytes.size()));
}

bool IsPictureName(const std::string &path)
{
    static const std::regex clip(R"(.*\.(mp4|webm|mpd|m3u8)$)", std::regex::icase);
    return !std::regex_match(path, clip);
}

QString TextQuery(const httplib::Request &req, const char *key)
{
    return req.has_param(key) ? QString::fromStdString(req.get_param_value(key)) : QString();
}
} // namespace

const std::vector<std::string> &FakeService::MediaHosts()
{
    static const std::vector<std::string> hosts = {
        "i.redd.it", "v.redd.it", "preview.redd.it", "i.imgur.com", "imgur.com", "b.thumbs.redditmedia.com",
        "i.reddituploads.com", "m.imgur.com", "youtube.com", "streamable.com", "api.streamable.com", "gfycat.com",
        "api.gfycat.com", "upload.gfycat.com", "giphy.com", "pages.example", "microsoft.com", "big.example"};
    return hosts;
}

std::string FakeService::MediaOrigin(const std::string &host) const
{
    for (const auto &entry : m_media)
        if (entry.host == host && entry.port > 0)
            return "http://127.0.0.1:" + std::to_string(entry.port);
    return {};
}

std::string FakeService::FillPlaceholders(std::string text) const
{
    if (text.find("{{") == std::string::npos)
        return text;
    text = Replace(std::move(text), "{{base}}", BaseUrl());
    for (const auto &entry : m_media) {
        text = Replace(std::move(text), "{{media:" + entry.host + "}}", MediaOrigin(entry.host) + "/" + entry.host);
        text = Replace(std::move(text), "{{origin:" + entry.host + "}}", MediaOrigin(entry.host));
    }
    return text;
}

void FakeService::StartMediaOrigins()
{
    if (!m_media.empty())
        return;
    for (const std::string &host : MediaHosts()) {
        MediaOriginEntry entry;
        entry.host = host;
        entry.server = std::make_unique<httplib::Server>();
        entry.server->set_keep_alive_max_count(1);
        const std::string prefix = "/" + host + "/";
        entry.server->Get(".*", [this, prefix, host](const httplib::Request &req, httplib::Response &res) {
            Fault fault;
            const bool faulted = TakeFault(req, fault);
            Record(req);
            if (faulted && fault.delayMs > 0)
                WaitMs(fault.delayMs);
            if (faulted && fault.status != 0) {
                if (fault.body.empty())
                    JsonError(res, fault.status);
                else
                    res.set_content(fault.body, fault.contentType);
                res.status = fault.status;
                return;
            }
            if (ServeMedia(host, req, res))
                return;
            // The video host's short links: one leads to a demo post's comments, one off the service.
            if (req.path == "/v.redd.it/to-demo-post" || req.path == "/v.redd.it/off-service") {
                res.status = 302;
                res.set_header("Location", req.path == "/v.redd.it/to-demo-post" ? BaseUrl() + "/r/linux/comments/li200/"
                                                                                : "https://elsewhere.invalid/r/linux/comments/li200/");
                return;
            }
            if (req.path.rfind(prefix, 0) != 0 || !IsPictureName(req.path)) {
                JsonError(res, 404);
                return;
            }
            res.set_content(Picture(req), "image/png");
        });
        entry.port = entry.server->bind_to_any_port("127.0.0.1");
        if (entry.port <= 0)
            continue;
        httplib::Server *server = entry.server.get();
        entry.thread = std::thread([server] { server->listen_after_bind(); });
        while (!server->is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        m_media.push_back(std::move(entry));
    }
}

void FakeService::StopMediaOrigins()
{
    for (auto &entry : m_media) {
        entry.server->stop();
        if (entry.thread.joinable())
            entry.thread.join();
    }
    m_media.clear();
}

void FakeService::RegisterDemoRoutes()
{
    auto emptyListing = [](httplib::Response &res) {
        res.set_content(R"({"kind":"Listing","data":{"after":null,"before":null,"dist":0,"modhash":"","geo_filter":"","children":[]}})",
                        kJson);
    };
    Route("GET", std::string(R"(/user/([A-Za-z0-9_-]+)/saved)") + kSorts + R"(/?\.json)",
          [this, emptyListing](const httplib::Request &req, httplib::Response &res, const std::smatch &m) {
              if (!ServeData("user/" + m[1].str() + "/saved", req, res))
                  emptyListing(res);
          });
    Route("GET", std::string(R"(/user/([A-Za-z0-9_-]+)/m/([A-Za-z0-9_]+))") + kSorts + R"(/?\.json)",
          [this, emptyListing](const httplib::Request &req, httplib::Response &res, const std::smatch &m) {
              if (!ServeData("user/" + m[1].str() + "/m/" + m[2].str(), req, res))
                  emptyListing(res);
          });
    Route("GET", R"(/api/multi/mine/?(?:\.json)?)", [this](const httplib::Request &req, httplib::Response &res, const std::smatch &) {
        if (!ServeData("api/multi/mine.json", req, res))
            res.set_content("[]", kJson);
    });
    // Subreddits of the data folder whose name or title holds the text (any letter case).
    Route("GET", R"(/search/?(?:\.json)?)", [this, emptyListing](const httplib::Request &req, httplib::Response &res, const std::smatch &) {
        const QString text = TextQuery(req, "q");
        if (!req.has_param("type")) {
            SearchPosts(req, res);
            return;
        }
        if (TextQuery(req, "type") != QLatin1String("sr") || m_options.dataDir.empty()) {
            emptyListing(res);
            return;
        }
        QJsonArray children;
        const QDir subs(QDir(QString::fromStdString(m_options.dataDir)).filePath(QStringLiteral("r")));
        for (const QString &name : subs.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
            QFile file(subs.filePath(name + QStringLiteral("/about.json")));
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QJsonObject about = QJsonDocument::fromJson(file.readAll()).object();
            const QJsonObject data = about.value(QLatin1String("data")).toObject();
            if (text.isEmpty() || data.value(QLatin1String("display_name")).toString().contains(text, Qt::CaseInsensitive)
                || data.value(QLatin1String("title")).toString().contains(text, Qt::CaseInsensitive))
                children.append(about);
        }
        const QJsonObject listing{{"kind", "Listing"},
                                  {"data", QJsonObject{{"after", QJsonValue::Null}, {"before", QJsonValue::Null},
                                                       {"dist", children.size()}, {"modhash", ""}, {"geo_filter", ""},
                                                       {"children", children}}}};
        const QByteArray bytes = QJsonDocument(listing).toJson(QJsonDocument::Compact);
        res.set_content(FillPlaceholders(std::string(bytes.constData(), size_t(bytes.size()))), kJson);
    });
    Route("POST", R"(/api/subscribe)", [](const httplib::Request &req, httplib::Response &res, const std::smatch &) {
        const std::string action = req.has_param("action") ? req.get_param_value("action") : std::string();
        if ((action != "sub" && action != "unsub") || !req.has_param("sr")) {
            JsonError(res, 400);
            return;
        }
        res.set_content("{}", kJson);
    });
    Route("GET", R"(/icons/[A-Za-z0-9_.-]+\.(?:png|jpg))", [](const httplib::Request &req, httplib::Response &res, const std::smatch &) {
        res.set_content(Picture(req), "image/png");
    });
    // Where the demo's web links and service galleries lead.
    Route("GET", R"(/(pages|gallery)/([A-Za-z0-9_.-]+))", [](const httplib::Request &, httplib::Response &res, const std::smatch &m) {
        const std::string name = m[2].str();
        // The demo's cooking link: an article, for the reading view.
        if (m[1].str() == "pages" && name == "dumpling.html") {
            res.set_content(ArticlePage("Notes on the dumpling", "/icons/dumpling_fs05.png", "/pages/pleats.html"), "text/html; charset=utf-8");
            return;
        }
        res.set_content("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + name + "</title></head><body><h1>" + name +
                            "</h1><p>A page of the offline demo.</p></body></html>",
                        "text/html; charset=utf-8");
    });
}

} // namespace fakeservice
