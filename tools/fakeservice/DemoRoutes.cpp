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
#include <QPainter>
#include <QPolygonF>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>

namespace fakeservice {

namespace {
const char *kJson = "application/json; charset=UTF-8";
// The group is optional and non-capturing, so putting it into a pattern leaves the numbering of
// m[1] and m[2] alone. Both "/saved.json" and "/saved/top.json" match.
const char *kSorts = "(?:/(?:hot|new|rising|top|controversial|best))?";

// The search resumes behind the inserted text, so a replacement that itself contains the searched
// text is not expanded again. The searched text must not be empty, or the loop would find a match
// at every position.
std::string Replace(std::string text, const std::string &from, const std::string &to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// A ridge line across the picture: a few sines of the seed's frequencies.
QPolygonF Ridge(int width, int height, double base, double amplitude, std::mt19937 &random)
{
    // Each ridge takes three numbers from the shared generator, so a further ridge or another draw
    // here changes everything painted after it.
    std::uniform_real_distribution<double> phase(0, 6.283);
    const double p1 = phase(random), p2 = phase(random), p3 = phase(random);
    QPolygonF ridge;
    // The outline starts and ends at the bottom corners, so filling the polygon colours all the
    // ground below the ridge.
    ridge << QPointF(0, height);
    // The step is at least 1 because width / 80 is 0 for narrow pictures and the loop would never
    // end. A width of 640 gives steps of 8 and 81 points.
    for (int x = 0; x <= width; x += std::max(1, width / 80)) {
        const double t = double(x) / width;
        // The three weights add up to 1, so the ridge stays within the amplitude above and below
        // its base.
        const double y = base + amplitude * (0.55 * std::sin(t * 5.1 + p1) + 0.3 * std::sin(t * 11.7 + p2) + 0.15 * std::sin(t * 23.3 + p3));
        ridge << QPointF(x, y);
    }
    ridge << QPointF(width, height);
    return ridge;
}

// The gradient is laid out in picture coordinates from y = 0 to the given height, not relative to
// the rectangle that is filled with it.
QLinearGradient Sky(int height, const QColor &top, const QColor &bottom)
{
    QLinearGradient sky(0, 0, 0, height);
    sky.setColorAt(0, top);
    sky.setColorAt(1, bottom);
    return sky;
}

// A small scene that reads as a photograph or a drawing at card size: mountains at sunset, a sea
// with a sail, a city at night, wooded hills or a drawn house. The seed picks the scene and its
// colours, so each picture differs but stays the same between requests.
QImage Scene(int width, int height, size_t seed)
{
    // The new image's pixels are uninitialised, so every scene has to cover the whole area with
    // its background before drawing details.
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The order of draws is part of the picture: inserting or removing one shifts the values of
    // all that follow for the same seed.
    std::mt19937 random{uint32_t(seed)};
    std::uniform_real_distribution<double> unit(0, 1);
    // Ranges from -20 to 19; a seed of 45 gives 5 - 20 = -15.
    const int hueShift = int(seed % 40) - 20;
    // The remainder of a negative number is negative in C++, hence the second step: hue 0 with a
    // shift of -15 becomes 345, inside the range fromHsv accepts.
    const auto hsv = [&](int h, int s, int v) { return QColor::fromHsv(((h + hueShift) % 360 + 360) % 360, s, v); };
    const double w = width, h = height;
    // Dividing by 7 first loosens the scene from the hue. Since 40 is a multiple of 5, seed % 5
    // would tie each hue shift to a single scene. Seed 45 gives 6 % 5 = 1, the sea.
    switch ((seed / 7) % 5) {
    case 0: { // mountains at sunset
        p.fillRect(image.rect(), Sky(height, hsv(260, 120, 120), hsv(25, 170, 250)));
        p.setPen(Qt::NoPen);
        p.setBrush(hsv(40, 90, 255));
        // The sun's centre falls between 30% and 70% of the width. It is painted before the ridges
        // so that they can cover part of it.
        p.drawEllipse(QPointF(w * (0.3 + 0.4 * unit(random)), h * 0.55), h * 0.12, h * 0.12);
        const int shades[] = {150, 110, 70};
        // Layers go from back to front: each later one sits lower, is flatter and darker, and
        // paints over the one before.
        for (int layer = 0; layer < 3; ++layer) {
            p.setBrush(hsv(240, 90, shades[layer]));
            p.drawPolygon(Ridge(width, height, h * (0.5 + 0.12 * layer), h * (0.18 - 0.04 * layer), random));
        }
        break;
    }
    case 1: { // the sea with a sail
        p.fillRect(QRectF(0, 0, w, h * 0.6), Sky(int(h * 0.6), hsv(205, 150, 230), hsv(195, 60, 250)));
        // Sky and sea meet at 60% of the height and together fill the picture. The sea's gradient
        // spans the full height, so its visible part begins 60% of the way through the colours.
        p.fillRect(QRectF(0, h * 0.6, w, h * 0.4), Sky(height, hsv(205, 200, 160), hsv(215, 220, 90)));
        p.setPen(QPen(hsv(200, 40, 245), std::max(1.0, h / 120)));
        for (int i = 0; i < 14; ++i) {
            // Waves lie between 63% and 98% of the height, which keeps them below the horizon.
            const double y = h * (0.63 + 0.35 * unit(random));
            const double x = w * unit(random);
            p.drawLine(QPointF(x, y), QPointF(x + w * 0.08, y));
        }
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 250, 225));
        p.drawEllipse(QPointF(w * 0.78, h * 0.2), h * 0.08, h * 0.08);
        // The boat's place follows the width but its measures follow the height, so wide pictures
        // do not stretch it.
        const double bx = w * (0.25 + 0.3 * unit(random));
        p.setBrush(QColor(250, 250, 250));
        p.drawPolygon(QPolygonF({QPointF(bx, h * 0.3), QPointF(bx, h * 0.58), QPointF(bx + h * 0.18, h * 0.58)}));
        p.setBrush(QColor(120, 60, 40));
        p.drawPolygon(QPolygonF({QPointF(bx - h * 0.08, h * 0.6), QPointF(bx + h * 0.24, h * 0.6), QPointF(bx + h * 0.19, h * 0.66),
                                 QPointF(bx - h * 0.04, h * 0.66)}));
        break;
    }
    case 2: { // a city at night
        p.fillRect(image.rect(), Sky(height, hsv(235, 200, 40), hsv(250, 150, 110)));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 240));
        for (int i = 0; i < 40; ++i)
            p.drawEllipse(QPointF(w * unit(random), h * 0.5 * unit(random)), 0.6 + h / 300, 0.6 + h / 300);
        p.drawEllipse(QPointF(w * 0.8, h * 0.18), h * 0.07, h * 0.07);
        // The loop has no step of its own: the body moves x on by the building and a narrow gap. A
        // building is at least 5% of the width, so the loop ends.
        for (double x = 0; x < w;) {
            const double bw = w * (0.05 + 0.08 * unit(random));
            const double bh = h * (0.25 + 0.45 * unit(random));
            p.setBrush(hsv(230, 60, 35 + int(30 * unit(random))));
            p.drawRect(QRectF(x, h - bh, bw, bh));
            p.setBrush(QColor(255, 214, 120));
            // The lower limit of 3 keeps windows visible in small pictures and the steps of both
            // loops from becoming tiny.
            const double cell = std::max(3.0, h / 40);
            // A number is drawn for each window place, lit or not. The count of places depends on
            // the picture's size, so the same seed at another size can give different buildings
            // after the first.
            for (double wy = h - bh + cell; wy < h - cell; wy += cell * 2)
                for (double wx = x + cell * 0.6; wx < x + bw - cell; wx += cell * 1.6)
                    if (unit(random) < 0.45)
                        p.drawRect(QRectF(wx, wy, cell * 0.7, cell * 0.9));
            x += bw + w * 0.005;
        }
        break;
    }
    case 3: { // wooded hills
        p.fillRect(image.rect(), Sky(height, hsv(200, 110, 245), hsv(190, 30, 250)));
        p.setPen(Qt::NoPen);
        p.setBrush(hsv(110, 110, 170));
        p.drawPolygon(Ridge(width, height, h * 0.55, h * 0.1, random));
        p.setBrush(hsv(120, 150, 120));
        p.drawPolygon(Ridge(width, height, h * 0.72, h * 0.08, random));
        // The trunk reaches up to 0.3 of the tree's size and the crown starts at 0.25, so they
        // overlap and no gap shows between them.
        for (int i = 0; i < 12; ++i) {
            const double x = w * unit(random), base = h * (0.75 + 0.22 * unit(random)), size = h * (0.12 + 0.1 * unit(random));
            p.setBrush(QColor(90, 60, 35));
            p.drawRect(QRectF(x - size * 0.06, base - size * 0.3, size * 0.12, size * 0.3));
            p.setBrush(hsv(130, 170, 70 + int(50 * unit(random))));
            p.drawPolygon(QPolygonF({QPointF(x, base - size * 1.2), QPointF(x - size * 0.35, base - size * 0.25), QPointF(x + size * 0.35, base - size * 0.25)}));
        }
        break;
    }
    default: { // a drawn house, in flat colours with outlines
        p.fillRect(image.rect(), hsv(50, 40, 250));
        QPen ink(QColor(50, 40, 40), std::max(1.5, h / 90));
        p.setPen(ink);
        p.setBrush(hsv(100, 120, 200));
        // The ground runs past the left, right and bottom edges, so its outline shows mainly along
        // the top, as the horizon.
        p.drawRect(QRectF(-2, h * 0.78, w + 4, h * 0.3));
        p.setBrush(hsv(45, 200, 255));
        p.drawEllipse(QPointF(w * 0.15, h * 0.18), h * 0.09, h * 0.09);
        // The other parts of the house are placed from these three values. The walls end at 0.45 +
        // 0.33 = 0.78 of the height, exactly on the ground line, and so does the door; changing
        // one figure means changing its partners.
        const double hx = w * (0.35 + 0.1 * unit(random)), hw = h * 0.55, hy = h * 0.45;
        p.setBrush(hsv(15, 130, 230));
        p.drawRect(QRectF(hx, hy, hw, h * 0.33));
        p.setBrush(hsv(0, 170, 170));
        p.drawPolygon(QPolygonF({QPointF(hx - hw * 0.1, hy), QPointF(hx + hw * 0.5, hy - h * 0.25), QPointF(hx + hw * 1.1, hy)}));
        p.setBrush(hsv(30, 150, 120));
        p.drawRect(QRectF(hx + hw * 0.42, hy + h * 0.14, hw * 0.18, h * 0.19));
        p.setBrush(hsv(200, 80, 250));
        p.drawRect(QRectF(hx + hw * 0.1, hy + h * 0.07, hw * 0.2, h * 0.1));
        p.drawRect(QRectF(hx + hw * 0.7, hy + h * 0.07, hw * 0.2, h * 0.1));
        p.setBrush(hsv(120, 160, 150));
        p.drawEllipse(QPointF(w * 0.85, h * 0.55), h * 0.13, h * 0.16);
        p.setBrush(QColor(110, 70, 40));
        p.drawRect(QRectF(w * 0.84, h * 0.68, h * 0.04, h * 0.12));
        break;
    }
    }
    return image;
}

