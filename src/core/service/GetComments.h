#pragma once
#include "core/models/CommentRecords.h"
#include "core/models/ObservableCollection.h"
#include "core/models/ViewRecords.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

// A post's comment page read and flattened into display rows: each comment followed by its
// replies, with its depth and display marks. Every call keeps its own rows and depth table, so
// loads of several posts may overlap.
class GetComments
{
public:
    using Rows = QList<std::shared_ptr<modelComments::Data2>>;

    // One row's display marks, worked out on any thread and set on the records' own.
    struct Placed {
        std::shared_ptr<modelComments::Data2> comment;
        qint32 depth = 0;
        bool gilded = false, op = false, commenter = false;
        std::optional<bool> likes;
        QString body; // null: unchanged
    };
    struct Flat {
        QList<Placed> rows;
        // False when a malformed entry stopped the walk (the rows placed before it are kept).
        bool complete = false;
    };

    // Requests the page at most this many times while the reply is not a listing.
    static constexpr int MaxRequests = 3;

    // The one read of a post's comment page, every caller's: the page path with the sort, asked
    // again (up to MaxRequests) while the reply is no listing and after a refresh when the service
    // says "Expired"; read, flattened and kept to the post's own rows on the pool. None on a failed
    // read, a failed refresh, a reply that never was a listing, or one that does not parse.
    static QCoro::Task<std::optional<Flat>> Load(std::shared_ptr<SubRedditPost> post, QString sort);

    // The walk; reads the records only, so it runs on any thread. `accountName` marks the
    // signed-in user's comments (none: signed out). The post's author is that of the "t3" entry.
    static Flat Flatten(const QList<modelComments::Comments> &page, const std::optional<QString> &accountName);
    // Sets the marks; on the records' thread.
    static Rows Apply(const Flat &flat);

    // A comment page's bytes (display fixes applied) to the rows of the post `article` (its id
    // without "t3_"): read, flattened and filtered. Any thread; none when the bytes do not read.
    static std::optional<Flat> ReadPage(const QByteArray &bytes, const std::optional<QString> &accountName, const QString &article);
    // On the records' thread: the marks set, every row shown (`contextCommentId`'s marked in
    // context when given), appended to `list` in one insert.
    static void Deliver(const Flat &flat, ObservableCollection<modelComments::Data2> &list, const QString &contextCommentId = {});

    // The page path of a post's permalink: each segment percent-encoded ("#" and "?" of a slug
    // stay in the path), none for a permalink that is not a plain absolute path.
    static std::optional<QString> PagePath(const QString &permalink);
    // Whether a reply carries the listing marker ({"kind": "Listing", any white space after ":").
    static bool HasListingMarker(const QByteArray &reply);
    // "[]" and "[ ]" (empty link texts) written "[link]".
    static QString FixEmptyLinks(QString body);
};
