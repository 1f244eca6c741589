// The comments of the selected post and of the profile's post: loading with the sort, the
// new-comment marks and the viewing time; collapse and expand; comment votes; the comment area.
#include "core/viewmodel/MainPageViewModel.h"

#include "core/service/GetComments.h"
#include "core/service/RedditAPICalls.h"
#include "core/service/ReadOnPool.h"
#include "core/session/ServiceLog.h"
#include "core/session/Prompts.h"
#include "core/viewmodel/Session.h"

#include <QDateTime>
#include <QPointer>
#include <QUrl>

namespace {
// The newest load of a post's comments wins: each load takes the next number, and an older one
// that resumes drops its rows and leaves `loadingComments` alone.
const char *const kLoadNumber = "brindlecapCommentLoad";

quint64 StartLoad(SubRedditPost &post)
{
    const quint64 number = post.property(kLoadNumber).toULongLong() + 1;
    post.setProperty(kLoadNumber, number);
    return number;
}

bool IsNewest(const SubRedditPost &post, quint64 number)
{
    return post.property(kLoadNumber).toULongLong() == number;
}

QString ChooseSort(SubRedditPost &post, const std::optional<QString> &sort, const std::shared_ptr<AppSettings> &settings)
{
    if (sort && !sort->isEmpty()) {
        post.setCommentSort(*sort);
        return *sort;
    }
    if (!post.commentSort().isNull())
        return post.commentSort();
    const QString chosen = settings ? settings->SelectedCommentSort().toLower() : QStringLiteral("best");
    post.setCommentSort(chosen);
    return chosen;
}

// The steps both loads share: the sort and the read. `current` is false when a newer load of the
// post started meanwhile or its list was replaced. The rows shown stay until a page is read.
struct CommentRead {
    std::shared_ptr<CommentCollection> list;
    std::optional<GetComments::Flat> flat;
    bool current = false;
};

QCoro::Task<CommentRead> ReadPostComments(std::shared_ptr<SubRedditPost> post, std::optional<QString> sort,
                                          std::shared_ptr<AppSettings> settings)
{
    CommentRead read;
    const QString chosen = ChooseSort(*post, sort, settings);
    const quint64 number = StartLoad(*post);
    post->setLoadingComments(true);
    if (!post->commentList())
        post->setCommentList(std::make_shared<CommentCollection>());
    read.list = post->commentList();
    auto loading = GetComments::Load(post, chosen);
    read.flat = co_await std::move(loading);
    read.current = IsNewest(*post, number) && post->commentList() == read.list;
    if (!read.current)
        co_return read;
    if (read.flat) {
        read.list->Clear();
        post->setCollapsedComments({});
    } else if (!read.list->IsEmpty()) {
        // Said without holding the load: the ring stops while the message shows.
        qCInfo(lcService) << "comments not reloaded; the rows shown stay";
        prompts::ShowDialog(QStringLiteral("The comments could not be reloaded."));
    }
    co_return read;
}
} // namespace

QString MainPageViewModel::UtcSecondsNow()
{
    return QString::number(QDateTime::currentSecsSinceEpoch());
}

void MainPageViewModel::MarkSelectedPostViewed()
{
    const std::shared_ptr<SubRedditPost> post = SelectedPost();
    if (!post)
        return;
    post->setIsRead(true);
    if (!m_ViewedPostList)
        m_ViewedPostList = std::make_shared<StoredListXml::ViewedPostList>();
    auto &history = *m_ViewedPostList;
    for (auto &entry : history)
        if (entry && entry->Article == post->article()) {
            // A revisit keeps the first visit's stamp and place.
            entry->CommentCount = post->num_comments();
            return;
        }
    // Dropping only for a new entry keeps a revisit from shrinking a full history.
    while (history.size() >= ViewedHistoryLimit)
        history.removeFirst();
    history.append(ViewedPostModel{post->article(), post->num_comments(), UtcSecondsNow()});
}

bool MainPageViewModel::TakeBackLeftComments(const std::shared_ptr<SubRedditPost> &post, const std::optional<QString> &sort)
{
    const auto kept = std::find_if(m_LeftComments.begin(), m_LeftComments.end(),
                                   [&post](const LeftComments &left) { return left.post.lock() == post; });
    if (kept == m_LeftComments.end())
        return false;
    LeftComments rows = std::move(*kept);
    m_LeftComments.erase(kept);
    // A sort the user picks reads them anew; so does a list that was refilled meanwhile.
    if ((sort && !sort->isEmpty()) || !post->commentList() || !post->commentList()->IsEmpty())
        return false;
    StartLoad(*post); // a read still on its way for this post drops its rows
    post->commentList()->AddRange(std::move(rows.rows));
    post->setCollapsedComments(rows.collapsed);
    post->setLoadingComments(false);
    return true;
}