// A picture whose size comes from the query ("width=", "size=") or the name ("_640x480"), painted
// as a small scene that follows the path.
std::string Picture(const httplib::Request &req)
{
    // Sizes are settled in order: the default, then the name, then the query. A height of 0 stands
    // for "not given" until the end.
    int width = 640;
    int height = 0;
    static const QRegularExpression inName(QStringLiteral("(\\d{2,4})x(\\d{2,4})"));
    const auto match = inName.match(QString::fromStdString(req.path));
    if (match.hasMatch()) {
        width = match.captured(1).toInt();
        height = match.captured(2).toInt();
    }
    // A later key overrides an earlier one, so "w" wins over "size" and "size" over "width". For
    // "_640x480" with width=320, only the width changes and the height stays 480. Text that is no
    // number reads as 0 and is raised to 8 below.
    for (const char *key : {"width", "size", "w"}) {
        if (req.has_param(key))
            width = std::atoi(req.get_param_value(key).c_str());
    }
    // A lone "size" asks for a square: size=70 gives 70 by 70, even if the name holds another
    // height.
    if (req.has_param("size") && !req.has_param("height"))
        height = width;
    width = std::clamp(width, 8, 2048);
    // The width is limited first, so a derived height follows the limited value: 640 gives 426.
    // The limits also bound the memory a single request can claim.
    height = std::clamp(height > 0 ? height : width * 2 / 3, 8, 2048);
    // Only the path feeds the seed, not the query, so one address asked for at several sizes keeps
    // its scene and colours.
    const QImage image = Scene(width, height, std::hash<std::string>{}(req.path));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The data is PNG whatever extension the path has, so callers must send it as image/png.
    image.save(&buffer, "PNG");
    return std::string(bytes.constData(), size_t(bytes.size()));
}

