#pragma once
// One conversation as bubbles, with a reply box that answers the other party's last message or,
// when they never wrote, starts a new thread; a picture can be uploaded into the reply.
#include "CustomControls/AutoAnimatedPage.h"
#include "core/models/MessageRecords.h"
#include "core/viewmodel/MainPageViewModel.h"

#include <QCoroTask>
#include <QPointer>
#include <QQmlComponent>
#include <QtQml/qqmlregistration.h>

class ConversationThreadedViewBase : public customcontrols::AutoAnimatedPage
{
    Q_OBJECT
    QML_NAMED_ELEMENT(ConversationThreadedViewBase)
    Q_PROPERTY(MainPageViewModel *MainPageViewModel READ ViewModel CONSTANT)
    Q_PROPERTY(QQuickItem *lstConvo MEMBER m_lstConvo)
    Q_PROPERTY(QQuickItem *txtResp MEMBER m_txtResp)
    Q_PROPERTY(QQuickItem *tbHeader MEMBER m_tbHeader)
    // Send is off while a reply is on its way, so a double tap sends it once.
    Q_PROPERTY(bool sending READ Sending NOTIFY sendingChanged)
    // The ring is on and attach off while a picture uploads.
    Q_PROPERTY(bool uploading READ Uploading NOTIFY uploadingChanged)
public:
    explicit ConversationThreadedViewBase(QQuickItem *parent = nullptr);
    ::MainPageViewModel *ViewModel() const { return m_vm; }
    bool Sending() const { return m_sending; }
    bool Uploading() const { return m_uploading; }

    Q_INVOKABLE void Page_Loaded();
    Q_INVOKABLE void btnSend_Tapped();
    Q_INVOKABLE void btnAttach_Tapped();

    QCoro::Task<> Send();
    QCoro::Task<> Attach();

    // The last message the other party wrote; none when they never did.
    static std::optional<Messages::SingleMessage> OtherPartysLast(const Messages::MessageThread &thread);
    // Now as whole seconds since 1970 UTC.
    static double NowInWholeSeconds();

signals:
    void sendingChanged();
    void uploadingChanged();

private:
    void ShowNewest();
    void SetSending(bool value);
    void SetUploading(bool value);

    QPointer<::MainPageViewModel> m_vm;
    QPointer<QQuickItem> m_lstConvo, m_txtResp, m_tbHeader;
    bool m_sending = false;
    bool m_uploading = false;
};

// Picks the bubble of a message: the user's own or the other party's.
class ConversationDataTemplateSelector : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQmlComponent *currentUserTemplate MEMBER CurrentUserTemplate)
    Q_PROPERTY(QQmlComponent *responderUserTemplate MEMBER ResponderUserTemplate)
public:
    using QObject::QObject;
    Q_INVOKABLE QQmlComponent *SelectTemplateCore(const QVariant &item) const;

    QQmlComponent *CurrentUserTemplate = nullptr;
    QQmlComponent *ResponderUserTemplate = nullptr;
};

// What both bubbles share: at most four fifths of the root's width, links to the link hub.
class MessageBubbleBase : public QQuickItem
{
    Q_OBJECT
    QML_NAMED_ELEMENT(MessageBubbleBase)
    Q_PROPERTY(Messages::SingleMessage message MEMBER m_message NOTIFY messageChanged)
    Q_PROPERTY(QQuickItem *rootPanel MEMBER m_rootPanel NOTIFY rootPanelChanged)
    Q_PROPERTY(qreal contentMaxWidth READ ContentMaxWidth NOTIFY contentMaxWidthChanged)
    Q_PROPERTY(QQuickItem *tbContent MEMBER m_tbContent)
public:
    explicit MessageBubbleBase(QQuickItem *parent = nullptr);
    qreal ContentMaxWidth() const { return m_contentMaxWidth; }

    Q_INVOKABLE void UserControl_SizeChanged();
    Q_INVOKABLE void tbContent_OnMarkdownLinkTapped(const QString &link);

signals:
    void messageChanged();
    void rootPanelChanged();
    void contentMaxWidthChanged();

protected:
    void componentComplete() override;

private:
    QPointer<QQuickItem> m_tbContent;
    Messages::SingleMessage m_message;
    QPointer<QQuickItem> m_rootPanel;
    QMetaObject::Connection m_rootWidth;
    qreal m_contentMaxWidth = 0;
};
