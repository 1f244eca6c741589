#pragma once
// What the inbox's and the profile's comment rows share: votes, the reply and link events, the
// post the comment belongs to (whole or in context). The markups differ; the handlers are these.
#include "core/models/CommentRecords.h"
#include "core/viewmodel/ViewEvents.h"

#include <QCoroTask>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class CommentRowBase : public QQuickItem
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(modelComments::Data2 *Comment READ Comment WRITE SetComment NOTIFY CommentChanged)
    // The same, under a name markup can assign.
    Q_PROPERTY(modelComments::Data2 *comment READ Comment WRITE SetComment NOTIFY CommentChanged)
    Q_PROPERTY(QQuickItem *tbBody MEMBER m_tbBody)
public:
    explicit CommentRowBase(QQuickItem *parent = nullptr);

    modelComments::Data2 *Comment() const { return m_comment; }
    void SetComment(modelComments::Data2 *comment);

    // The box's new state, written as the two-way binding writes it.
    Q_INVOKABLE void WriteBox(int box, bool checked);
    Q_INVOKABLE void cboUpvote_Tapped();
    Q_INVOKABLE void cboDownvote_Tapped();
    Q_INVOKABLE void btnReplyComment_Click();
    Q_INVOKABLE void btnContext_Click();
    Q_INVOKABLE void btnFullComments_Click();
    Q_INVOKABLE void tbBody_OnMarkdownLinkTapped(const QString &link);

    // The comment's post id: its link_id without "t3_".
    static QString PostIdOf(const modelComments::Data2 &comment);
    // Done when the post has loaded and the row has said so.
    QCoro::Task<> OpenPost(bool loadFullComments);

signals:
    void CommentChanged();

protected:
    void componentComplete() override;
    virtual CommentRowSignals &RowEvents() const = 0;
    // After the row's post has loaded.
    virtual void PostOpened() {}

private:
    void Vote(bool up);

    QPointer<modelComments::Data2> m_comment;
    QPointer<QQuickItem> m_tbBody;
};

// A reply in the inbox: marks it read or unread, and edits the user's own.
class InboxCommentViewBase : public CommentRowBase
{
    Q_OBJECT
    QML_NAMED_ELEMENT(InboxCommentViewBase)
public:
    using CommentRowBase::CommentRowBase;
    static InboxCommentViewEvents &Events() { return InboxCommentViewEvents::Instance(); }

    Q_INVOKABLE void btnEditComment_Click();
    Q_INVOKABLE void btnMarkAs_Click();
    // Done when the service has answered the mark.
    QCoro::Task<> MarkAs();

protected:
    CommentRowSignals &RowEvents() const override { return Events(); }
};