// Everything not ending in one of these clip extensions counts as a picture, including names with
// no extension. A clip that is not stored thus gets a 404 instead of PNG data.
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

// StartMediaOrigins tries to start one server for each name here, and the placeholders know only
// hosts whose server started.
const std::vector<std::string> &FakeService::MediaHosts()
{
    static const std::vector<std::string> hosts = {
        "i.redd.it", "v.redd.it", "preview.redd.it", "i.imgur.com", "imgur.com", "b.thumbs.redditmedia.com",
        "i.reddituploads.com", "m.imgur.com", "youtube.com", "streamable.com", "api.streamable.com", "gfycat.com",
        "api.gfycat.com", "upload.gfycat.com", "giphy.com", "pages.example", "microsoft.com", "big.example"};
    return hosts;
}

// Returns an empty string for a host without a running origin: before the start, after the stop,
// or when its port could not be bound.
std::string FakeService::MediaOrigin(const std::string &host) const
{
    for (const auto &entry : m_media)
        if (entry.host == host && entry.port > 0)
            return "http://127.0.0.1:" + std::to_string(entry.port);
    return {};
}

std::string FakeService::FillPlaceholders(std::string text) const
{
    // Spares text without placeholders the repeated searches below.
    if (text.find("{{") == std::string::npos)
        return text;
    text = Replace(std::move(text), "{{base}}", BaseUrl());
    for (const auto &entry : m_media) {
        // The "media" form adds the host as first path segment, which the origin's handler
        // requires; the "origin" form gives the bare origin. A placeholder naming a host without
        // an entry stays in the text as it is.
        text = Replace(std::move(text), "{{media:" + entry.host + "}}", MediaOrigin(entry.host) + "/" + entry.host);
        text = Replace(std::move(text), "{{origin:" + entry.host + "}}", MediaOrigin(entry.host));
    }
    return text;
}

