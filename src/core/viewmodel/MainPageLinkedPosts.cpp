// A single post with its comments for the profile and inbox views: the whole post, or one comment
// in its context.
#include "core/viewmodel/MainPageViewModel.h"

#include "core/app/Navigation.h"
#include "core/models/RecordReaders.h"
#include "core/service/GetComments.h"
#include "core/service/ReadOnPool.h"
#include "core/service/RedditAPICalls.h"
#include "core/session/ServiceNetwork.h"
#include "core/session/ServiceNames.h"
#include "core/session/Prompts.h"
#include "core/session/ServiceHosts.h"
#include "core/viewmodel/Session.h"
#include "platform/Delay.h"

#include <QCoroNetworkReply>
#include <QNetworkReply>
#include <QHostAddress>
#include <QRegularExpression>

namespace {
bool IsId(const QString &id)
{
    static const QRegularExpression plain(QStringLiteral("^[a-z0-9]{1,16}$"));
    return plain.match(id).hasMatch();
}

// The page and its post listing, read on the pool.
struct SinglePage {
    bool array = false; // the reply is a JSON array at all
    std::optional<SubRedditPostsModel::SubPosts> post;
    std::optional<GetComments::Flat> comments;
};

SinglePage ReadSinglePage(const QByteArray &bytes, const std::optional<QString> &account)
{
    SinglePage page;
    // Read where it was parsed: a document model of the whole page took up to 36 times its size
    // (a 64 MB page of nested empty lists: over 2 GB).
    jsonmap::Element root;
    simdjson::dom::array parts;
    if (!jsonmap::Parse(bytes, root) || root.get(parts) != simdjson::SUCCESS || parts.size() == 0)
        return page;
    page.array = true;
    const jsonmap::Element first = parts.at(0).value_unsafe();
    SubRedditPostsModel::SubPosts listing;
    // A first part that is no object reads as an empty one.
    if (!first.is_object() || RecordReaders::Read(first, listing))
        page.post = std::move(listing);
    QString article;
    if (page.post && page.post->data && page.post->data->children && !page.post->data->children->isEmpty()
        && page.post->data->children->first().data)
        article = page.post->data->children->first().data->id;
    page.comments = GetComments::ReadPage(bytes, account, article);
    return page;
}
} // namespace

std::optional<QString> MainPageViewModel::SinglePostPath(bool loadFullComments, const QString &subReddit, const QString &postId,
                                                         const QString &commentId, const std::optional<QString> &contextUrl,
                                                         const QString &commentSort)
{
    const QString suffix = vmsession::SignedIn() ? QString() : QStringLiteral(".json");
    const QString sort = QStringLiteral("Limit=200&sort=") + QString::fromLatin1(QUrl::toPercentEncoding(commentSort.toLower()));
    if (!IsId(commentId) || (!postId.isEmpty() && !IsId(postId)))
        return std::nullopt;
    if (!contextUrl) {
        if (!ServiceNames::IsSubRedditName(subReddit) || subReddit.endsWith(QLatin1Char('/')))
            return std::nullopt;
        const QString post = QStringLiteral("/r/") + subReddit + QStringLiteral("/comments/") + postId;
        return loadFullComments ? post + suffix : post + QStringLiteral("/_/") + commentId + QStringLiteral("/") + suffix + QStringLiteral("?context=3");
    }
    // A context path is the service's own ("/r/x/comments/id/slug/comment/?context=3"): its path
    // must stay a plain service path, and signed out ".json" goes before its query.
    const qsizetype query = contextUrl->indexOf(QLatin1Char('?'));
    QString path = query > 0 ? contextUrl->left(query) : *contextUrl;
    const QString rest = query > 0 ? contextUrl->mid(query) : QString();
    const std::optional<QString> plain = GetComments::PagePath(path);
    if (!plain || path.contains(QLatin1Char('#')) || rest.contains(QLatin1Char('#')))
        return std::nullopt;
    if (loadFullComments)
        return QString(*plain).remove(commentId + QStringLiteral("/")) + suffix + QLatin1Char('?') + sort;
    return *plain + suffix + (rest.isEmpty() ? QStringLiteral("?") : rest + QLatin1Char('&')) + sort;
}

