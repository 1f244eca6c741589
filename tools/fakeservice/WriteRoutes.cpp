// What the app writes: comments, posts, edits and messages, answered as the service answers them
// ("jquery" and "success", status 200 also for a refusal) and kept until a reset, so a comment
// page or listing served later shows them.
#include "FakeService.h"
#include "ListingJson.h"

#include <httplib.h>

#include <QDateTime>
#include <QDirIterator>
#include <QRegularExpression>
#include <QUrl>

#include <functional>

namespace fakeservice {
using namespace listingjson;

namespace {
// Handlers registered by RegisterWriteRoutes check each posted form against the demo's files and
// the writes held in m_writes, then store the new thing or edit and answer in the service's JSON
// shape. Nothing is written to the data folder: LayWrites and ListWrittenPosts merge the stored
// writes into a page while it is being served. m_mutex guards m_writes, including the counter that
// new ids come from. WrittenPost and ReplyToMessage take that lock themselves, so the handlers
// call them before locking.
const char *kJson = "application/json; charset=UTF-8";
// The account the fake service signs in.
const char *kAccount = "demo_user";

// Compact output matters beyond size: stored writes are kept as these strings and turned back into
// objects by Parse when they are needed.
std::string Compact(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString();
}

QJsonObject Parse(const std::string &json)
{
    return QJsonDocument::fromJson(QByteArray::fromStdString(json)).object();
}

// The service's answer: the jquery calls a browser form would run, the new thing inside.
void Answer(httplib::Response &res, bool success, const QJsonArray &things = {})
{
    // Each entry is a numbered step, from state, to state, operation and arguments, so whatever is
    // appended below must go on from state 3.
    QJsonArray jquery{QJsonArray{0, 1, "call", QJsonArray{"body"}}, QJsonArray{1, 2, "attr", "find"},
                      QJsonArray{2, 3, "call", QJsonArray{".status"}}};
    // Things win over the refusal text, and a success without things, as for an edit or a sent
    // message, leaves just the three opening steps.
    if (!things.isEmpty())
        jquery.append(QJsonArray{3, 4, "call", QJsonArray{things}});
    else if (!success)
        jquery.append(QJsonArray{3, 4, "text", QJsonArray{"you are doing that too much. try again later."}});
    res.status = 200;
    res.set_content(Compact(QJsonObject{{"jquery", jquery}, {"success", success}}), kJson);
}

// A missing field and an empty one look the same here. A handler that must tell them apart has to
// ask has_param itself, as the edit route does.
std::string Form(const httplib::Request &req, const std::string &key)
{
    return req.has_param(key) ? req.get_param_value(key) : std::string();
}

// A form the service refuses for a reason it names, still at status 200: the jquery calls that
// show `reason` beside the form field.
void Refuse(httplib::Response &res, const QString &code, const QString &field, const QString &reason)
{
    // The code and field become CSS classes: ALREADY_SUB and url give
    // ".error.ALREADY_SUB.field-url".
    const QString selector = QStringLiteral(".error.") + code + QStringLiteral(".field-") + field;
    const QJsonArray jquery{QJsonArray{0, 1, "call", QJsonArray{"body"}}, QJsonArray{1, 2, "attr", "find"},
                            QJsonArray{2, 3, "call", QJsonArray{selector}}, QJsonArray{3, 4, "attr", "show"},
                            QJsonArray{4, 5, "call", QJsonArray{}}, QJsonArray{5, 6, "attr", "text"},
                            QJsonArray{6, 7, "call", QJsonArray{reason}}, QJsonArray{7, 8, "attr", "end"},
                            QJsonArray{8, 9, "call", QJsonArray{}}};
    res.status = 200;
    res.set_content(Compact(QJsonObject{{"jquery", jquery}, {"success", false}}), kJson);
}

// Whether a post of the subreddit's listing pages (placeholders filled by `fill`) links to `url`.
bool LinkPosted(const QString &dataDir, const QString &subreddit, const QString &url,
                const std::function<std::string(std::string)> &fill)
{
    QDirIterator pages(QDir(dataDir).filePath(QStringLiteral("r/") + subreddit + QStringLiteral("/posts")), {QStringLiteral("*.json")},
                       QDir::Files);
    while (pages.hasNext()) {
        // Placeholders are filled before parsing, so the comparison sees the addresses as a filled
        // page holds them and not the raw placeholder text.
        const QByteArray page = QByteArray::fromStdString(fill(ReadFile(pages.next()).toStdString()));
        // The match is on the exact text of the url, so a trailing slash already makes it a
        // different link.
        for (const QJsonValue &child : Children(QJsonDocument::fromJson(page).object()))
            if (Data(child.toObject()).value(QLatin1String("url")).toString() == url)
                return true;
    }
    return false;
}

// A private message from the demo account, read, as the inbox lists it.
QJsonObject MessageThing(const QString &id, const QString &parent, const QString &subject, const QString &to, const QString &text, double now)
{
    // An empty parent gives null for parent_id and first_message_name, which is how /api/compose
    // starts a thread; a reply carries its parent's full name in both. Subject and text are
    // escaped here, so callers pass them as typed.
    return QJsonObject{{"kind", "t4"},
                       {"data", QJsonObject{{"id", id}, {"name", QStringLiteral("t4_") + id}, {"author", kAccount}, {"dest", to},
                                            {"subject", FakeService::Escaped(subject)}, {"body", FakeService::Escaped(text)},
                                            {"body_html", QString()}, {"new", false},
                                            {"parent_id", parent.isEmpty() ? QJsonValue() : QJsonValue(parent)},
                                            {"first_message_name", parent.isEmpty() ? QJsonValue() : QJsonValue(parent)},
                                            {"was_comment", false}, {"created", now}, {"created_utc", now}, {"replies", QString()},
                                            {"context", QString()}, {"distinguished", QJsonValue()}}}};
}

// Callers add 1000 to the shared counter first, which keeps the result at two or more characters:
// 1000 is 27 * 36 + 28, so it becomes "rs" and a comment id "ncrs".
QString Base36(int n)
{
    return QString::number(n, 36);
}

// The post id of the stored comment page holding the comment `name`, or empty.
QString PostOfStoredComment(const QString &dataDir, const QString &name)
{
    // This is a byte search, not a parse, so it finds only names written without a space after the
    // colon. The closing quote keeps t1_ab from matching t1_abc.
    const QByteArray needle = "\"name\":\"" + name.toUtf8() + "\"";
    QDirIterator pages(QDir(dataDir).filePath(QStringLiteral("comments")), {QStringLiteral("*.json")}, QDir::Files);
    while (pages.hasNext()) {
        const QString path = pages.next();
        // Comment pages are named after their post, so comments/abc.json yields "abc".
        if (ReadFile(path).contains(needle))
            return QFileInfo(path).completeBaseName();
    }
    return {};
}

// The name is compared with the folder entries instead of being joined into a path, so letter case
// does not matter even where the file system tells cases apart. A folder without about.json does
// not count.
bool KnownSubreddit(const QString &dataDir, const QString &name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_]{2,21}$"));
    // A name of the wrong shape is turned down before the disk is read.
    if (!plain.match(name).hasMatch())
        return false;
    const QDir subs(QDir(dataDir).filePath(QStringLiteral("r")));
    for (const QString &sub : subs.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (sub.compare(name, Qt::CaseInsensitive) == 0 && QFileInfo::exists(subs.filePath(sub + QStringLiteral("/about.json"))))
            return true;
    return false;
}

// A user the demo knows: the account, or an author of a stored comment page.
bool KnownUser(const QString &dataDir, const QString &name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_-]{3,20}$"));
    if (!plain.match(name).hasMatch())
        return false;
    // The account counts as known even when no stored page has it as an author. Unlike subreddit
    // names, user names must match in case, here and in the search below.
    if (name == QLatin1String(kAccount))
        return true;
    const QByteArray needle = "\"author\":\"" + name.toUtf8() + "\"";
    QDirIterator pages(QDir(dataDir).filePath(QStringLiteral("comments")), {QStringLiteral("*.json")}, QDir::Files);
    while (pages.hasNext())
        if (ReadFile(pages.next()).contains(needle))
            return true;
    return false;
}

// Puts `thing` first among the replies of the comment `parent` (anywhere below); false when absent.
bool InsertReply(QJsonArray &children, const QString &parent, const QJsonObject &thing)
{
    // Searches depth first. QJsonArray and QJsonObject are values, so `replies` is a copy and a
    // change deep down is lost unless every level above writes its own copy back. With t1_b below
    // t1_a, the inner call puts the reply under t1_b, then this level stores the changed list in
    // t1_a.
    for (qsizetype i = 0; i < children.size(); ++i) {
        const QJsonObject child = children.at(i).toObject();
        QJsonArray replies = Replies(child);
        if (Data(child).value(QLatin1String("name")).toString() == parent) {
            replies.prepend(thing);
        } else if (!InsertReply(replies, parent, thing)) {
            // The parent is not in this branch, so the child stays as it was and the next sibling
            // is tried.
            continue;
        }
        // Reached both when this child is the parent and when a call below found it; in either
        // case `replies` holds the new list.
        children.replace(i, WithReplies(child, replies));
        return true;
    }
    return false;
}

// Walks the whole tree and replaces `field` in each thing whose full name is a key of `edits`. The
// caller picks the field, because posts keep their text in selftext and comments in body.
void Edit(QJsonArray &children, const std::map<std::string, std::string> &edits, const char *field)
{
    for (qsizetype i = 0; i < children.size(); ++i) {
        QJsonObject child = children.at(i).toObject();
        QJsonObject data = Data(child);
        if (auto edit = edits.find(data.value(QLatin1String("name")).toString().toStdString()); edit != edits.end()) {
            data.insert(QLatin1String(field), QString::fromStdString(edit->second));
            // A number takes the place of the false that a new comment carries. It is read from
            // the clock while the page is built, since `edits` holds just the text.
            data.insert(QStringLiteral("edited"), double(QDateTime::currentSecsSinceEpoch()));
        }
        // The changed data must be back in `child` before WithReplies builds on it below, or the
        // edit would be dropped for things that have replies.
        child.insert(QStringLiteral("data"), data);
        QJsonArray replies = Replies(child);
        Edit(replies, edits, field);
        // A thing without replies is stored as it is, so its own form of an empty reply list is
        // kept.
        children.replace(i, replies.isEmpty() ? child : WithReplies(child, replies));
    }
}
} // namespace