QCoro::Task<> MainPageViewModel::GetComments(std::optional<QString> sort)
{
    QPointer<MainPageViewModel> self(this);
    const std::shared_ptr<SubRedditPost> post = SelectedPost();
    if (!post)
        co_return;
    if (post->property(CommentsCameWithPost).toBool()) {
        // Read with the post a moment ago (one fetch per link opened); a chosen sort reads again.
        post->setProperty(CommentsCameWithPost, false);
        if (!sort || sort->isEmpty())
            co_return;
    }
    if (TakeBackLeftComments(post, sort))
        co_return;
    auto reading = ReadPostComments(post, std::move(sort), AppSettings());
    CommentRead read = co_await std::move(reading);
    if (!read.current)
        co_return;
    const std::optional<GetComments::Flat> &flat = read.flat;
    CommentCollection &list = *read.list;
    if (flat && self) {
        // The history entry of the post, if it was viewed before: rows newer than its stamp are new.
        std::optional<ViewedPostModel> *viewed = nullptr;
        if (const auto history = ViewedPostList())
            for (auto &entry : *history)
                if (entry && entry->Article == post->article()) {
                    viewed = &entry;
                    break;
                }
        bool stampRead = false;
        const double stamp = viewed ? (*viewed)->ViewedTimestamp.toDouble(&stampRead) : 0;
        GetComments::Rows rows = GetComments::Apply(*flat);
        for (const auto &row : rows) {
            row->setShowChildren(true);
            if (viewed)
                row->setIsNew(stampRead && stamp < row->created_utc());
        }
        list.AddRange(std::move(rows));
        if (viewed)
            (*viewed)->ViewedTimestamp = UtcSecondsNow();
    }
    post->setLoadingComments(false);
}

QCoro::Task<> MainPageViewModel::LoadSinglePostComments(std::optional<QString> sort)
{
    const std::shared_ptr<SubRedditPost> post = SelectedProfilePost();
    if (!post)
        co_return;
    post->setLoadContent(false);
    post->setLoadContent(true);
    auto reading = ReadPostComments(post, std::move(sort), AppSettings());
    CommentRead read = co_await std::move(reading);
    if (!read.current)
        co_return;
    const std::optional<GetComments::Flat> &flat = read.flat;
    CommentCollection &list = *read.list;
    if (flat)
        GetComments::Deliver(*flat, list);
    post->setLoadingComments(false);
}

std::shared_ptr<SubRedditPost> MainPageViewModel::PostOfCommentRows() const
{
    const QString page = vmsession::CurrentPageType();
    if (page.endsWith(QLatin1String("PostListView")) || page.endsWith(QLatin1String("FlipviewMainView")))
        return SelectedPost();
    return SelectedProfilePost();
}

void MainPageViewModel::CommentsView_CollapseChildrenComments(modelComments::Data2 *comment)
{
    const std::shared_ptr<SubRedditPost> post = PostOfCommentRows();
    if (!comment || !post || !post->commentList())
        return;
    CommentCollection &list = *post->commentList();
    qsizetype index = -1;
    for (qsizetype i = 0; i < list.Count(); ++i)
        if (list.At(i).get() == comment) {
            index = i;
            break;
        }
    comment->setShowChildren(false);
    if (index < 0)
        return;
    qsizetype end = index + 1;
    while (end < list.Count() && list.At(end)->commentDepth() > comment->commentDepth())
        ++end;
    auto collapsed = post->CollapsedComments();
    auto &hidden = collapsed[comment->id()];
    // A repeated collapse keeps the rows it stored and adds the ones shown since.
    if (!hidden)
        hidden = std::make_shared<CommentCollection>();
    hidden->AddRange(list.Items().mid(index + 1, end - index - 1));
    list.RemoveRange(index + 1, end - index - 1);
    // What the row says it hides: its rows, and those that collapsed replies among them hide.
    qint32 count = 0;
    for (const auto &row : hidden->Items())
        count += 1 + row->HiddenReplies();
    comment->setHiddenReplies(count);
    post->setCollapsedComments(collapsed);
}

void MainPageViewModel::CommentsView_ShowChildrenComments(modelComments::Data2 *comment)
{
    const std::shared_ptr<SubRedditPost> post = PostOfCommentRows();
    if (!comment || !post || !post->commentList())
        return;
    comment->setShowChildren(true);
    comment->setHiddenReplies(0);
    auto collapsed = post->CollapsedComments();
    const auto hidden = collapsed.take(comment->id());
    if (!hidden)
        return;
    CommentCollection &list = *post->commentList();
    for (qsizetype i = 0; i < list.Count(); ++i)
        if (list.At(i).get() == comment) {
            list.InsertRange(i + 1, hidden->Items());
            break;
        }
    post->setCollapsedComments(collapsed);
}

void MainPageViewModel::CommentsView_UpvoteDownvoteComment(modelComments::Data2 *comment)
{
    if (comment)
        StartDetached(UpvoteDownvoteComment(QPointer<modelComments::Data2>(comment)));
}

void MainPageViewModel::FlipviewTitleContentView_ShowHideComments()
{
    if (const auto post = SelectedPost())
        post->setViewingComments(!post->ViewingComments());
}
