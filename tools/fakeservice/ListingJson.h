/*
 * Reads and builds listings, JSON objects whose "data" holds a "children" array of entries that
 * carry a "data" object of their own. FindPost takes a post out of the page files on disk, and
 * Replies and WithReplies read and write the listing nested in an entry's "replies". The functions
 * share no state and hand back new values, so a caller has to keep what is returned.
 */
#pragma once
// The listing shapes the fake service's comment and write routes read and build.
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace fakeservice::listingjson {

// A file that can't be opened gives empty bytes, which parse to an empty object, so FindPost
// simply finds no children on that page.
inline QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline QJsonObject Listing(const QJsonArray &children)
{
    return QJsonObject{{"kind", "Listing"},
                       {"data", QJsonObject{{"after", QJsonValue::Null}, {"before", QJsonValue::Null}, {"dist", QJsonValue::Null},
                                            {"modhash", ""}, {"geo_filter", ""}, {"children", children}}}};
}

inline QJsonArray Children(const QJsonObject &listing)
{
    return listing.value(QLatin1String("data")).toObject().value(QLatin1String("children")).toArray();
}

// The post entry of a listing file (front page or a subreddit) whose post has this id.
inline QJsonObject FindPost(const QString &dataDir, const QString &id)
{
    const QDir data(dataDir), subs(data.filePath(QStringLiteral("r")));
    // The front page comes first, so its copy of a post wins over a subreddit's.
    QStringList folders{data.filePath(QStringLiteral("frontpage/posts"))};
    for (const QString &sub : subs.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        folders << subs.filePath(sub + QStringLiteral("/posts"));
    for (const QString &folder : folders) {
        const QDir pages(folder);
        for (const QString &page : pages.entryList({QStringLiteral("page*.json")}, QDir::Files)) {
            const QJsonObject listing = QJsonDocument::fromJson(ReadFile(pages.filePath(page))).object();
            for (const QJsonValue &child : Children(listing))
                if (child.toObject().value(QLatin1String("data")).toObject().value(QLatin1String("id")).toString() == id)
                    return child.toObject();
        }
    }
    return {};
}

inline QJsonObject Data(const QJsonObject &child) { return child.value(QLatin1String("data")).toObject(); }

inline QJsonArray Replies(const QJsonObject &child)
{
    const QJsonValue replies = Data(child).value(QLatin1String("replies"));
    return replies.isObject() ? Children(replies.toObject()) : QJsonArray();
}

inline QJsonObject WithReplies(QJsonObject child, const QJsonArray &replies)
{
    QJsonObject data = Data(child);
    // With no replies a string takes the listing's place; Replies reads a non-object as no
    // replies.
    data.insert(QStringLiteral("replies"), replies.isEmpty() ? QJsonValue(QString()) : QJsonValue(Listing(replies)));
    // Data returned a copy, so the changed object has to be put back.
    child.insert(QStringLiteral("data"), data);
    return child;
}

} // namespace fakeservice::listingjson