// Returns a copy made under the lock: the raw form bodies that /api/compose received, in order of
// arrival. Replies to messages are kept elsewhere and do not appear here.
std::vector<std::string> FakeService::Messages() const
{
    std::lock_guard lock(m_mutex);
    return m_writes.messages;
}

// Takes the id without its t3_ prefix and gives the stored JSON, or an empty string when this run
// wrote no such post. The posts are grouped by subreddit, so each group is searched. Callers must
// not hold m_mutex.
std::string FakeService::WrittenPost(const std::string &id) const
{
    std::lock_guard lock(m_mutex);
    for (const auto &[sub, posts] : m_writes.posts)
        for (const std::string &post : posts)
            if (Data(Parse(post)).value(QLatin1String("id")).toString().toStdString() == id)
                return post;
    return {};
}

// Changes both arrays in place: `posts` must have the page's post first, and `comments` holds the
// top-level comments. Written comments go in before the edits run, so an edit to a comment written
// in this run takes effect too.
void FakeService::LayWrites(QJsonArray &posts, QJsonArray &comments) const
{
    std::lock_guard lock(m_mutex);
    // Without a post there is no name to match the written comments against.
    if (posts.isEmpty())
        return;
    const QString postName = Data(posts.at(0).toObject()).value(QLatin1String("name")).toString();
    // Oldest first, each above what came before it: the newest reply shows first.
    for (const auto &written : m_writes.comments) {
        const QJsonObject thing = Parse(written.thing);
        // Comments of all posts share one list, so those belonging to another post are passed
        // over.
        if (Data(thing).value(QLatin1String("link_id")).toString() != postName)
            continue;
        // Going through the list oldest first also means a written parent is in the tree before
        // its replies look for it. A reply whose parent is not on this page is left out, as the
        // result of InsertReply is not used.
        const QString parent = QString::fromStdString(written.parent);
        if (parent == postName)
            comments.prepend(thing);
        else
            InsertReply(comments, parent, thing);
    }
    Edit(posts, m_writes.edits, "selftext");
    Edit(comments, m_writes.edits, "body");
}

