#pragma once
// The page that lists the current listing's posts as cards: paging at the list's end, the shared
// selection, the header mode from scrolling in the narrow layout, the tap that opens the flip
// page, the two new-post items, and its own cache rule around the settings page.
#include "core/viewmodel/MainPageViewModel.h"
#include "core/viewmodel/ViewEvents.h"
#include "CustomControls/AutoAnimatedPage.h"

#include <QPointer>
#include <QQmlComponent>
#include <QtQml/qqmlregistration.h>

class PostListView : public customcontrols::AutoAnimatedPage
{
    Q_OBJECT
    QML_NAMED_ELEMENT(PostListViewBase)
    // What the markup binds: the posts (set once; the collection itself changes), the paging flag
    // and the card size setting.
    Q_PROPERTY(ObservableCollectionBase *PostList READ PostListModel CONSTANT)
    Q_PROPERTY(bool LoadingMorePosts READ LoadingMorePosts NOTIFY LoadingMorePostsChanged)
    Q_PROPERTY(bool ShowLargePostPreview READ ShowLargePostPreview NOTIFY ShowLargePostPreviewChanged)
    Q_PROPERTY(QQuickItem *lstPosts MEMBER m_lstPosts)
    Q_PROPERTY(int selectedIndex READ SelectedIndex NOTIFY selectedIndexChanged)
public:
    explicit PostListView(QQuickItem *parent = nullptr);
    static PostListViewEvents &Events() { return PostListViewEvents::Instance(); }

    ::MainPageViewModel *ViewModel() const { return m_vm; }
    ObservableCollectionBase *PostListModel() const { return m_postList; }
    bool LoadingMorePosts() const { return m_vm && m_vm->LoadingMorePosts(); }
    bool ShowLargePostPreview() const;
    // The row of SelectedPost in PostList; -1 when it is not listed.
    int SelectedIndex() const;

    Q_INVOKABLE void AutoAnimatedPage_Loaded();
    // The list's vertical offset after every change, intermediate ones included.
    Q_INVOKABLE void Sv_ViewChanged(double verticalOffset);
    Q_INVOKABLE void lstPosts_EndDetectedEvent();
    Q_INVOKABLE void lstPosts_SelectionChanged();
    // The list's selection written back into SelectedPost.
    Q_INVOKABLE void SelectIndex(int index);
    // A tap at (x, y) of a card's cell: a tap a control takes is left to it; any other selects the
    // post and goes on as ListView_Tapped.
    Q_INVOKABLE void ItemTapped(QQuickItem *cell, int index, qreal x, qreal y);
    // `source`: the innermost element hit.
    Q_INVOKABLE void ListView_Tapped(QQuickItem *source);
    Q_INVOKABLE void btnLink_Click();
    Q_INVOKABLE void btnSelfText_Click();
    // The command bar's other buttons, on the view model's commands.
    Q_INVOKABLE void btnSearch_Click();
    Q_INVOKABLE void btnSortPosts_Click(const QString &sort);
    Q_INVOKABLE void btnRefreshPostListBtm_Click();
    Q_INVOKABLE void btnSideBar_Click();
    Q_INVOKABLE void btnHamburgerBottom_Click();

    void OnNavigatedTo(const QVariant &parameter) override;
    void OnNavigatingFrom(const QString &targetPageType) override;

    double PreviousSvOffset = 0;
    double verticalOffsetValue = 0;

protected:
    void componentComplete() override;

signals:
    void selectedIndexChanged();
    void LoadingMorePostsChanged();
    void ShowLargePostPreviewChanged();

private:
    void ScrollSelectionIntoView();
    void SelectedRowLeaving(const QModelIndex &parent, int first, int last);

    QPointer<::MainPageViewModel> m_vm;
    QPointer<QQuickItem> m_lstPosts;
    QPointer<ObservableCollectionBase> m_postList;
};

// Picks the card for each post by the setting ShowLargePostPreview.
class PostDataTemplateSelector : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQmlComponent *postView MEMBER m_postView NOTIFY templatesChanged)
    Q_PROPERTY(QQmlComponent *postViewSmall MEMBER m_postViewSmall NOTIFY templatesChanged)
public:
    using QObject::QObject;
    // The item itself is not looked at; the setting is passed so a change re-chooses at once.
    Q_INVOKABLE QQmlComponent *SelectTemplateCore(const QVariant &item, bool showLargePostPreview) const
    {
        Q_UNUSED(item);
        return showLargePostPreview ? m_postView : m_postViewSmall;
    }

signals:
    void templatesChanged();

private:
    QPointer<QQmlComponent> m_postView;
    QPointer<QQmlComponent> m_postViewSmall;
};
