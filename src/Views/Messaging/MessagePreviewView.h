#pragma once
// One conversation in the inbox's thread list: opens the conversation, marks it read or unread.
#include "core/models/MessageRecords.h"

#include <QCoroTask>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class MessagePreviewViewBase : public QQuickItem
{
    Q_OBJECT
    QML_NAMED_ELEMENT(MessagePreviewViewBase)
    Q_PROPERTY(Messages::MessageThread *MessageThread READ MessageThread WRITE SetMessageThread NOTIFY MessageThreadChanged)
    // The same, under a name markup can assign.
    Q_PROPERTY(Messages::MessageThread *thread READ MessageThread WRITE SetMessageThread NOTIFY MessageThreadChanged)
    Q_PROPERTY(QQuickItem *tbBody MEMBER m_tbBody)
public:
    explicit MessagePreviewViewBase(QQuickItem *parent = nullptr);

    Messages::MessageThread *MessageThread() const { return m_thread; }
    void SetMessageThread(Messages::MessageThread *thread);

    Q_INVOKABLE void btnViewConversation_Click();
    Q_INVOKABLE void btnMarkAsUnreadRead_Click();
    Q_INVOKABLE void tbBody_OnMarkdownLinkTapped(const QString &link);

    // Done when the service has answered (or nothing needed sending).
    QCoro::Task<> ViewConversation();
    QCoro::Task<> MarkAsUnreadRead();

    // "id=" and the names of the thread's unread messages joined by ","; those messages are then
    // read. Empty when none is unread.
    static QString TakeUnread(Messages::MessageThread &thread);
    // The last message the user received that is read, marked unread; its name, or empty.
    static QString MarkLastReceivedUnread(Messages::MessageThread &thread);

signals:
    void MessageThreadChanged();

protected:
    void componentComplete() override;

private:
    QPointer<Messages::MessageThread> m_thread;
    QPointer<QQuickItem> m_tbBody;
};