// Rewrites a listing already placed in `res`. An empty `subreddit` means the written posts of all
// subreddits.
void FakeService::ListWrittenPosts(const std::string &subreddit, const httplib::Request &req, httplib::Response &res) const
{
    // New posts belong at the top of the first page, so a request with "after" gets its page
    // unchanged, and an error answer keeps its body.
    if (req.has_param("after") || res.status != 200)
        return;
    std::vector<std::string> written;
    {
        // The strings are copied out under the lock, and the JSON work below runs without holding
        // up other requests.
        std::lock_guard lock(m_mutex);
        if (subreddit.empty()) {
            for (const auto &[sub, posts] : m_writes.posts)
                written.insert(written.end(), posts.begin(), posts.end());
        } else {
            // /api/submit stores posts under the lower-case name, so the lookup has to lower it as
            // well.
            const auto it = m_writes.posts.find(QString::fromStdString(subreddit).toLower().toStdString());
            if (it == m_writes.posts.end())
                return;
            written = it->second;
        }
    }
    QJsonObject listing = QJsonDocument::fromJson(QByteArray::fromStdString(res.body)).object();
    QJsonObject data = listing.value(QLatin1String("data")).toObject();
    QJsonArray children = data.value(QLatin1String("children")).toArray();
    // Prepending in stored order puts the newest first: p1 then p2 gives p2, p1, then the demo's
    // posts. With all subreddits the posts stay grouped by subreddit and are not sorted by time.
    for (const std::string &post : written)
        children.prepend(Parse(post));
    data.insert(QStringLiteral("children"), children);
    listing.insert(QStringLiteral("data"), data);
    res.set_content(Compact(listing), kJson);
}