QCoro::Task<> MainPageViewModel::LoadSinglePost(bool loadFullComments, QString subReddit, QString postId, QString commentId,
                                                std::optional<QString> contextUrl)
{
    QPointer<MainPageViewModel> self(this);
    if (CurrentUIMode() == QLatin1String("NarrowState"))
        if (Navigation *nav = vmsession::NavService())
            StartDetached(nav->NavigateTo(QStringLiteral("ProfileSinglePostView"), {}));
    const QString sort = AppSettings() ? AppSettings()->SelectedCommentSort() : QStringLiteral("best");
    const std::optional<QString> path = SinglePostPath(loadFullComments, subReddit, postId, commentId, contextUrl, sort);
    co_await platform::Delay(std::chrono::milliseconds(400));
    if (!self)
        co_return;
    auto placeholder = std::make_shared<SubRedditPost>();
    placeholder->setTitle(QStringLiteral("Loading..."));
    placeholder->setCommentList(std::make_shared<CommentCollection>());
    SetSelectedProfilePost(placeholder);
    if (!path)
        co_return;
    auto read = RedditAPICalls::GetBytesAsync(*path);
    std::optional<QByteArray> reply = co_await std::move(read);
    if (!self)
        co_return;
    if (!reply) {
        auto shown = prompts::ShowDialog(QStringLiteral("Error loading post."));
        co_await std::move(shown);
        co_return;
    }
    const std::optional<QString> account = vmsession::SignedIn() ? vmsession::AccountName() : std::nullopt;
    auto parse = service::ReadOnPool(std::move(*reply), [account](const QByteArray &bytes) { return ReadSinglePage(bytes, account); });
    SinglePage page = co_await std::move(parse);
    if (!self || SelectedProfilePost() != placeholder || !page.post)
        co_return;
    const auto built = CreatePostCollection(*page.post, AppSettings() && AppSettings()->FilterNSFW());
    if (!built || built->IsEmpty())
        co_return;
    const std::shared_ptr<SubRedditPost> post = built->At(0);
    post->setLoadContent(false);
    if (!post->commentList())
        post->setCommentList(std::make_shared<CommentCollection>());
    SetSelectedProfilePost(post);
    post->setLoadContent(true);
    if (page.comments)
        GetComments::Deliver(*page.comments, *post->commentList(), loadFullComments ? QString() : commentId);
    post->setLoadingComments(false);
}

namespace {
bool IsServiceWebHost(const QUrl &uri)
{
    if (!ServiceHosts::IsWebAddress(uri))
        return false;
    const QString host = uri.host().toLower(), domain = ServiceHosts::WebDomain().toLower();
    return host == domain || host.endsWith(QLatin1Char('.') + domain) || host == QUrl(ServiceHosts::PublicWebHost()).host().toLower();
}

// The video host itself, or on this machine its stand-in, which names it as the first segment.
bool IsVideoHostLink(const QUrl &uri)
{
    if (!ServiceHosts::IsWebAddress(uri))
        return false;
    const QString video = ServiceHosts::ServiceVideoHostName().toLower();
    if (uri.host().toLower() == video)
        return true;
    const QHostAddress address(uri.host());
    return address.isLoopback() && uri.path().section(QLatin1Char('/'), 1, 1).toLower() == video;
}
} // namespace

