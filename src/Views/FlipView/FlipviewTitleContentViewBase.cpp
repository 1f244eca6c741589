/*
 * Turns taps, wheel turns and hover on one post view into changes of its post and signals on the
 * hub that CardEvents() returns. A vote goes through voteboxes::Apply before its signal is raised,
 * while saving and full screen raise a signal without changing the post here.
 */
#include "Views/FlipView/FlipviewTitleContentViewBase.h"

#include "Views/ViewSupport.h"
#include "core/models/VoteBoxes.h"
#include "platform/Delay.h"

void FlipviewTitleContentViewBase::SetPost(::SubRedditPost *post)
{
    if (m_post == post)
        return;
    m_post = post;
    emit SubRedditPostChanged();
}

QVariantList FlipviewTitleContentViewBase::Awards() const
{
    return m_post ? views::AwardItems(m_post->all_awardings()) : QVariantList();
}

void FlipviewTitleContentViewBase::btnShowPost_Click()
{
    if (m_post)
        m_post->setViewingComments(!m_post->ViewingComments());
}

void FlipviewTitleContentViewBase::openButtonGrid_PointerWheelChanged(qreal delta)
{
    if (!m_post)
        return;
    // The toggle runs just when the direction disagrees with the present state: a delta of -120
    // opens closed comments, and a second -120 finds them open and does nothing.
    if ((delta < 0 && !m_post->ViewingComments()) || (delta > 0 && m_post->ViewingComments()))
        btnShowPost_Click();
}

QCoro::Task<> FlipviewTitleContentViewBase::ShowMouseOver()
{
    // This local pointer is all the code uses after the wait, so the item that was shown is the
    // one hidden, even if mouseOver names another by then.
    QPointer<QQuickItem> highlight = m_mouseOver;
    if (!highlight)
        co_return;
    highlight->setVisible(true);
    co_await platform::Delay(std::chrono::milliseconds(250));
    if (highlight)
        highlight->setVisible(false);
}

void FlipviewTitleContentViewBase::WriteBox(int box, bool checked)
{
    views::WritePostBox(m_post, box, checked);
}

void FlipviewTitleContentViewBase::cbUpvote_Tapped()
{
    if (!m_post)
        return;
    voteboxes::Apply(*m_post, voteboxes::Box::Up);
    emit CardEvents().UpvoteDownvote(m_post);
}

void FlipviewTitleContentViewBase::cbDownvote_Tapped()
{
    if (!m_post)
        return;
    voteboxes::Apply(*m_post, voteboxes::Box::Down);
    emit CardEvents().UpvoteDownvote(m_post);
}

void FlipviewTitleContentViewBase::cbSaved_Tapped()
{
    if (m_post)
        emit CardEvents().SaveTapped(m_post);
}

void FlipviewTitleContentViewBase::btnFullScreen_Click()
{
    if (!m_post)
        return;
    if (const auto link = FullScreenCommandOf(*m_post))
        emit CardEvents().OpenPostFullscreen(*link);
}