// Called by the comment route for a t4_ parent. It locks m_mutex itself, so the caller must not
// hold it.
void FakeService::ReplyToMessage(const QString &parent, const QString &text, httplib::Response &res)
{
    // A message of the demo's pages or of this run.
    bool known = false;
    QDirIterator files(QString::fromStdString(m_options.dataDir) + QStringLiteral("/message/messages"), {QStringLiteral("*.json")});
    // Message pages may be written with or without a space after the colon, so both spellings are
    // searched.
    const QByteArray needle = "\"name\": \"" + parent.toUtf8() + "\"";
    const QByteArray compact = "\"name\":\"" + parent.toUtf8() + "\"";
    while (!known && files.hasNext()) {
        const QByteArray bytes = ReadFile(files.next());
        known = bytes.contains(needle) || bytes.contains(compact);
    }
    const double now = double(QDateTime::currentSecsSinceEpoch());
    // Taken after the files are read and held to the end, so the lookup, the new id and the stored
    // reply form one step.
    std::lock_guard lock(m_mutex);
    for (const auto &written : m_writes.threads)
        known = known || Data(Parse(written)).value(QLatin1String("name")).toString() == parent;
    for (const auto &written : m_writes.messageReplies)
        known = known || Data(Parse(written.thing)).value(QLatin1String("name")).toString() == parent;
    if (!known || text.isEmpty()) {
        Answer(res, false);
        return;
    }
    // One counter serves comments, posts and messages, and it is raised only under the lock, so no
    // two writes share a number.
    const QString id = QStringLiteral("nm") + Base36(1000 + m_writes.next++);
    const QJsonObject thing = MessageThing(id, parent, QStringLiteral("re: reply"), QString(), text, now);
    m_writes.messageReplies.push_back({parent.toStdString(), Compact(thing)});
    Answer(res, true, QJsonArray{thing});
}

