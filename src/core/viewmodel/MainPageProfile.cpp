// A user's profile: the about record, the posts the user submitted and the comments the user wrote.
#include "core/viewmodel/MainPageViewModel.h"

#include "core/models/PostCollectionBuilder.h"
#include "core/models/RecordReaders.h"
#include "core/service/RedditAPICalls.h"
#include "core/service/ReadOnPool.h"
#include "core/session/ServiceLog.h"
#include "core/session/ServiceNames.h"
#include "core/viewmodel/CommentItems.h"
#include "core/viewmodel/Session.h"

#include <QPointer>
#include <QUrl>

namespace {
// "/user/NAME" + `rest` + the format suffix (".json" signed out) + `query`; none for a name that is
// not a user name, so it never reaches a path.
std::optional<QString> UserPath(const QString &userName, const QString &rest, const QString &query)
{
    if (!ServiceNames::IsUserName(userName))
        return std::nullopt;
    // The suffix has to come before the query: for "bob" and "/about" the path is
    // "/user/bob/about" signed in and "/user/bob/about.json" signed out.
    return QStringLiteral("/user/") + QString::fromLatin1(QUrl::toPercentEncoding(userName)) + rest
        + (vmsession::SignedIn() ? QString() : QStringLiteral(".json")) + query;
}
} // namespace

// Requests the about record, parses it through ReadOnPool and sets the result as the profile. A
// refused name, a missing reply or an unreadable record ends in a fresh ProfileModel, so the
// former user's profile does not stay on show.
QCoro::Task<> MainPageViewModel::GetProfileInfo(QString userName)
{
    QPointer<MainPageViewModel> self(this);
    // Raised before the first wait, because SearchForProfile reads the number straight after
    // calling this method.
    const quint64 generation = ++m_profileGeneration;
    std::shared_ptr<ProfileModel> profile;
    if (const auto path = UserPath(userName, QStringLiteral("/about"), QString())) {
        auto reply = RedditAPICalls::GetBytesAsync(*path);
        std::optional<QByteArray> bytes = co_await std::move(reply);
        if (!self || generation != m_profileGeneration)
            co_return;
        if (bytes) {
            // The lambda captures nothing, so parsing does not depend on a view model that may be
            // destroyed meanwhile.
            auto parse = service::ReadOnPool(std::move(*bytes), [](const QByteArray &json) {
                auto read = RecordReaders::ReadProfile(json);
                if (!read)
                    qCInfo(lcService) << "profile not read:" << RecordReaders::LastError();
                return read;
            });
            profile = co_await std::move(parse);
            if (!self || generation != m_profileGeneration)
                co_return;
        }
    }
    SetProfile(profile ? profile : std::make_shared<ProfileModel>());
}

// An empty pageQuery asks for the first page, which replaces the list and selects its first post;
// any other query appends to the list.
QCoro::Task<> MainPageViewModel::GetUserSubmissions(QString userName, QString pageQuery)
{
    QPointer<MainPageViewModel> self(this);
    const bool firstPage = pageQuery.isEmpty();
    const quint64 generation =
        BeginListLoad(&MainPageViewModel::m_profilePostsLoad, &MainPageViewModel::SetLoadingProfilePosts, firstPage);
    // Zero means that this load may not start, so nothing has been changed and there is nothing to
    // end.
    if (!generation)
        co_return;
    {
        // The inner block destroys this object before the selection and the comment load below, so
        // the list load does not span that further wait.
        ListLoadEnd end{self, &MainPageViewModel::m_profilePostsLoad, &MainPageViewModel::SetLoadingProfilePosts, generation};
        // Clearing comes before the name check, so on a first page a refused name still leaves an
        // empty list.
        if (firstPage)
            m_UserSubmittedPosts->Clear();
        const auto path = UserPath(userName, QStringLiteral("/submitted/"), pageQuery);
        if (!path)
            co_return;
        auto reply = RedditAPICalls::GetBytesAsync(*path);
        std::optional<QByteArray> bytes = co_await std::move(reply);
        // A superseded load or a missing reply adds nothing to the list.
        if (!self || !IsCurrent(end) || !bytes)
            co_return;
        auto parse = service::ReadOnPool(std::move(*bytes), [](const QByteArray &json) {
            auto listing = RecordReaders::ReadListing(json);
            if (!listing)
                qCInfo(lcService) << "submissions not read:" << RecordReaders::LastError();
            return listing;
        });
        std::optional<SubRedditPostsModel::SubPosts> listing = co_await std::move(parse);
        if (!self || !IsCurrent(end) || !listing)
            co_return;
        const auto posts = CreatePostCollection(*listing, m_AppSettings && m_AppSettings->FilterNSFW());
        if (!posts)
            co_return;
        // The subreddit stands in for the source, link posts included.
        for (const auto &post : *posts)
            post->setDomain(post->subReddit());
        m_UserSubmittedPosts->AddRange(posts->Items());
        // The empty check also protects At(0) below, which needs at least one post.
        if (!firstPage || m_UserSubmittedPosts->IsEmpty())
            co_return;
    }
    // Only after the first page: further pages leave the selection where the user put it.
    SetSelectedProfilePost(m_UserSubmittedPosts->At(0));
    // Comments are fetched here only in the wide state, and only after the selection is set.
    if (m_CurrentUIMode == u"WideState")
        co_await LoadSinglePostComments(QStringLiteral("best"));
}

// Follows the same steps as GetUserSubmissions, but selects nothing afterwards. The load object
// can therefore live until the coroutine ends, without an inner block.
QCoro::Task<> MainPageViewModel::GetUserComments(QString userName, QString pageQuery)
{
    QPointer<MainPageViewModel> self(this);
    const bool firstPage = pageQuery.isEmpty();
    const quint64 generation =
        BeginListLoad(&MainPageViewModel::m_profileCommentsLoad, &MainPageViewModel::SetLoadingProfileComments, firstPage);
    if (!generation)
        co_return;
    ListLoadEnd end{self, &MainPageViewModel::m_profileCommentsLoad, &MainPageViewModel::SetLoadingProfileComments, generation};
    if (firstPage)
        m_UserSubmittedComments->Clear();
    const auto path = UserPath(userName, QStringLiteral("/comments"), pageQuery);
    if (!path)
        co_return;
    // Request and parsing are one awaited step here, so a single check afterwards covers both.
    auto read = commentitems::Read(*path);
    const std::optional<commentitems::Items> items = co_await std::move(read);
    if (!self || !IsCurrent(end) || !items)
        co_return;
    // Later pages land behind the comments already listed, since only a first page clears the
    // list.
    m_UserSubmittedComments->AddRange(items->items);
}
