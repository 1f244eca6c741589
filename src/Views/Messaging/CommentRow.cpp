/*
 * Turns taps on a comment row into vote changes, events and post loads. The shared handlers emit
 * through RowEvents(), which a derived view answers with its own signal object, so the base needs
 * no knowledge of who listens. The comment is held weakly, and handlers that use it do nothing
 * once it is gone. The coroutines take weak pointers of their own, because the row or its comment
 * may change or vanish while they wait.
 */
#include "Views/Messaging/CommentRow.h"

#include "Views/ViewSupport.h"
#include "core/models/VoteBoxes.h"
#include "core/service/FormBody.h"
#include "core/service/RedditAPICalls.h"
#include "core/viewmodel/MainPageViewModel.h"

CommentRowBase::CommentRowBase(QQuickItem *parent) : QQuickItem(parent) {}

void CommentRowBase::componentComplete()
{
    QQuickItem::componentComplete();
    // Done here and not in the constructor, because the markup assigns tbBody only after
    // construction.
    views::OnLinkTapped(m_tbBody, this, [this](const QString &link) { tbBody_OnMarkdownLinkTapped(link); });
}

void CommentRowBase::SetComment(modelComments::Data2 *comment)
{
    if (m_comment == comment)
        return;
    m_comment = comment;
    emit CommentChanged();
}

void CommentRowBase::WriteBox(int box, bool checked)
{
    if (!m_comment)
        return;
    // Box 0 is the upvote; any other number is taken as the downvote.
    if (box == 0)
        m_comment->setUpvoted(checked);
    else
        m_comment->setDownvoted(checked);
}

void CommentRowBase::Vote(bool up)
{
    QPointer<modelComments::Data2> comment = m_comment;
    if (!comment)
        return;
    // Applied before the event goes out, so listeners find the record with the vote already
    // handled.
    voteboxes::Apply(*comment, up ? voteboxes::Box::Up : voteboxes::Box::Down);
    emit RowEvents().UpvoteDownvoteComment(comment);
}

void CommentRowBase::cboUpvote_Tapped()
{
    Vote(true);
}

void CommentRowBase::cboDownvote_Tapped()
{
    Vote(false);
}

void CommentRowBase::btnReplyComment_Click()
{
    if (m_comment)
        emit RowEvents().LinkTapped(
            ViewCommand::Command(ViewCommand::Kind::CommentPost, QStringLiteral("t1_") + m_comment->id(), m_comment->body()));
}

void CommentRowBase::tbBody_OnMarkdownLinkTapped(const QString &link)
{
    emit RowEvents().LinkTapped(ViewCommand::Link(link));
}

QString CommentRowBase::PostIdOf(const modelComments::Data2 &comment)
{
    // Works on a copy, since remove() edits in place: "t3_abc" gives "abc".
    return QString(comment.link_id()).remove(QStringLiteral("t3_"));
}

void CommentRowBase::btnContext_Click()
{
    OpenPost(false);
}

void CommentRowBase::btnFullComments_Click()
{
    OpenPost(true);
}

QCoro::Task<> CommentRowBase::OpenPost(bool loadFullComments)
{
    QPointer<CommentRowBase> self(this);
    QPointer<MainPageViewModel> vm = views::MainViewModel();
    QPointer<modelComments::Data2> comment = m_comment;
    if (!vm || !comment)
        co_return;
    // Null and empty differ here: a null context is passed as no value, an empty one as an empty
    // string.
    const QString context = comment->context();
    // Named: g++ 12 destroys a class-type ?: result inside a co_await twice.
    const std::optional<QString> contextUrl = context.isNull() ? std::nullopt : std::optional<QString>(context);
    co_await vm->LoadSinglePost(loadFullComments, comment->subreddit(), PostIdOf(*comment), comment->id(), contextUrl);
    // The row may have been destroyed during the load, and PostOpened is a virtual call on it.
    if (self)
        self->PostOpened();
}

void InboxCommentViewBase::btnEditComment_Click()
{
    if (Comment())
        emit Events().EditComment(ViewCommand::Command(ViewCommand::Kind::EditComment, Comment()->name()));
}

void InboxCommentViewBase::btnMarkAs_Click()
{
    MarkAs();
}

QCoro::Task<> InboxCommentViewBase::MarkAs()
{
    QPointer<modelComments::Data2> comment = Comment();
    if (!comment)
        co_return;
    // An id that is not one is never sent, and the mark stays as the service has it.
    const QString fullname = FormBody::Fullname(QLatin1StringView("t1_"), comment->id());
    if (fullname.isNull())
        co_return;
    // Remembered before the flip, because it also chooses the request: a new comment is set to not
    // new and posted to read_message, any other the opposite way.
    const bool wasNew = comment->New() == true;
    comment->setNew(!wasNew);
    const QString body = FormBody::Fields({{QStringLiteral("id"), fullname}});
    // The click handler drops the task, so nobody there would receive an exception from the
    // request.
    try {
        const QString path = wasNew ? QStringLiteral("/api/read_message") : QStringLiteral("/api/unread_message");
        co_await RedditAPICalls::PostAsync(path, body);
    } catch (...) {
        // The mark stays as set; the service may not have it.
    }
}
