/*
 * Turns taps and swipes on a comment row into changes of the bound record and signals on the
 * shared CommentsViewEvents object. Votes and collapsing change the record first and signal
 * second, so a handler finds the new state. A swipe runs through Started, Delta and Completed,
 * where the first reads the setting and the other two rely on the value it stored. Copying the
 * permalink and walking back to a profile are coroutines that the click handlers start without
 * waiting.
 */
#include "Views/CommentsView.h"

#include "Views/ViewSupport.h"
#include "core/app/App.h"
#include "core/session/Prompts.h"
#include "core/app/Navigation.h"
#include "core/session/ServiceHosts.h"
#include "core/viewmodel/MainPageViewModel.h"
#include "platform/Delay.h"
#include "platform/DeviceInfo.h"


using namespace std::chrono_literals;

namespace {
const QString kProfilePage = QStringLiteral("ProfileView");
constexpr auto kBackStepWait = 400ms;
} // namespace

CommentsView::CommentsView(QQuickItem *parent) : QQuickItem(parent), m_swipe(SwipeTracker::Copy::Comment, this) {}

void CommentsView::componentComplete()
{
    QQuickItem::componentComplete();
    // The panel items are properties set from the markup, so they are passed on only now, when the
    // component is complete.
    m_swipe.parts = {this, m_mainPanel, nullptr, m_upvoteGrid, m_downvoteGrid, m_upvoteGridBG, m_downvoteGridBG};
    if (m_tbBody)
        connect(m_tbBody, &Markdown::MarkdownTextBlock::OnMarkdownLinkTapped, this, &CommentsView::tbBody_OnMarkdownLinkTapped);
}

void CommentsView::SetComment(modelComments::Data2 *comment)
{
    if (m_comment == comment)
        return;
    m_comment = comment;
    emit CommentChanged();
}

QVariantList CommentsView::Awards() const
{
    return m_comment ? views::AwardItems(m_comment->all_awardings()) : QVariantList();
}

void CommentsView::SetAllowSwiping(bool allow)
{
    if (m_allowSwiping == allow)
        return;
    m_allowSwiping = allow;
    emit allowSwipingChanged();
}

bool CommentsView::ReadSwipeSetting()
{
    MainPageViewModel *vm = views::MainViewModel();
    // Without a view model or its settings, swiping is off.
    SetAllowSwiping(vm && vm->AppSettings() && vm->AppSettings()->AllowSwipeToVoteComments());
    return m_allowSwiping;
}

void CommentsView::OnLoaded()
{
    ReadSwipeSetting();
}

void CommentsView::WriteBox(int box, bool checked)
{
    if (!m_comment)
        return;
    // Box 0 is the upvote and any other number the downvote. Only the record changes; no vote
    // signal goes out from here.
    if (box == 0)
        m_comment->setUpvoted(checked);
    else
        m_comment->setDownvoted(checked);
}

void CommentsView::Vote(voteboxes::Box box, bool toggle)
{
    QPointer<modelComments::Data2> comment = m_comment;
    if (!comment)
        return;
    // Taps come in with toggle false and swipes with toggle true.
    if (toggle)
        voteboxes::Toggle(*comment, box);
    else
        voteboxes::Apply(*comment, box);
    emit Events().UpvoteDownvoteComment(comment);
}

void CommentsView::cboUpvote_Tapped()
{
    Vote(voteboxes::Box::Up, false);
}

void CommentsView::cboDownvote_Tapped()
{
    Vote(voteboxes::Box::Down, false);
}

void CommentsView::btnCollapse_Click(const QString &content)
{
    QPointer<modelComments::Data2> comment = m_comment;
    if (!comment)
        return;
    // Any label other than "collapse" shows the replies.
    if (content == QLatin1String("collapse")) {
        comment->setShowChildren(false);
        emit Events().CollapseChildrenComments(comment);
    } else {
        comment->setShowChildren(true);
        emit Events().ShowChildrenComments(comment);
    }
}

void CommentsView::btnReplyComment_Click()
{
    // The reply command needs the id with its "t1_" prefix put on and also carries the comment's
    // text; edit and delete pass the name alone.
    if (m_comment)
        emit Events().LinkTapped(ViewCommand::Command(ViewCommand::Kind::CommentPost, QStringLiteral("t1_") + m_comment->id(), m_comment->body()));
}

