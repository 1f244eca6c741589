// The account's inbox (conversations and the two reply lists, paged, and the mark that all was
// read), users' about pages, submissions and comments, and the post search over the demo posts.
#include "FakeService.h"

#include <httplib.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <algorithm>
#include <functional>

namespace fakeservice {

namespace {
const char *kJson = "application/json; charset=UTF-8";
// Full pages hold ten hits and the last one the remainder: 23 hits come as 10, 10 and 3.
constexpr int kSearchPageSize = 10;

// A missing or unopenable file, text that isn't JSON and a top-level array all end as an empty
// object, so callers can chain lookups on the result and simply find no children.
QJsonObject ReadJson(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
}

// Wraps one page of children in the service's listing envelope. "dist" counts this page only, and
// "after" is the fullname the next page starts behind, or null on the last page.
QJsonObject Listing(const QJsonArray &children, const QJsonValue &after)
{
    return QJsonObject{{"kind", "Listing"},
                       {"data", QJsonObject{{"after", after}, {"before", QJsonValue::Null}, {"dist", children.size()},
                                            {"modhash", ""}, {"geo_filter", ""}, {"children", children}}}};
}

// `fill` runs over the finished JSON text rather than the object, so a placeholder is replaced in
// whatever field it stands. What it inserts therefore has to be valid inside a JSON string.
void SendListing(httplib::Response &res, const QJsonObject &listing, const std::function<std::string(std::string)> &fill)
{
    const QByteArray bytes = QJsonDocument(listing).toJson(QJsonDocument::Compact);
    res.set_content(fill(bytes.toStdString()), kJson);
}

// Every message and reply of a page read ("new" false), as after the inbox was marked read.
QJsonArray MarkedRead(const QJsonArray &children)
{
    QJsonArray out;
    for (const QJsonValue &value : children) {
        QJsonObject child = value.toObject();
        // Qt's JSON objects are values: `data` is a copy, as are the nested objects below. Each
        // changed one must be inserted back into its parent, innermost first, or the change is
        // lost.
        QJsonObject data = child.value(QLatin1String("data")).toObject();
        if (data.contains(QLatin1String("new")))
            data.insert(QStringLiteral("new"), false);
        const QJsonValue replies = data.value(QLatin1String("replies"));
        // Only a nested listing is walked, to any depth. A "replies" of another type, such as the
        // text "" on a message without replies, stays as it is.
        if (replies.isObject()) {
            QJsonObject listing = replies.toObject();
            QJsonObject inner = listing.value(QLatin1String("data")).toObject();
            inner.insert(QStringLiteral("children"), MarkedRead(inner.value(QLatin1String("children")).toArray()));
            listing.insert(QStringLiteral("data"), inner);
            data.insert(QStringLiteral("replies"), listing);
        }
        child.insert(QStringLiteral("data"), data);
        out.append(child);
    }
    return out;
}

// The posts of every listing file (front page, subreddits), each once, in file order.
QJsonArray DemoPosts(const QString &dataDir)
{
    const QDir data(dataDir), subs(data.filePath(QStringLiteral("r")));
    QStringList folders{data.filePath(QStringLiteral("frontpage/posts"))};
    // Sorting the folders by name gives the same post order on each call, which the search's
    // paging relies on because it rebuilds its hits for every request.
    for (const QString &sub : subs.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        folders << subs.filePath(sub + QStringLiteral("/posts"));
    QJsonArray posts;
    // A post can be listed on the front page and in its subreddit. The first copy met wins, so the
    // front page's does; a second would give two hits with one fullname and make the "after"
    // cursor ambiguous.
    QSet<QString> seen;
    for (const QString &folder : folders) {
        // Pages are numbered from 1 without gaps, and the first missing number ends the folder:
        // with page1, page2 and page4 present, page4 is not read.
        for (int n = 1;; ++n) {
            const QString page = QDir(folder).filePath(QStringLiteral("page%1.json").arg(n));
            if (!QFileInfo::exists(page))
                break;
            const QJsonArray children = ReadJson(page).value(QLatin1String("data")).toObject().value(QLatin1String("children")).toArray();
            for (const QJsonValue &child : children) {
                const QString id = child.toObject().value(QLatin1String("data")).toObject().value(QLatin1String("id")).toString();
                if (!id.isEmpty() && !seen.contains(id)) {
                    seen.insert(id);
                    posts.append(child);
                }
            }
        }
    }
    return posts;
}
} // namespace

namespace {
// The read marks laid over a page's children and their replies.
QJsonArray WithMarks(const QJsonArray &children, const std::map<std::string, bool> &marks)
{
    QJsonArray out;
    for (const QJsonValue &value : children) {
        QJsonObject child = value.toObject();
        QJsonObject data = child.value(QLatin1String("data")).toObject();
        // A mark is looked up by fullname at each level of the conversation. Unlike MarkedRead, a
        // match sets "new" even on an item that had no such field; items without a mark keep what
        // they had.
        const auto mark = marks.find(data.value(QLatin1String("name")).toString().toStdString());
        if (mark != marks.end())
            data.insert(QStringLiteral("new"), mark->second);
        const QJsonValue replies = data.value(QLatin1String("replies"));
        if (replies.isObject()) {
            QJsonObject listing = replies.toObject();
            QJsonObject inner = listing.value(QLatin1String("data")).toObject();
            inner.insert(QStringLiteral("children"), WithMarks(inner.value(QLatin1String("children")).toArray(), marks));
            listing.insert(QStringLiteral("data"), inner);
            data.insert(QStringLiteral("replies"), listing);
        }
        child.insert(QStringLiteral("data"), data);
        out.append(child);
    }
    return out;
}

QString NameOf(const QJsonValue &child)
{
    return child.toObject().value(QLatin1String("data")).toObject().value(QLatin1String("name")).toString();
}

// Whether the conversation `child` is, or holds, the message `name`.
bool HoldsMessage(const QJsonObject &child, const QString &name)
{
    const QJsonObject data = child.value(QLatin1String("data")).toObject();
    if (data.value(QLatin1String("name")).toString() == name)
        return true;
    // Looks at the direct replies only, not at replies of replies. A missing or non-object step in
    // the chain becomes an empty array, so a message without replies matches by its own name
    // alone.
    const QJsonArray replies = data.value(QLatin1String("replies")).toObject().value(QLatin1String("data")).toObject().value(QLatin1String("children")).toArray();
    return std::any_of(replies.begin(), replies.end(), [&name](const QJsonValue &reply) { return NameOf(reply) == name; });
}

// Changes `child` in place by unpacking copies down to the reply array, appending, and inserting
// each level back. The reply goes to the end, so callers must add replies oldest first.
void AppendReply(QJsonObject &child, const QJsonObject &reply)
{
    QJsonObject data = child.value(QLatin1String("data")).toObject();
    // A message nobody has answered has no listing object here, so an empty one is made to take
    // its first reply.
    QJsonObject listing = data.value(QLatin1String("replies")).isObject()
                              ? data.value(QLatin1String("replies")).toObject()
                              : QJsonObject{{"kind", "Listing"}, {"data", QJsonObject{{"after", QJsonValue::Null}, {"before", QJsonValue::Null}, {"children", QJsonArray()}}}};
    QJsonObject inner = listing.value(QLatin1String("data")).toObject();
    QJsonArray children = inner.value(QLatin1String("children")).toArray();
    children.append(reply);
    inner.insert(QStringLiteral("children"), children);
    listing.insert(QStringLiteral("data"), inner);
    data.insert(QStringLiteral("replies"), listing);
    child.insert(QStringLiteral("data"), data);
}
} // namespace

void FakeService::LayInboxWrites(const httplib::Request &req, QJsonObject &listing) const
{
    // Held to the end, since threads, replies and marks are all read from m_writes. The mutex
    // isn't recursive: nothing called from here may lock it, AllRead() included.
    std::lock_guard lock(m_mutex);
    QJsonObject data = listing.value(QLatin1String("data")).toObject();
    QJsonArray children = data.value(QLatin1String("children")).toArray();
    // Conversations started in this run lead the first page, newest first.
    if (!req.has_param("after") && req.path.find("/messages") != std::string::npos)
        for (const std::string &thread : m_writes.threads)
            children.prepend(QJsonDocument::fromJson(QByteArray::fromStdString(thread)).object());
    // Runs after the new conversations are in place, so they can receive replies too. Replies are
    // oldest first, so an answer to an earlier reply finds it already attached: b answering a,
    // then c answering b, both end up directly under a.
    for (const auto &reply : m_writes.messageReplies) {
        const QString parent = QString::fromStdString(reply.parent);
        for (qsizetype i = 0; i < children.size(); ++i) {
            QJsonObject child = children.at(i).toObject();
            // Only private messages take these replies; entries of another kind are passed over
            // even if their name matches.
            if (child.value(QLatin1String("kind")).toString() == QLatin1String("t4") && HoldsMessage(child, parent)) {
                AppendReply(child, QJsonDocument::fromJson(QByteArray::fromStdString(reply.thing)).object());
                // `child` is a copy, so without this the reply would be lost, and a later reply to
                // it would find no parent.
                children.replace(i, child);
            }
        }
    }
    // Marks go on last so that they also reach the conversations and replies added above, and so
    // that a mark on one message overrides the "all read" change made before this call.
    data.insert(QStringLiteral("children"), WithMarks(children, m_writes.inboxNew));
    listing.insert(QStringLiteral("data"), data);
}

bool FakeService::AllRead() const
{
    std::lock_guard lock(m_mutex);
    return m_allRead;
}

void FakeService::SearchPosts(const httplib::Request &req, httplib::Response &res) const
{
    const QString text = req.has_param("q") ? QString::fromStdString(req.get_param_value("q")) : QString();
    const std::string sort = req.has_param("sort") ? req.get_param_value("sort") : std::string();
    std::vector<QJsonObject> hits;
    // An empty search text is contained in every title, so it is turned away here and gives an
    // empty listing instead of all posts.
    if (!m_options.dataDir.empty() && !text.isEmpty()) {
        for (const QJsonValue &child : DemoPosts(QString::fromStdString(m_options.dataDir))) {
            const QJsonObject data = child.toObject().value(QLatin1String("data")).toObject();
            if (data.value(QLatin1String("title")).toString().contains(text, Qt::CaseInsensitive)
                || data.value(QLatin1String("selftext")).toString().contains(text, Qt::CaseInsensitive))
                hits.push_back(child.toObject());
        }
    }
    // Sort key: the creation time for "new", otherwise the score. A post lacking the field counts
    // as 0.
    auto key = [&sort](const QJsonObject &child) {
        const QJsonObject data = child.value(QLatin1String("data")).toObject();
        return data.value(QLatin1String(sort == "new" ? "created_utc" : "score")).toDouble();
    };
    // Any other sort value keeps file order. The stable sort leaves equal scores or times in file
    // order, so successive pages neither repeat nor skip a post.
    if (sort == "new" || sort == "top")
        std::stable_sort(hits.begin(), hits.end(), [&key](const QJsonObject &a, const QJsonObject &b) { return key(a) > key(b); });
    // "after" names the last post of the page before; an unknown cursor gets an empty page.
    size_t first = 0;
    if (req.has_param("after")) {
        const QString after = QString::fromStdString(req.get_param_value("after"));
        // Starts past the end, and stays there unless the loop finds the cursor.
        first = hits.size();
        for (size_t i = 0; i < hits.size(); ++i)
            if (hits[i].value(QLatin1String("data")).toObject().value(QLatin1String("name")).toString() == after) {
                // The page begins behind the cursor: if "after" names the tenth hit, index 9, the
                // next page starts at index 10.
                first = i + 1;
                break;
            }
    }
    QJsonArray page;
    for (size_t i = first; i < hits.size() && page.size() < kSearchPageSize; ++i)
        page.append(hits[i]);
    // With 25 hits and first = 20 the page holds 5, and 25 < 25 is false, so "after" is null. When
    // this is true the page has at least one post, so last() below is never called on an empty
    // array.
    const bool more = first + size_t(page.size()) < hits.size();
    const QJsonValue after = more ? QJsonValue(page.last().toObject().value(QLatin1String("data")).toObject().value(QLatin1String("name")))
                                  : QJsonValue(QJsonValue::Null);
    SendListing(res, Listing(page, after), [this](std::string s) { return FillPlaceholders(std::move(s)); });
}

void FakeService::RegisterInboxRoutes()
{
    // Captures nothing and is copied into the handlers that use it, because they run long after
    // this function has returned.
    auto emptyListing = [](httplib::Response &res) {
        const QByteArray bytes = QJsonDocument(Listing(QJsonArray(), QJsonValue::Null)).toJson(QJsonDocument::Compact);
        res.set_content(bytes.toStdString(), kJson);
    };
    // Conversations, replies to the account's posts and to its comments, paged by "after".
    Route("GET", R"(/message/(messages|selfreply|comments)/?(?:\.json)?)",
          [this, emptyListing](const httplib::Request &req, httplib::Response &res, const std::smatch &m) {
              if (!ServeData("message/" + m[1].str(), req, res)) {
                  emptyListing(res);
                  return;
              }
              // ServeData has already written its reply into `res`; the body is parsed back,
              // changed and set again below, leaving the data files untouched.
              QJsonObject listing = QJsonDocument::fromJson(QByteArray::fromStdString(res.body)).object();
              // AllRead() takes and releases the mutex itself, so it has to finish before
              // LayInboxWrites locks it again.
              if (AllRead()) {
                  QJsonObject data = listing.value(QLatin1String("data")).toObject();
                  data.insert(QStringLiteral("children"), MarkedRead(data.value(QLatin1String("children")).toArray()));
                  listing.insert(QStringLiteral("data"), data);
              }
              LayInboxWrites(req, listing);
              res.set_content(QJsonDocument(listing).toJson(QJsonDocument::Compact).toStdString(), kJson);
          });
    Route("POST", R"(/api/read_all_messages)", [this](const httplib::Request &, httplib::Response &res, const std::smatch &) {
        {
            // Only a flag is set. The inbox route applies it each time it serves a page.
            std::lock_guard lock(m_mutex);
            m_allRead = true;
        }
        res.status = 202;
        res.set_content("{}", kJson);
    });
    // Read and unread marks of messages and replies by fullname ("id", joined by ","), kept until a reset.
    for (const char *path : {"/api/read_message", "/api/unread_message"}) {
        // Doubles as the value stored for "new": true from the unread endpoint, false from the
        // read one. It is captured by value, as each handler outlives its loop turn.
        const bool unread = std::string(path) == "/api/unread_message";
        Route("POST", path, [this, unread](const httplib::Request &req, httplib::Response &res, const std::smatch &) {
            const QString ids = req.has_param("id") ? QString::fromStdString(req.get_param_value("id")) : QString();
            {
                std::lock_guard lock(m_mutex);
                // Empty parts are dropped and spaces trimmed, so "t1_a, t4_b,," marks t1_a and
                // t4_b. A later mark replaces an earlier one, and a request without "id" marks
                // nothing yet still gets "{}".
                for (const QString &id : ids.split(QLatin1Char(','), Qt::SkipEmptyParts))
                    m_writes.inboxNew[id.trimmed().toStdString()] = unread;
            }
            res.set_content("{}", kJson);
        });
    }
    // A user the data folder has no about page for is unknown: 404, as the service answers.
    Route("GET", R"(/user/([A-Za-z0-9_-]+)/about(?:\.json)?)", [this](const httplib::Request &req, httplib::Response &res, const std::smatch &m) {
        if (!ServeData("user/" + m[1].str() + "/about.json", req, res))
            JsonError(res, 404);
    });
    Route("GET", R"(/user/([A-Za-z0-9_-]+)/(submitted|comments)/?(?:\.json)?)",
          [this, emptyListing](const httplib::Request &req, httplib::Response &res, const std::smatch &m) {
              const std::string user = "user/" + m[1].str();
              // The about page alone decides whether a user exists: without it the answer is 404,
              // while a known user with no folder for the list gets an empty listing.
              if (DataPath(user + "/about.json").empty() || !QFileInfo::exists(QString::fromStdString(DataPath(user + "/about.json")))) {
                  JsonError(res, 404);
                  return;
              }
              // There is no return after the empty listing, because the step below adds to
              // whichever listing `res` holds by then.
              if (!ServeData(user + "/" + m[2].str(), req, res))
                  emptyListing(res);
              // The account's posts of this run lead its own list, as on the service.
              if (m[1].str() == "demo_user" && m[2].str() == "submitted")
                  ListWrittenPosts(std::string(), req, res);
          });
}

} // namespace fakeservice