// The handlers capture `this` and read the options and writes at each request, so the object must
// outlive its routes.
void FakeService::RegisterWriteRoutes()
{
    // A comment on a demo post, a stored comment or one written in this run.
    Route("POST", "/api/comment", [this](const httplib::Request &req, httplib::Response &res, const std::smatch &) {
        const QString dataDir = QString::fromStdString(m_options.dataDir);
        const QString parent = QString::fromStdString(Form(req, "thing_id"));
        const QString text = QString::fromStdString(Form(req, "text"));
        QString postId;
        if (parent.startsWith(QLatin1String("t3_"))) {
            const std::string id = parent.mid(3).toStdString();
            // A post can be known in three ways: from a listing, from a stored comment page alone,
            // or as one written in this run.
            if (!FindPost(dataDir, parent.mid(3)).isEmpty() || QFileInfo::exists(QDir(dataDir).filePath(QStringLiteral("comments/") + parent.mid(3) + QStringLiteral(".json")))
                || !WrittenPost(id).empty())
                postId = parent.mid(3);
        } else if (parent.startsWith(QLatin1String("t4_"))) {
            ReplyToMessage(parent, QString::fromStdString(Form(req, "text")), res);
            return;
        } else if (parent.startsWith(QLatin1String("t1_"))) {
            postId = PostOfStoredComment(dataDir, parent);
            // This lock ends with the branch, so the one taken further down does not nest inside
            // it.
            std::lock_guard lock(m_mutex);
            // A comment written in this run is in no stored page; its post comes from link_id,
            // where "t3_abc" gives "abc".
            for (const auto &written : m_writes.comments) {
                const QJsonObject data = Data(Parse(written.thing));
                if (data.value(QLatin1String("name")).toString() == parent)
                    postId = data.value(QLatin1String("link_id")).toString().mid(3);
            }
        }
        // An empty postId covers an unknown thing as well as a thing_id with a prefix not handled
        // above.
        if (postId.isEmpty() || text.isEmpty()) {
            Answer(res, false);
            return;
        }
        const double now = double(QDateTime::currentSecsSinceEpoch());
        std::lock_guard lock(m_mutex);
        const QString id = QStringLiteral("nc") + Base36(1000 + m_writes.next++);
        const QJsonObject thing{{"kind", "t1"},
                                {"data", QJsonObject{{"id", id}, {"name", QStringLiteral("t1_") + id}, {"parent_id", parent},
                                                     {"link_id", QStringLiteral("t3_") + postId}, {"author", kAccount}, {"body", FakeService::Escaped(text)},
                                                     {"body_html", QString()}, {"score", 1}, {"ups", 1}, {"downs", 0}, {"likes", true},
                                                     {"created", now}, {"created_utc", now}, {"gilded", 0}, {"edited", false},
                                                     {"saved", false}, {"replies", QString()}, {"score_hidden", false},
                                                     {"distinguished", QJsonValue()}, {"stickied", false}, {"archived", false}}}};
        // The parent is kept beside the JSON so LayWrites can place the comment without digging it
        // out of the data.
        m_writes.comments.push_back({parent.toStdString(), Compact(thing)});
        Answer(res, true, QJsonArray{thing});
    });
    // A text or link post to a demo subreddit; it leads that subreddit's listing from then on.
    Route("POST", "/api/submit", [this](const httplib::Request &req, httplib::Response &res, const std::smatch &) {
        const QString dataDir = QString::fromStdString(m_options.dataDir);
        const QString sr = QString::fromStdString(Form(req, "sr"));
        const std::string kind = Form(req, "kind");
        const QString title = QString::fromStdString(Form(req, "title"));
        const QString url = QString::fromStdString(Form(req, "url"));
        const QString text = QString::fromStdString(Form(req, "text"));
        // A self post may have an empty text, but a link post needs its url. The subreddit check
        // comes first, so `sr` names an existing demo folder before LinkPosted builds a path from
        // it.
        if (!KnownSubreddit(dataDir, sr) || title.isEmpty() || (kind != "self" && kind != "link") || (kind == "link" && url.isEmpty())) {
            Answer(res, false);
            return;
        }
        bool posted = kind == "link" && LinkPosted(dataDir, sr, url, [this](std::string text) { return FillPlaceholders(std::move(text)); });
        {
            // The block releases the lock before it is taken again below. Links posted in this run
            // count in whichever subreddit they went to, while LinkPosted looks only at the pages
            // of `sr`.
            std::lock_guard lock(m_mutex);
            for (const auto &[sub, posts] : m_writes.posts)
                for (const std::string &written : posts)
                    posted = posted || (kind == "link" && Data(Parse(written)).value(QLatin1String("url")).toString() == url);
        }
        if (posted) {
            Refuse(res, QStringLiteral("ALREADY_SUB"), QStringLiteral("url"), QStringLiteral("that link has already been submitted"));
            return;
        }
        const double now = double(QDateTime::currentSecsSinceEpoch());
        std::lock_guard lock(m_mutex);
        const QString id = QStringLiteral("np") + Base36(1000 + m_writes.next++);
        const bool self = kind == "self";
        const QString permalink = QStringLiteral("/r/") + sr + QStringLiteral("/comments/") + id + QStringLiteral("/new_post/");
        // A self post links to itself: for sr "pics" and id "nprs", url is the base address plus
        // /r/pics/comments/nprs/new_post/ and domain is "self.pics". A link post keeps the given
        // url and takes its host as domain.
        const QJsonObject post{{"kind", "t3"},
                               {"data", QJsonObject{{"id", id}, {"name", QStringLiteral("t3_") + id}, {"subreddit", sr},
                                                    {"subreddit_name_prefixed", QStringLiteral("r/") + sr}, {"title", FakeService::Escaped(title)},
                                                    {"author", kAccount}, {"is_self", self},
                                                    {"selftext", self ? FakeService::Escaped(text) : QString()},
                                                    {"url", self ? QString::fromStdString(BaseUrl()) + permalink : url},
                                                    {"domain", self ? QStringLiteral("self.") + sr : QUrl(url).host()},
                                                    {"permalink", permalink}, {"score", 1}, {"ups", 1}, {"likes", true},
                                                    {"num_comments", 0}, {"created", now}, {"created_utc", now},
                                                    {"thumbnail", self ? "self" : "default"}, {"over_18", false},
                                                    {"send_replies", Form(req, "sendreplies") == "True"}, {"stickied", false},
                                                    {"saved", false}, {"hidden", false}, {"gilded", 0}}}};
        // The lower-case key brings differently typed names into one list and is what
        // ListWrittenPosts looks up; the post itself keeps the name as sent.
        m_writes.posts[sr.toLower().toStdString()].push_back(Compact(post));
        Answer(res, true, QJsonArray{post});
    });
    // An edit of a post or comment the run knows.
    Route("POST", "/api/editusertext", [this](const httplib::Request &req, httplib::Response &res, const std::smatch &) {
        const QString dataDir = QString::fromStdString(m_options.dataDir);
        const QString thing = QString::fromStdString(Form(req, "thing_id"));
        bool known = false;
        if (thing.startsWith(QLatin1String("t3_")))
            known = !FindPost(dataDir, thing.mid(3)).isEmpty() || !WrittenPost(thing.mid(3).toStdString()).empty();
        else if (thing.startsWith(QLatin1String("t1_")))
            known = !PostOfStoredComment(dataDir, thing).isEmpty();
        // Locked only now because WrittenPost above takes the same mutex.
        std::lock_guard lock(m_mutex);
        for (const auto &written : m_writes.comments)
            known = known || Data(Parse(written.thing)).value(QLatin1String("name")).toString() == thing;
        // Tests for the field and not for its content, so a text can be edited down to nothing.
        if (!known || !req.has_param("text")) {
            Answer(res, false);
            return;
        }
        // A later edit replaces the earlier one. The stored thing is left alone, and LayWrites
        // puts the text in when a comment page is served.
        m_writes.edits[thing.toStdString()] = FakeService::Escaped(QString::fromStdString(Form(req, "text"))).toStdString();
        Answer(res, true);
    });
    // A private message to a user the demo knows.
    Route("POST", "/api/compose", [this](const httplib::Request &req, httplib::Response &res, const std::smatch &) {
        const QString to = QString::fromStdString(Form(req, "to"));
        if (!KnownUser(QString::fromStdString(m_options.dataDir), to) || Form(req, "subject").empty() || Form(req, "text").empty()) {
            Answer(res, false);
            return;
        }
        const double now = double(QDateTime::currentSecsSinceEpoch());
        std::lock_guard lock(m_mutex);
        // The message is kept twice: the raw form for Messages(), and below as a thing whose name
        // ReplyToMessage can find.
        m_writes.messages.push_back(req.body);
        const QString id = QStringLiteral("nm") + Base36(1000 + m_writes.next++);
        m_writes.threads.push_back(Compact(MessageThing(id, QString(), QString::fromStdString(Form(req, "subject")), to,
                                                        QString::fromStdString(Form(req, "text")), now)));
        Answer(res, true);
    });
}

} // namespace fakeservice
