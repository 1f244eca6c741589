/*
 * Turns taps, swipes and width changes on a post card into votes, hide and save events, and a
 * visual state. Box taps and a released swipe both end in Vote, which changes the post first and
 * then calls RaiseUpvoteDownvote, so the concrete card class decides whose event fires. Without a
 * post, votes, hides and saves do nothing.
 */
#include "Views/PostView.h"

#include "Views/ViewSupport.h"

PostCard::PostCard(QQuickItem *parent) : QQuickItem(parent), m_swipe(SwipeTracker::Copy::Card, this) {}

void PostCard::componentComplete()
{
    QQuickItem::componentComplete();
    m_swipe.parts = {this, m_mainPanelInside, m_mainPanelInside2, m_upvoteGrid, m_downvoteGrid, m_upvoteGridBG, m_downvoteGridBG};
    for (QQuickItem *grid : {m_upvoteGrid.data(), m_downvoteGrid.data()})
        if (grid)
            grid->setVisible(false);
}

void PostCard::SetPost(::SubRedditPost *post)
{
    if (m_post == post)
        return;
    m_post = post;
    emit SubRedditPostChanged();
}

QVariantList PostCard::Awards() const
{
    return m_post ? views::AwardItems(m_post->all_awardings()) : QVariantList();
}

void PostCard::WriteBox(int box, bool checked)
{
    views::WritePostBox(m_post, box, checked);
}

// Taps pass false because WriteBox has already stored the box's new state; a swipe has written
// nothing, so it passes true to flip the vote.
void PostCard::Vote(voteboxes::Box box, bool toggle)
{
    if (!m_post)
        return;
    // The local pointer keeps the event on the post that was voted on, even if the change leads to
    // another SetPost.
    QPointer<::SubRedditPost> post = m_post;
    if (toggle)
        voteboxes::Toggle(*post, box);
    else
        voteboxes::Apply(*post, box);
    RaiseUpvoteDownvote(post);
}

void PostCard::cbUpvote_Tapped()
{
    Vote(voteboxes::Box::Up, false);
}

void PostCard::cbDownvote_Tapped()
{
    Vote(voteboxes::Box::Down, false);
}

void PostCard::HidePostButton_Click()
{
    if (m_post)
        RaiseHidePost(m_post);
}

void PostCard::mainPanel_RightTapped(qreal x, qreal y)
{
    emit flyoutRequested(x, y);
}

void PostCard::mainPanelInside_ManipulationStarted()
{
    m_swipe.Started();
}

void PostCard::mainPanelInside_ManipulationDelta(qreal x)
{
    m_swipe.Moved(x);
}

void PostCard::mainPanelInside_ManipulationCompleted(qreal x)
{
    const SwipeTracker::Release release = m_swipe.Completed(x);
    if (release.vote)
        Vote(release.upvote ? voteboxes::Box::Up : voteboxes::Box::Down, true);
    m_swipe.SlideBack();
}

void PostView::cbSaved_Tapped()
{
    if (auto *post = Post())
        emit Events().SaveTapped(post);
}

void PostView::mainPanel_SizeChanged(qreal width)
{
    // A width of 399 gives Narrow, 400 gives Normal.
    if (m_stateGroup)
        m_stateGroup->setState(width < 400 ? QStringLiteral("Narrow") : QStringLiteral("Normal"));
}
