/*
 * Parses the bytes of a service reply and fills a record through the type's key table, or keeps
 * the reason for failing in a per-thread text. ReadObject, ReadArray and ReadProfile open a
 * BuiltRecords before conversion and call HandOver once it has succeeded, so an early return
 * leaves without the hand-over. LastError has to be asked on the thread that ran the read, before
 * the next read there clears it. The MoveToUiThread overloads walk a finished result and push its
 * QObjects to the application's thread.
 */
#include "core/models/RecordReaders.h"

#include <QCoreApplication>
#include <QThread>

namespace RecordReaders {

namespace {
// Kept per thread, so reads running at once on pool threads do not overwrite each other's reason.
thread_local QString lastError;

bool ParseRoot(const QByteArray &json, jsonmap::Element &root)
{
    lastError.clear();
    // Drops a path left by an earlier failure, which NoteMapFailure would otherwise report as this
    // reply's.
    jsonmap::TakeFailedPath();
    if (!jsonmap::Parse(json, root)) {
        lastError = QStringLiteral("not JSON");
        return false;
    }
    return true;
}

void NoteMapFailure()
{
    // Taken before the Overspent test, so the path is used up even when the size message is the
    // one reported.
    const std::string path = jsonmap::TakeFailedPath();
    if (jsonmap::Overspent()) {
        lastError = QStringLiteral("reply makes more records than any real one");
        return;
    }
    lastError = path.empty() ? QStringLiteral("reply has another shape")
                             : QStringLiteral("cannot map key %1").arg(QString::fromStdString(path));
}

template <typename T>
std::optional<T> ReadObject(const QByteArray &json)
{
    jsonmap::Element root;
    if (!ParseRoot(json, root))
        return std::nullopt;
    jsonmap::BuiltRecords built;
    T record{};
    if (!jsonmap::ReadRecord(root, record)) {
        NoteMapFailure();
        return std::nullopt;
    }
    built.HandOver();
    return record;
}

template <typename T>
std::optional<QList<T>> ReadArray(const QByteArray &json)
{
    jsonmap::Element root;
    if (!ParseRoot(json, root))
        return std::nullopt;
    // Tested apart from the conversion, so a lone object such as {"error":404} gets its own
    // message instead of a key failure.
    if (!root.is_array()) {
        lastError = QStringLiteral("reply is not an array");
        return std::nullopt;
    }
    jsonmap::BuiltRecords built;
    std::optional<QList<T>> list;
    if (!jsonmap::Convert(root, list)) {
        NoteMapFailure();
        return std::nullopt;
    }
    built.HandOver();
    return list;
}
} // namespace

std::optional<SubRedditPostsModel::SubPosts> ReadListing(const QByteArray &json)
{
    return ReadObject<SubRedditPostsModel::SubPosts>(json);
}

std::optional<QList<modelComments::Comments>> ReadCommentPage(const QByteArray &json)
{
    return ReadArray<modelComments::Comments>(json);
}

std::optional<modelComments::Comments> ReadCommentListing(const QByteArray &json)
{
    return ReadObject<modelComments::Comments>(json);
}

std::optional<Messages::RootObject> ReadMessages(const QByteArray &json)
{
    return ReadObject<Messages::RootObject>(json);
}

std::optional<AccountInfo> ReadAccount(const QByteArray &json)
{
    return ReadObject<AccountInfo>(json);
}

std::shared_ptr<ProfileModel> ReadProfile(const QByteArray &json)
{
    jsonmap::Element root;
    if (!ParseRoot(json, root))
        return nullptr;
    jsonmap::BuiltRecords built;
    auto profile = std::make_shared<ProfileModel>();
    // The profile is itself a bindable object and is made here, outside ReadRecord, so it is noted
    // by hand before the hand-over.
    built.Note(profile.get());
    if (!jsonmap::ReadRecord(root, *profile)) {
        NoteMapFailure();
        return nullptr;
    }
    built.HandOver();
    return profile;
}

std::optional<SideBar::SubInfo> ReadSideBar(const QByteArray &json)
{
    return ReadObject<SideBar::SubInfo>(json);
}

std::optional<Models::SubReddit> ReadSubRedditList(const QByteArray &json)
{
    return ReadObject<Models::SubReddit>(json);
}

std::optional<QList<MultiRedditsModel::RootObject>> ReadMultiReddits(const QByteArray &json)
{
    return ReadArray<MultiRedditsModel::RootObject>(json);
}

std::optional<FlairModel::RootObject> ReadFlairSelector(const QByteArray &json)
{
    return ReadObject<FlairModel::RootObject>(json);
}

std::optional<ImgurAlbumJsonModel::RootObject> ReadAlbum(const QByteArray &json)
{
    return ReadObject<ImgurAlbumJsonModel::RootObject>(json);
}

std::optional<AccessTokenModel> ReadAccessToken(const QByteArray &json)
{
    return ReadObject<AccessTokenModel>(json);
}

QString LastError()
{
    return lastError;
}

namespace {
QThread *UiThread()
{
    auto *app = QCoreApplication::instance();
    // Null while no application object exists; the MoveToUiThread overloads then move nothing.
    return app ? app->thread() : nullptr;
}

// Declared ahead because it and MoveComment call each other, one round for each level of replies.
void MoveData(const std::shared_ptr<modelComments::Data> &data, QThread *target);

void MoveComment(const std::shared_ptr<modelComments::Data2> &comment, QThread *target)
{
    if (!comment)
        return;
    // Skipping objects already on the target makes a second walk harmless, since Qt wants
    // moveToThread called from the thread that owns the object.
    if (comment->thread() != target)
        comment->moveToThread(target);
    if (const auto replies = comment->replies())
        MoveData(replies->data, target);
}

void MoveData(const std::shared_ptr<modelComments::Data> &data, QThread *target)
{
    if (!data || !data->children)
        return;
    for (const auto &child : *data->children)
        MoveComment(child.data, target);
}
} // namespace

void MoveToUiThread(QObject *object)
{
    QThread *target = UiThread();
    if (object && target && object->thread() != target)
        object->moveToThread(target);
}

void MoveToUiThread(const modelComments::Comments &listing)
{
    if (QThread *target = UiThread())
        MoveData(listing.data, target);
}

void MoveToUiThread(const QList<modelComments::Comments> &page)
{
    for (const auto &listing : page)
        MoveToUiThread(listing);
}

void MoveToUiThread(const SideBar::SubInfo &about)
{
    MoveToUiThread(about.data.get());
}

void MoveToUiThread(const std::shared_ptr<ProfileModel> &profile)
{
    MoveToUiThread(profile.get());
}

} // namespace RecordReaders
