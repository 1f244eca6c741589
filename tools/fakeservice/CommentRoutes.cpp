// Comment pages of the demo posts in every form the app asks for (a post's page, one comment in
// its context), sorted as asked, with the run's votes, saves, hides and deletions laid over them;
// the POSTs that make those; and the video host's links that lead back to a post or away.
#include "CommentGen.h"
#include "FakeService.h"
#include "ListingJson.h"

#include <httplib.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <functional>
#include <map>
#include <mutex>

namespace fakeservice {

using namespace listingjson;

namespace {
const char *kJson = "application/json; charset=UTF-8";

// "new" newest first, "top" highest score first, at every level; "more" stubs stay last.
QJsonArray Sorted(const QJsonArray &children, const std::string &sort)
{
    std::vector<QJsonObject> items;
    for (const QJsonValue &c : children)
        items.push_back(WithReplies(c.toObject(), Sorted(Replies(c.toObject()), sort)));
    auto key = [&sort](const QJsonObject &c) {
        const QJsonObject d = Data(c);
        if (c.value(QLatin1String("kind")).toString() == QLatin1String("more"))
            return -1e300;
        return sort == "new" ? d.value(QLatin1String("created_utc")).toDouble() : d.value(QLatin1String("score")).toDouble();
    };
    if (sort == "new" || sort == "top")
        std::stable_sort(items.begin(), items.end(), [&key](const QJsonObject &a, const QJsonObject &b) { return key(a) > key(b); });
    QJsonArray out;
    for (const auto &item : items)
        out.append(item);
    return out;
}

// A long thread for the post, of `count` comments shaped like a real page; made once per post.
QJsonObject GeneratedComments(const QJsonObject &post, int count)
{
    static std::mutex mutex;
    static std::map<std::pair<QString, int>, QJsonObject> made;
    const QString id = post.value(QLatin1String("id")).toString();
    std::lock_guard lock(mutex);
    auto it = made.find({id, count});
    if (it == made.end()) {
        commentgen::Generator generator;
        generator.post.id = id.toStdString();
        generator.post.subreddit = post.value(QLatin1String("subreddit")).toString().toStdString();
        generator.post.subredditId = post.value(QLatin1String("subreddit_id")).toString().toStdString();
        generator.post.permalink = post.value(QLatin1String("permalink")).toString().toStdString();
        generator.limit = count;
        generator.real = true;
        const std::string listing = generator.Comments();
        it = made.emplace(std::make_pair(id, count), QJsonDocument::fromJson(QByteArray::fromStdString(listing)).object()).first;
    }
    return it->second;
}

// The path from a top-level comment down to `id` (inclusive), or empty.
bool PathTo(const QJsonArray &children, const QString &id, std::vector<QJsonObject> &path)
{
    for (const QJsonValue &c : children) {
        path.push_back(c.toObject());
        if (Data(c.toObject()).value(QLatin1String("id")).toString() == id || PathTo(Replies(c.toObject()), id, path))
            return true;
        path.pop_back();
    }
    return false;
}
} // namespace

std::string FakeService::MarkedCommentPage(const std::string &postId, const httplib::Request &req, const std::string &commentId) const
{
    const QString dataDir = QString::fromStdString(m_options.dataDir);
    const QString id = QString::fromStdString(postId);
    QJsonArray page;
    const QByteArray stored = ReadFile(QDir(dataDir).filePath(QStringLiteral("comments/") + id + QStringLiteral(".json")));
    if (!stored.isEmpty()) {
        page = QJsonDocument::fromJson(QByteArray::fromStdString(FillPlaceholders(stored.toStdString()))).array();
        const int generated = page.at(1).toObject().value(QLatin1String("generated")).toInt();
        if (generated > 0)
            page.replace(1, GeneratedComments(Data(Children(page.at(0).toObject()).at(0).toObject()), generated));
    } else {
        QJsonObject post = FindPost(dataDir, id);
        if (post.isEmpty())
            post = QJsonDocument::fromJson(QByteArray::fromStdString(WrittenPost(postId))).object();
        if (post.isEmpty())
            return {};
        page = QJsonArray{Listing(QJsonArray{post}), Listing(QJsonArray{})};
    }
    const std::string sort = req.has_param("sort") ? req.get_param_value("sort") : std::string();
    QJsonArray posts = Children(page.at(0).toObject());
    QJsonArray comments = Children(page.at(1).toObject());
    LayWrites(posts, comments);
    comments = Sorted(comments, sort);

    if (!commentId.empty()) {
        // One comment, its replies, and as many of its parents as "context" asks for.
        std::vector<QJsonObject> path;
        if (!PathTo(comments, QString::fromStdString(commentId), path))
            return {};
        const int context = req.has_param("context") ? std::max(0, std::atoi(req.get_param_value("context").c_str())) : 0;
        const size_t first = path.size() - 1 > size_t(context) ? path.size() - 1 - size_t(context) : 0;
        QJsonObject node = path.back();
        for (size_t i = path.size() - 1; i-- > first;)
            node = WithReplies(path[i], QJsonArray{node});
        comments = QJsonArray{node};
    }

    // The run's marks, laid over posts and comments alike.
    std::lock_guard lock(m_mutex);
    std::function<QJsonArray(const QJsonArray &)> mark = [this, &mark](const QJsonArray &children) {
        QJsonArray out;
        for (const QJsonValue &c : children) {
            QJsonObject child = c.toObject();
            QJsonObject d = Data(child);
            const std::string name = d.value(QLatin1String("name")).toString().toStdString();
            if (auto vote = m_marks.votes.find(name); vote != m_marks.votes.end())
                d.insert(QStringLiteral("likes"), vote->second == 0 ? QJsonValue() : QJsonValue(vote->second > 0));
            if (auto saved = m_marks.saved.find(name); saved != m_marks.saved.end())
                d.insert(QStringLiteral("saved"), saved->second);
            if (m_marks.hidden.count(name))
                d.insert(QStringLiteral("hidden"), true);
            if (m_marks.deleted.count(name)) {
                d.insert(QStringLiteral("author"), QStringLiteral("[deleted]"));
                d.insert(QStringLiteral("body"), QStringLiteral("[deleted]"));
            }
            child.insert(QStringLiteral("data"), d);
            out.append(WithReplies(child, mark(Replies(child))));
        }
        return out;
    };
    // Written as the service writes it: "kind" first, one space after the colon.
    auto text = [](const QJsonArray &children) {
        const QByteArray data = QJsonDocument(Listing(children).value(QLatin1String("data")).toObject()).toJson(QJsonDocument::Compact);
        return "{\"kind\": \"Listing\", \"data\": " + data.toStdString() + "}";
    };
    return "[" + text(mark(posts)) + ", " + text(mark(comments)) + "]";
}

void FakeService::RegisterCommentRoutes()
{
    // /r/SUB/comments/ID[.json], /r/SUB/comments/ID/SLUG[/COMMENT][/][.json]; the slug may be empty
    // only when no comment follows it.
    Route("GET", R"(/r/([A-Za-z0-9_]+)/comments/([a-z0-9]+)(?:/([^/]*?)(?:/([a-z0-9]+))?)?/?(?:\.json)?)",
          [this](const httplib::Request &req, httplib::Response &res, const std::smatch &m) {
              // The service's routes need a title segment before a comment id ("_" will do).
              if (m[4].matched && m[3].str().empty()) {
                  JsonError(res, 404);
                  return;
              }
              const std::string page = MarkedCommentPage(m[2].str(), req, m[4].str());
              if (page.empty()) {
                  JsonError(res, 404);
                  return;
              }
              res.set_content(page, kJson);
          });
    auto needsId = [](const httplib::Request &req, httplib::Response &res) {
        if (req.has_param("id") && !req.get_param_value("id").empty())
            return true;
        JsonError(res, 400);
        return false;
    };
    Route("POST", R"(/api/vote)", [this, needsId](const httplib::Request &req, httplib::Response &res, const std::smatch &) {
        if (!needsId(req, res))
            return;
        const int dir = req.has_param("dir") ? std::atoi(req.get_param_value("dir").c_str()) : 0;
        std::lock_guard lock(m_mutex);
        m_marks.votes[req.get_param_value("id")] = std::clamp(dir, -1, 1);
        res.set_content("{}", kJson);
    });
    Route("POST", R"(/api/(save|unsave|hide|del))", [this, needsId](const httplib::Request &req, httplib::Response &res, const std::smatch &m) {
        if (!needsId(req, res))
            return;
        const std::string what = m[1].str(), id = req.get_param_value("id");
        std::lock_guard lock(m_mutex);
        if (what == "save" || what == "unsave") {
            m_marks.saved[id] = what == "save";
        } else if (what == "hide") {
            m_marks.hidden.insert(id);
        } else {
            m_marks.deleted.insert(id);
        }
        res.set_content("{}", kJson);
    });
}

} // namespace fakeservice
