/*
 * Declares a page whose markup hands in its pivot and lists as properties and whose handlers start
 * coroutines on the main view model. End handlers lead to LoadMore and the refresh button to
 * Refresh, both of which choose a loader by page number. The Page values must therefore match the
 * order of the pivot's items in markup.
 */
#pragma once
// The inbox: comment replies, post replies and conversations, each paging on at its end.
#include "CustomControls/AutoAnimatedPage.h"
#include "core/viewmodel/MainPageViewModel.h"
#include "core/viewmodel/ViewEvents.h"

#include <QCoroTask>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class MessagingViewBase : public customcontrols::AutoAnimatedPage
{
    Q_OBJECT
    QML_NAMED_ELEMENT(MessagingViewBase)
    Q_PROPERTY(MainPageViewModel *MainPageViewModel READ ViewModel CONSTANT)
    Q_PROPERTY(QQuickItem *pivot MEMBER m_pivot)
    Q_PROPERTY(QQuickItem *lstMessages MEMBER m_lstMessages)
    Q_PROPERTY(QQuickItem *lstPosts MEMBER m_lstPosts)
    Q_PROPERTY(QQuickItem *lstComments MEMBER m_lstComments)
public:
    // The pages of the pivot, in its order.
    enum class Page { CommentReplies = 0, PostReplies = 1, Messages = 2 };

    explicit MessagingViewBase(QQuickItem *parent = nullptr);
    // One shared instance, so listeners can connect without holding a page.
    static MessagingViewEvents &Events() { return MessagingViewEvents::Instance(); }
    ::MainPageViewModel *ViewModel() const { return m_vm; }

    Q_INVOKABLE void lstMessages_EndDetectedEvent();
    Q_INVOKABLE void lstPosts_EndDetectedEvent();
    Q_INVOKABLE void lstComments_EndDetectedEvent();
    Q_INVOKABLE void btnRefresh_Tapped();

    // Done when the page's loader has run.
    QCoro::Task<> LoadMore(Page page);
    // Takes a plain index instead of a Page, since the pivot may be missing or report no page.
    QCoro::Task<> Refresh(int selectedIndex);

    void OnNavigatedTo(const QVariant &parameter) override;
    void OnNavigatingFrom(const QString &targetPageType) override;

protected:
    void componentComplete() override;

private:
    // Guarded pointers: they turn null when the object is destroyed, which the methods test before
    // use.
    QPointer<::MainPageViewModel> m_vm;
    QPointer<QQuickItem> m_pivot, m_lstMessages, m_lstPosts, m_lstComments;
};
