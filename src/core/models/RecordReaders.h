#pragma once
// Entry points from a service reply's bytes to its records. Each is pure (bytes in, records out),
// never throws, and answers none (or a null pointer) for bytes that are not JSON or that break a
// mapping rule. They run on any thread; the bindable records of a result always belong to the
// application's thread, where the views bind to them and the app changes them.
#include "core/models/ServiceRecords.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace RecordReaders {

// A subreddit, front page, search or user-submitted listing: {"kind":"Listing","data":{...}}.
std::optional<SubRedditPostsModel::SubPosts> ReadListing(const QByteArray &json);
// A comment page: [post listing, comment listing].
std::optional<QList<modelComments::Comments>> ReadCommentPage(const QByteArray &json);
// A listing of comments alone (a user's comments, inbox comment replies read as comments).
std::optional<modelComments::Comments> ReadCommentListing(const QByteArray &json);
// An inbox listing ("/message/inbox", "/message/messages", ...).
std::optional<Messages::RootObject> ReadMessages(const QByteArray &json);
// The signed-in account ("/api/v1/me", a bare object).
std::optional<AccountInfo> ReadAccount(const QByteArray &json);
// A user's about page ({"kind":"t2","data":{...}}).
std::shared_ptr<ProfileModel> ReadProfile(const QByteArray &json);
// A subreddit's about page ({"kind":"t5","data":{...}}).
std::optional<SideBar::SubInfo> ReadSideBar(const QByteArray &json);
// A page of a subreddit listing (default, subscribed, search).
std::optional<Models::SubReddit> ReadSubRedditList(const QByteArray &json);
// The user's multireddits ("/api/multi/mine", an array).
std::optional<QList<MultiRedditsModel::RootObject>> ReadMultiReddits(const QByteArray &json);
// A flair selector reply ({"current":{...},"choices":[...]}).
std::optional<FlairModel::RootObject> ReadFlairSelector(const QByteArray &json);
// An album or gallery reply of the image host.
std::optional<ImgurAlbumJsonModel::RootObject> ReadAlbum(const QByteArray &json);
// The token reply of the sign-in code exchange.
std::optional<AccessTokenModel> ReadAccessToken(const QByteArray &json);

// Why the last read on this thread answered none ("not JSON: ...", "cannot map key data.score").
QString LastError();

// For callers that already hold a parsed element (a reply walked by other code).
template <jsonmap::MappedRecord T>
bool Read(jsonmap::Element element, T &record)
{
    jsonmap::BuiltRecords built;
    if constexpr (std::is_base_of_v<QObject, T>)
        built.Note(&record);
    if (!jsonmap::ReadRecord(element, record))
        return false;
    built.HandOver();
    return true;
}

// The readers already hand their records over; these stay for callers that still call them and do
// nothing for a reader's result.
void MoveToUiThread(QObject *object);
void MoveToUiThread(const QList<modelComments::Comments> &page);
void MoveToUiThread(const modelComments::Comments &listing);
void MoveToUiThread(const SideBar::SubInfo &about);
void MoveToUiThread(const std::shared_ptr<ProfileModel> &profile);

} // namespace RecordReaders
