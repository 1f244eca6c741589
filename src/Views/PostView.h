#pragma once
// The two post cards of the post list. Their markup binds to the card's post; the code here
// handles the vote and save boxes, the hide item, the context menu, the width states (large card)
// and swipe-to-vote, and raises each card class's own static events.
#include "Views/SwipeGesture.h"
#include "core/models/ViewRecords.h"
#include "core/models/VoteBoxes.h"
#include "core/viewmodel/ViewEvents.h"

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class PostCard : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(SubRedditPost *SubRedditPost READ Post WRITE SetPost NOTIFY SubRedditPostChanged)
    Q_PROPERTY(QVariantList awards READ Awards NOTIFY SubRedditPostChanged)
    Q_PROPERTY(QQuickItem *mainPanel MEMBER m_mainPanel)
    Q_PROPERTY(QQuickItem *mainPanelInside MEMBER m_mainPanelInside)
    Q_PROPERTY(QQuickItem *mainPanelInside2 MEMBER m_mainPanelInside2)
    Q_PROPERTY(QQuickItem *upvoteGrid MEMBER m_upvoteGrid)
    Q_PROPERTY(QQuickItem *downvoteGrid MEMBER m_downvoteGrid)
    Q_PROPERTY(QQuickItem *upvoteGridBG MEMBER m_upvoteGridBG)
    Q_PROPERTY(QQuickItem *downvoteGridBG MEMBER m_downvoteGridBG)
public:
    explicit PostCard(QQuickItem *parent = nullptr);

    // The card's data context as a post; null for anything else.
    ::SubRedditPost *Post() const { return m_post; }
    void SetPost(::SubRedditPost *post);
    QVariantList Awards() const;

    // The box's new state has been written back (WriteBox) before these run.
    Q_INVOKABLE void cbUpvote_Tapped();
    Q_INVOKABLE void cbDownvote_Tapped();
    Q_INVOKABLE void HidePostButton_Click();
    // The two-way write-back of a box: 0 up, 1 down, 2 saved.
    Q_INVOKABLE void WriteBox(int box, bool checked);
    // Opens the context menu at (x, y) of mainPanel.
    Q_INVOKABLE void mainPanel_RightTapped(qreal x, qreal y);

    Q_INVOKABLE void mainPanelInside_ManipulationStarted();
    Q_INVOKABLE void mainPanelInside_ManipulationDelta(qreal x);
    Q_INVOKABLE void mainPanelInside_ManipulationCompleted(qreal x);

    SwipeGesture &Swipe() { return m_swipe; }

signals:
    void SubRedditPostChanged();
    // The markup shows flyoutMenu at this point of mainPanel.
    void flyoutRequested(qreal x, qreal y);

protected:
    void componentComplete() override;
    virtual void RaiseUpvoteDownvote(::SubRedditPost *post) = 0;
    virtual void RaiseHidePost(::SubRedditPost *post) = 0;

private:
    void Vote(voteboxes::Box box, bool toggle);

    QPointer<::SubRedditPost> m_post;
    QPointer<QQuickItem> m_mainPanel, m_mainPanelInside, m_mainPanelInside2, m_upvoteGrid, m_downvoteGrid, m_upvoteGridBG,
        m_downvoteGridBG;
    SwipeGesture m_swipe;
};

class PostView : public PostCard
{
    Q_OBJECT
    QML_NAMED_ELEMENT(PostViewBase)
    Q_PROPERTY(QQuickItem *visualStateGroup MEMBER m_stateGroup)
public:
    using PostCard::PostCard;
    static PostViewEvents &Events() { return PostViewEvents::Instance(); }

    Q_INVOKABLE void cbSaved_Tapped();
    // "Narrow" below 400, else "Normal".
    Q_INVOKABLE void mainPanel_SizeChanged(qreal width);

protected:
    void RaiseUpvoteDownvote(::SubRedditPost *post) override { emit Events().UpvoteDownvote(post); }
    void RaiseHidePost(::SubRedditPost *post) override { emit Events().HidePost(post); }

private:
    QPointer<QQuickItem> m_stateGroup;
};

class PostViewSmall : public PostCard
{
    Q_OBJECT
    QML_NAMED_ELEMENT(PostViewSmallBase)
public:
    using PostCard::PostCard;
    static PostViewSmallEvents &Events() { return PostViewSmallEvents::Instance(); }

protected:
    void RaiseUpvoteDownvote(::SubRedditPost *post) override { emit Events().UpvoteDownvote(post); }
    void RaiseHidePost(::SubRedditPost *post) override { emit Events().HidePost(post); }
};