void FakeService::StartMediaOrigins()
{
    // A repeated call changes nothing while origins exist; StopMediaOrigins empties the list and
    // so allows a new start.
    if (!m_media.empty())
        return;
    for (const std::string &host : MediaHosts()) {
        MediaOriginEntry entry;
        entry.host = host;
        entry.server = std::make_unique<httplib::Server>();
        // Each connection closes after one request, so an idle client does not keep a worker
        // thread waiting for the next.
        entry.server->set_keep_alive_max_count(1);
        const std::string prefix = "/" + host + "/";
        // The prefix and host are captured by value because these loop variables are gone by the
        // time requests arrive.
        entry.server->Get(".*", [this, prefix, host](const httplib::Request &req, httplib::Response &res) {
            Fault fault;
            const bool faulted = TakeFault(req, fault);
            Record(req);
            // Delay and status act separately: a fault with a delay but status 0 waits and then
            // lets the request be served as usual.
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
            // Stored media comes first; the short links and painted pictures below are reached
            // only when it has nothing to give.
            if (ServeMedia(host, req, res))
                return;
            // The video host's short links: one leads to a demo post's comments, one off the service.
            if (req.path == "/v.redd.it/to-demo-post" || req.path == "/v.redd.it/off-service") {
                res.status = 302;
                // The first link returns to the main server, not to this origin. The second uses
                // the reserved .invalid domain, which is guaranteed not to resolve.
                res.set_header("Location", req.path == "/v.redd.it/to-demo-post" ? BaseUrl() + "/r/linux/comments/li200/"
                                                                                : "https://elsewhere.invalid/r/linux/comments/li200/");
                return;
            }
            // Requiring the origin's own host in the path means that a request sent to the wrong
            // origin fails instead of receiving a plausible picture.
            if (req.path.rfind(prefix, 0) != 0 || !IsPictureName(req.path)) {
                JsonError(res, 404);
                return;
            }
            res.set_content(Picture(req), "image/png");
        });
        // The system picks a free port. Binding happens before the thread starts, so the number is
        // known here and can be stored for MediaOrigin.
        entry.port = entry.server->bind_to_any_port("127.0.0.1");
        // A host whose port cannot be bound is left out and the others still start.
        if (entry.port <= 0)
            continue;
        // The entry is moved into the list below, but the server it owns stays at the same heap
        // address, so the thread takes this pointer and not a reference to the entry.
        httplib::Server *server = entry.server.get();
        entry.thread = std::thread([server] { server->listen_after_bind(); });
        // Waiting until the server runs ensures that a later stop() meets a listening server and
        // that the join in StopMediaOrigins can finish.
        while (!server->is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        m_media.push_back(std::move(entry));
    }
}

void FakeService::StopMediaOrigins()
{
    for (auto &entry : m_media) {
        // The order matters: stop() makes the listening call return, the join waits for that, and
        // only then may clear() destroy the servers and threads. Destroying a thread that is still
        // joinable would end the program.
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
              // The name passed on leaves out the sort, so sorted and unsorted addresses lead to
              // the same stored listing. The request goes along with it.
              if (!ServeData("user/" + m[1].str() + "/saved", req, res))
                  emptyListing(res);
          });
    Route("GET", std::string(R"(/user/([A-Za-z0-9_-]+)/m/([A-Za-z0-9_]+))") + kSorts + R"(/?\.json)",
          [this, emptyListing](const httplib::Request &req, httplib::Response &res, const std::smatch &m) {
              if (!ServeData("user/" + m[1].str() + "/m/" + m[2].str(), req, res))
                  emptyListing(res);
          });
    Route("GET", R"(/api/multi/mine/?(?:\.json)?)", [this](const httplib::Request &req, httplib::Response &res, const std::smatch &) {
        // This endpoint answers with a bare array, so its fallback is an empty array and not the
        // empty listing.
        if (!ServeData("api/multi/mine.json", req, res))
            res.set_content("[]", kJson);
    });
    // Subreddits of the data folder whose name or title holds the text (any letter case).
    Route("GET", R"(/search/?(?:\.json)?)", [this, emptyListing](const httplib::Request &req, httplib::Response &res, const std::smatch &) {
        const QString text = TextQuery(req, "q");
        // The presence of "type" decides: without it the request is a post search and SearchPosts
        // answers it.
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
        // Sorting by name without regard to case gives the same order of results on each request.
        for (const QString &name : subs.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
            QFile file(subs.filePath(name + QStringLiteral("/about.json")));
            // A folder without a readable about.json is left out of the results.
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QJsonObject about = QJsonDocument::fromJson(file.readAll()).object();
            const QJsonObject data = about.value(QLatin1String("data")).toObject();
            // An empty search text matches every subreddit that has an about.json.
            if (text.isEmpty() || data.value(QLatin1String("display_name")).toString().contains(text, Qt::CaseInsensitive)
                || data.value(QLatin1String("title")).toString().contains(text, Qt::CaseInsensitive))
                children.append(about);
        }
        const QJsonObject listing{{"kind", "Listing"},
                                  {"data", QJsonObject{{"after", QJsonValue::Null}, {"before", QJsonValue::Null},
                                                       {"dist", children.size()}, {"modhash", ""}, {"geo_filter", ""},
                                                       {"children", children}}}};
        const QByteArray bytes = QJsonDocument(listing).toJson(QJsonDocument::Compact);
        // Placeholders are filled in the finished text, so they work in any field of the stored
        // objects without walking through them.
        res.set_content(FillPlaceholders(std::string(bytes.constData(), size_t(bytes.size()))), kJson);
    });
    Route("POST", R"(/api/subscribe)", [](const httplib::Request &req, httplib::Response &res, const std::smatch &) {
        const std::string action = req.has_param("action") ? req.get_param_value("action") : std::string();
        // Both parameters are checked, but no subscription is stored: a valid request changes
        // nothing in later answers.
        if ((action != "sub" && action != "unsub") || !req.has_param("sr")) {
            JsonError(res, 400);
            return;
        }
        res.set_content("{}", kJson);
    });
    Route("GET", R"(/icons/[A-Za-z0-9_.-]+\.(?:png|jpg))", [](const httplib::Request &req, httplib::Response &res, const std::smatch &) {
        // A size in the name sets the picture's measures, and a .jpg name receives PNG data too.
        res.set_content(Picture(req), "image/png");
    });
    // Where the demo's web links and service galleries lead.
    Route("GET", R"(/(pages|gallery)/([A-Za-z0-9_.-]+))", [](const httplib::Request &, httplib::Response &res, const std::smatch &m) {
        // The name goes into the page unescaped; the pattern admits only letters, digits,
        // underscore, dot and hyphen, none of which means anything in HTML. Widening the pattern
        // would call for escaping.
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