QCoro::Task<std::optional<QString>> MainPageViewModel::FollowVideoLink(QString url)
{
    const QUrl uri(url, QUrl::StrictMode);
    if (!uri.isValid() || !IsVideoHostLink(uri))
        co_return std::nullopt;
    // No token and no service headers: plain GETs, each redirect checked before it is followed.
    QUrl at = uri;
    for (int hop = 0;; ++hop) {
        QNetworkRequest request = service::NewRequest(at);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        QNetworkReply *reply = service::Network().get(request);
        co_await qCoro(reply).waitForFinished(std::chrono::seconds(30));
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QUrl next = at.resolved(QUrl(QString::fromUtf8(reply->rawHeader("Location"))));
        const bool failed = reply->error() != QNetworkReply::NoError && (status < 300 || status >= 400);
        reply->deleteLater();
        if (failed)
            co_return std::nullopt;
        if (status < 300 || status >= 400)
            break;
        if (hop >= 5 || !next.isValid() || !IsServiceWebHost(next))
            co_return std::nullopt;
        at = next;
    }
    if (!IsServiceWebHost(at))
        co_return std::nullopt;
    const QUrl last = at;
    co_return last.toString(QUrl::FullyEncoded);
}

std::optional<QString> MainPageViewModel::LinkedPostPath(const QString &url)
{
    // A crosspost's link can be a path of the service itself: read on the web host.
    const bool servicePath = url.startsWith(QLatin1Char('/')) && !url.startsWith(QLatin1String("//"));
    const QUrl uri = servicePath ? QUrl(ServiceHosts::PublicWebHost()).resolved(QUrl(url, QUrl::StrictMode))
                                 : QUrl(url, QUrl::StrictMode);
    if (!uri.isValid() || uri.isRelative() || !ServiceHosts::IsWebAddress(uri))
        return std::nullopt;
    // Only the service's own hosts: the web domain, a host below it, or the service base.
    const QString host = uri.host().toLower(), domain = ServiceHosts::WebDomain().toLower();
    const QUrl base(ServiceHosts::PublicWebHost());
    if (host != domain && !host.endsWith(QLatin1Char('.') + domain) && host != base.host().toLower())
        return std::nullopt;
    QString path = uri.path(QUrl::FullyDecoded);
    static const QRegularExpression comments(QStringLiteral("^/r/[A-Za-z0-9_]{2,21}/comments/[a-z0-9]{1,16}(/|$)"));
    if (!comments.match(path).hasMatch())
        return std::nullopt;
    const std::optional<QString> plain = GetComments::PagePath(path);
    if (!plain)
        return std::nullopt;
    return *plain + QStringLiteral(".json") + (uri.hasQuery() ? QLatin1Char('?') + uri.query(QUrl::FullyEncoded) : QString());
}

QCoro::Task<std::optional<MainPageViewModel::LinkedPost>> MainPageViewModel::ReadLinkedPost(QString url)
{
    QPointer<MainPageViewModel> self(this);
    if (IsVideoHostLink(QUrl(url))) {
        auto followed = FollowVideoLink(url);
        const std::optional<QString> target = co_await std::move(followed);
        if (!self || !target)
            co_return std::nullopt;
        url = *target;
    }
    const std::optional<QString> path = LinkedPostPath(url);
    if (!path)
        co_return std::nullopt;
    auto read = RedditAPICalls::GetBytesAsync(*path);
    std::optional<QByteArray> reply = co_await std::move(read);
    if (!self || !reply)
        co_return std::nullopt;
    const std::optional<QString> account = vmsession::SignedIn() ? vmsession::AccountName() : std::nullopt;
    auto parse = service::ReadOnPool(std::move(*reply), [account](const QByteArray &bytes) { return ReadSinglePage(bytes, account); });
    SinglePage page = co_await std::move(parse);
    if (!self || !page.array)
        co_return std::nullopt;
    // An unreadable post part leaves the placeholder in the post's place; an empty listing, nothing.
    LinkedPost linked{std::make_shared<SubRedditPost>(), page.comments.has_value()};
    linked.post->setTitle(QStringLiteral("Loading..."));
    if (page.post) {
        const auto built = CreatePostCollection(*page.post, AppSettings() && AppSettings()->FilterNSFW());
        if (!built || built->IsEmpty())
            co_return std::nullopt;
        linked.post = built->At(0);
    }
    linked.post->setCommentList(std::make_shared<CommentCollection>());
    if (page.comments)
        GetComments::Deliver(*page.comments, *linked.post->commentList());
    linked.post->setLoadingComments(false);
    co_return linked;
}

