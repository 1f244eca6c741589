#pragma once
// One row of a comment list. The markup binds to the row's comment; the code here votes, collapses
// and shows replies, builds the reply, edit and delete commands, copies the permalink, opens the
// author's profile and runs swipe-to-vote while the setting allows it.
#include "Views/SwipeGesture.h"
#include "core/models/CommentRecords.h"
#include "core/models/VoteBoxes.h"
#include "core/viewmodel/ViewEvents.h"
#include "markdown/MarkdownTextBlock.h"

#include <QCoroTask>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class CommentsView : public QQuickItem
{
    Q_OBJECT
    QML_NAMED_ELEMENT(CommentsViewBase)
    Q_PROPERTY(modelComments::Data2 *Comment READ Comment WRITE SetComment NOTIFY CommentChanged)
    Q_PROPERTY(QVariantList awards READ Awards NOTIFY CommentChanged)
    Q_PROPERTY(bool allowSwiping READ AllowSwiping NOTIFY allowSwipingChanged)
    Q_PROPERTY(QQuickItem *mainPanel MEMBER m_mainPanel)
    Q_PROPERTY(Markdown::MarkdownTextBlock *tbBody MEMBER m_tbBody)
    Q_PROPERTY(QQuickItem *upvoteGrid MEMBER m_upvoteGrid)
    Q_PROPERTY(QQuickItem *downvoteGrid MEMBER m_downvoteGrid)
    Q_PROPERTY(QQuickItem *upvoteGridBG MEMBER m_upvoteGridBG)
    Q_PROPERTY(QQuickItem *downvoteGridBG MEMBER m_downvoteGridBG)
public:
    explicit CommentsView(QQuickItem *parent = nullptr);
    static CommentsViewEvents &Events() { return CommentsViewEvents::Instance(); }

    modelComments::Data2 *Comment() const { return m_comment; }
    void SetComment(modelComments::Data2 *comment);
    QVariantList Awards() const;
    bool AllowSwiping() const { return m_allowSwiping; }

    // Takes the swipe setting.
    Q_INVOKABLE void OnLoaded();
    Q_INVOKABLE void WriteBox(int box, bool checked);
    Q_INVOKABLE void cboUpvote_Tapped();
    Q_INVOKABLE void cboDownvote_Tapped();
    // `content`: the button's label, "collapse" or "show".
    Q_INVOKABLE void btnCollapse_Click(const QString &content);
    Q_INVOKABLE void btnReplyComment_Click();
    Q_INVOKABLE void btnEditComment_Click();
    Q_INVOKABLE void btnDeleteComment_Click();
    Q_INVOKABLE void tbBody_OnMarkdownLinkTapped(const QString &link);
    Q_INVOKABLE void btnPermalink_Click();
    Q_INVOKABLE void btnGoToUser_Click();

    Q_INVOKABLE void mainPanelInside_ManipulationStarted();
    Q_INVOKABLE void mainPanelInside_ManipulationDelta(qreal x);
    Q_INVOKABLE void mainPanelInside_ManipulationCompleted(qreal x);

    // The copied text: host without scheme, "/r/", subreddit, "/comments/", the post id, "/comment/", id.
    static QString Permalink(const modelComments::Data2 &comment);
    // The profile walk; done when the command has run or the walk stopped.
    QCoro::Task<> GoToUser();
    SwipeGesture &Swipe() { return m_swipe; }

signals:
    void CommentChanged();
    void allowSwipingChanged();

protected:
    void componentComplete() override;

private:
    void SetAllowSwiping(bool allow);
    bool ReadSwipeSetting();
    void Vote(voteboxes::Box box, bool toggle);
    QCoro::Task<> CopyPermalink();

    QPointer<modelComments::Data2> m_comment;
    QPointer<QQuickItem> m_mainPanel, m_upvoteGrid, m_downvoteGrid, m_upvoteGridBG, m_downvoteGridBG;
    QPointer<Markdown::MarkdownTextBlock> m_tbBody;
    SwipeGesture m_swipe;
    bool m_allowSwiping = false;
};