void CommentsView::btnEditComment_Click()
{
    if (m_comment)
        emit Events().EditComment(ViewCommand::Command(ViewCommand::Kind::EditComment, m_comment->name()));
}

void CommentsView::btnDeleteComment_Click()
{
    if (m_comment)
        emit Events().DeleteComment(ViewCommand::Command(ViewCommand::Kind::DeleteComment, m_comment->name()));
}

void CommentsView::tbBody_OnMarkdownLinkTapped(const QString &link)
{
    emit Events().LinkTapped(ViewCommand::Link(link));
}

QString CommentsView::Permalink(const modelComments::Data2 &comment)
{
    // Removing the scheme leaves the two slashes before the host, which the loop takes off.
    QString host = QUrl(ServiceHosts::PublicWebHost()).toString(QUrl::RemoveScheme | QUrl::StripTrailingSlash);
    while (host.startsWith(QLatin1Char('/')))
        host.remove(0, 1);
    // Subreddit pics, link id t3_abc and comment id def end the text in
    // /r/pics/comments/abc/comment/def.
    return host + QStringLiteral("/r/") + comment.subreddit() + QStringLiteral("/comments/") +
           QString(comment.link_id()).remove(QStringLiteral("t3_")) + QStringLiteral("/comment/") + comment.id();
}

QCoro::Task<> CommentsView::CopyPermalink()
{
    if (!m_comment)
        co_return;
    try {
        platform::SetClipboardText(Permalink(*m_comment));
        co_await prompts::ShowDone(QStringLiteral("Permalink has been copied to the clipboard."));
    } catch (...) {
        // A clipboard or dialog failure ends the copy quietly.
    }
}

void CommentsView::btnPermalink_Click()
{
    // A QCoro task starts at once and runs on after its returned object is dropped.
    CopyPermalink();
}

void CommentsView::btnGoToUser_Click()
{
    GoToUser();
}

QCoro::Task<> CommentsView::GoToUser()
{
    QPointer<MainPageViewModel> vm = views::MainViewModel();
    Navigation *navigation = Navigation::Instance();
    if (!vm || !m_comment)
        co_return;
    // Read before the first wait: the page changes below may destroy this row, so nothing after
    // them uses its members.
    const QString author = m_comment->author();
    const QList<platform::Frame::Entry> back = navigation ? navigation->GetBackStack() : QList<platform::Frame::Entry>();
    // Searched from the newest entry down, which finds the nearest profile page.
    qsizetype profileAt = -1;
    for (qsizetype i = back.size() - 1; i >= 0 && profileAt < 0; --i)
        if (back.at(i).pageType == kProfilePage)
            profileAt = i;
    if (profileAt < 0) {
        vm->GoToProfilePage()->Execute(author);
        co_return;
    }
    // One back step per entry above the profile page at most; a refused step ends the walk.
    QPointer<Navigation> nav(navigation);
    // With four entries and the profile page at index 1, at most 4 - 1 = 3 steps are taken,
    // through entries 3 and 2 to 1.
    for (qsizetype steps = back.size() - profileAt; nav && nav->CurrentPageType() != kProfilePage && steps > 0; --steps) {
        const qsizetype before = nav->GetBackStack().size();
        co_await nav->NavigateBack();
        co_await platform::Delay(kBackStepWait);
        // A stack that has not become shorter means the step was refused, and going on would
        // repeat it.
        if (!nav || nav->GetBackStack().size() >= before)
            co_return;
    }
    if (vm && nav && nav->CurrentPageType() == kProfilePage)
        vm->GoToProfilePage()->Execute(author);
}

void CommentsView::mainPanelInside_ManipulationStarted()
{
    // Read again at each start, so a changed setting counts from the next swipe on.
    if (!ReadSwipeSetting())
        return;
    m_swipe.Started();
}

void CommentsView::mainPanelInside_ManipulationDelta(qreal x)
{
    if (m_allowSwiping)
        m_swipe.Moved(x);
}

void CommentsView::mainPanelInside_ManipulationCompleted(qreal x)
{
    if (!m_allowSwiping)
        return;
    const SwipeTracker::Release release = m_swipe.Completed(x);
    // A release that casts no vote still slides the row back.
    if (release.vote)
        Vote(release.upvote ? voteboxes::Box::Up : voteboxes::Box::Down, true);
    m_swipe.SlideBack();
}