QCoro::Task<> MainPageViewModel::LoadAndInsertLinkedPost(QString url, bool loadIntoFlipView)
{
    QPointer<MainPageViewModel> self(this);
    const std::shared_ptr<SubRedditPost> selectedAtStart = SelectedPost();
    const std::shared_ptr<SubRedditPostCollection> listAtStart = PostList();
    const auto indexOf = [](const std::shared_ptr<SubRedditPostCollection> &list, const std::shared_ptr<SubRedditPost> &post) {
        for (qsizetype i = 0; list && post && i < list->Count(); ++i)
            if (list->At(i) == post)
                return i;
        return qsizetype(-1);
    };
    const bool wasListed = indexOf(listAtStart, selectedAtStart) >= 0;
    auto reading = ReadLinkedPost(std::move(url));
    const std::optional<LinkedPost> linked = co_await std::move(reading);
    if (!self || !linked)
        co_return;
    const std::shared_ptr<SubRedditPost> post = linked->post;
    const bool commentsCame = linked->commentsCame;
    if (!loadIntoFlipView) {
        // Off, current, on: a viewer already on screen loads the new post's panel afresh.
        post->setLoadContent(false);
        SetSelectedProfilePost(post);
        post->setLoadContent(true);
        co_return;
    }
    // Beside the post selected at the start, found again now; a list replaced meanwhile, or a
    // selected post gone from it, takes no insert.
    const std::shared_ptr<SubRedditPostCollection> list = PostList();
    if (!list || list != listAtStart)
        co_return;
    const qsizetype index = indexOf(list, selectedAtStart);
    if (wasListed && index < 0)
        co_return;
    // A post already listed (opened before, or on this page anyway) is selected where it stands,
    // with the comments just read: a second row of it would double it in the list.
    for (const auto &listed : *list) {
        if (!listed || listed->article().isEmpty() || listed->article() != post->article())
            continue;
        if (listed != SelectedPost() && commentsCame) {
            listed->setCommentList(post->commentList());
            listed->setLoadingComments(false);
            listed->setProperty(CommentsCameWithPost, true);
        }
        SetSelectedPost(listed);
        co_return;
    }
    const qsizetype at = index >= 1 ? index : 0;
    list->Insert(at, post);
    post->setProperty(CommentsCameWithPost, commentsCame);
    SetSelectedPost(list->At(at));
}

QCoro::Task<> MainPageViewModel::ShowSubmittedPost(QString address)
{
    QPointer<MainPageViewModel> self(this);
    auto reading = ReadLinkedPost(std::move(address));
    const std::optional<LinkedPost> linked = co_await std::move(reading);
    if (!self || !linked || linked->post->article().isEmpty())
        co_return;
    const std::shared_ptr<SubRedditPost> post = linked->post;
    post->setProperty(CommentsCameWithPost, linked->commentsCame);
    // First in the list of its subreddit, when that is the list shown; picked there.
    const auto list = PostList();
    if (list && CurrentSubReddit().compare(QStringLiteral("/r/") + post->subReddit(), Qt::CaseInsensitive) == 0) {
        bool listed = false;
        for (const auto &row : *list)
            listed = listed || (row && row->article() == post->article());
        if (!listed) {
            list->Insert(0, post);
            SetSelectedPost(post);
        }
    }
    // First among the account's own posts, when its profile is open.
    const auto profile = Profile();
    const auto own = UserSubmittedPosts();
    if (own && profile && profile->data() && vmsession::AccountName() && profile->data()->name == *vmsession::AccountName()) {
        bool listed = false;
        for (const auto &row : *own)
            listed = listed || (row && row->article() == post->article());
        if (!listed)
            own->Insert(0, post);
    }
}
