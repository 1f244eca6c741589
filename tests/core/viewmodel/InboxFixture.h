/*
 * Builds JSON items in the service's envelope, an object holding a kind and its data, and
 * registers them as answers of the fake service. Message and Comment make single items, Listing
 * wraps an array of them, and Text turns the result into the body that Serve takes. Once the view
 * model has run, Targets and Ids give back what was requested and what was listed as plain string
 * lists to compare. The fixture's helpers share the one service object, so Serve must come before
 * the request it is to answer.
 */
#pragma once
// Service-shaped inbox, listing and comment items for the inbox, profile and search tests, and
// the fake service answering one path with them.
#include "ListsFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace inboxfixture {

// dist is read from the array, so two children give 2 and the count cannot drift from the content.
// A string passed as after names a next page.
inline QJsonObject Listing(const QJsonArray &children, const QJsonValue &after = QJsonValue::Null)
{
    return QJsonObject{{"kind", "Listing"},
                       {"data", QJsonObject{{"after", after}, {"before", QJsonValue::Null}, {"dist", children.size()},
                                            {"modhash", ""}, {"geo_filter", ""}, {"children", children}}}};
}

inline std::string Text(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString();
}

// A message ("t4"); ids as the service's, past 32 bits once a reply names its first message.
inline QJsonObject Message(const QString &id, const QJsonValue &author, const QString &dest, const QString &body, double time,
                           const QJsonValue &isNew = false, const QJsonValue &replies = QString(),
                           const QJsonValue &subreddit = QJsonValue::Null, const QString &first = QString())
{
    // first is read as base 36, so "10" becomes the number 36 in first_message, while
    // first_message_name and parent_id keep the text behind a "t4_" prefix. An empty first makes
    // all three null.
    QJsonObject data{{"id", id}, {"name", "t4_" + id}, {"author", author}, {"dest", dest}, {"body", body},
                     {"subject", "subject of " + id}, {"created", time}, {"created_utc", time}, {"replies", replies},
                     {"subreddit", subreddit}, {"was_comment", false}, {"context", ""}, {"distinguished", QJsonValue::Null},
                     {"likes", QJsonValue::Null}, {"body_html", body}, {"type", "unknown"},
                     {"first_message", first.isEmpty() ? QJsonValue::Null : QJsonValue(first.toLongLong(nullptr, 36))},
                     {"first_message_name", first.isEmpty() ? QJsonValue::Null : QJsonValue("t4_" + first)},
                     {"parent_id", first.isEmpty() ? QJsonValue::Null : QJsonValue("t4_" + first)}};
    // An undefined isNew leaves the key out, which a reader can tell apart from false or null.
    if (!isNew.isUndefined())
        data.insert("new", isNew);
    return QJsonObject{{"kind", "t4"}, {"data", data}};
}

// A comment as reply lists and user pages carry it ("t1", with its post's title and context).
inline QJsonObject Comment(const QString &id, const QString &author, const QJsonValue &likes = QJsonValue::Undefined)
{
    QJsonObject data{{"id", id}, {"name", "t1_" + id}, {"author", author}, {"body", "body of " + id},
                     {"link_id", "t3_post1"}, {"parent_id", "t3_post1"}, {"subreddit", "pics"}, {"score", 3},
                     {"created_utc", 1703000000.0}, {"link_title", "A post"}, {"new", true}, {"was_comment", true},
                     {"context", "/r/pics/comments/post1/a_post/" + id + "/?context=3"},
                     {"permalink", "/r/pics/comments/post1/a_post/" + id + "/"}, {"replies", ""}};
    // likes has four forms here: true, false, null and, by default, no key at all.
    if (!likes.isUndefined())
        data.insert("likes", likes);
    return QJsonObject{{"kind", "t1"}, {"data", data}};
}

} // namespace inboxfixture

// The helpers are static, so a wait's lambda can call them without capturing the test.
class InboxTestBase : public ListsTest
{
protected:
    // `path` answers `body`; `query` (text of the raw query) narrows which requests it answers.
    static void Serve(const std::string &path, const std::string &body, const std::string &query = {}, int delayMs = 0, int times = -1)
    {
        fakeservice::Fault fault;
        fault.path = path;
        fault.query = query;
        // Status 200 turns the fault into an ordinary successful answer carrying the given body.
        fault.status = 200;
        fault.body = body;
        fault.delayMs = delayMs;
        fault.times = times;
        service->AddFault(fault);
    }
    static QStringList Targets(const std::string &path)
    {
        QStringList targets;
        for (const auto &r : service->Requests(path))
            targets << QString::fromStdString(r.target);
        return targets;
    }
    static void WaitUntilQuiet()
    {
        testsupport::WaitUntilQuiet([] { return service->Requests().size(); });
    }
    static QStringList Ids(const CommentCollection &list)
    {
        QStringList ids;
        for (const auto &c : list)
            ids << c->id();
        return ids;
    }
};
