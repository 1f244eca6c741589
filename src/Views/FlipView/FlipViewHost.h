#pragma once
// What the flip page and the wide flip control do around the flip view: the selection's paging
// and visit, the control's repair of an empty selection, leaving the post for its subreddit or
// author, and the page's navigation and comments strip.
#include "CustomControls/AutoAnimatedPage.h"

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include "core/viewmodel/MainPageViewModel.h"

namespace flipview {

// The flip view's current item changed to `index` of `count`. The page (`pages`) asks for the
// next listing page near the end, unless one is being loaded; then the post is marked viewed.
void SelectionChanged(MainPageViewModel *vm, int index, int count, bool pages);
// The empty post the view model starts with gives way to the first listed post.
void RepairSelection(MainPageViewModel *vm);
// The selected post's subreddit, sorted hot; the search name is left empty.
void GoToSub(MainPageViewModel *vm);
void GoToUser(MainPageViewModel *vm);
// Back on the page (from a profile): the profile state is reset.
void ReturnedBack(MainPageViewModel *vm);
// Leaving for the post list: the post shows its content again, the header its default mode.
void Leaving(MainPageViewModel *vm, const QString &targetPageType);
// Where the selected post stands in the post list; -1 when it is not listed.
int SelectedIndex(MainPageViewModel *vm);
// The list's rows changed under the flip view: when the selected post is no longer listed, the post
// at `shownIndex` becomes the selection (the first post of a list read anew, the next one after a
// removed post).
void AdoptShownPost(MainPageViewModel *vm, int shownIndex);
// The strip over the page's post: shows or hides the comments while the page is the current one.
void ToggleComments(const QString &currentPageType);

} // namespace flipview

class FlipviewMainViewBase : public customcontrols::AutoAnimatedPage
{
    Q_OBJECT
    QML_NAMED_ELEMENT(FlipviewMainViewBase)
    Q_PROPERTY(MainPageViewModel *MainPageViewModel READ ViewModel NOTIFY ViewModelChanged)
public:
    explicit FlipviewMainViewBase(QQuickItem *parent = nullptr);
    MainPageViewModel *ViewModel() const;

    Q_INVOKABLE void flipView_SelectionChanged(int index, int count);
    Q_INVOKABLE void markViewed();
    Q_INVOKABLE void gridToShowComments_Tapped();
    Q_INVOKABLE void btnGoToSub_Click();
    Q_INVOKABLE void btnGoToUser_Click();
    Q_INVOKABLE int selectedIndex() const { return flipview::SelectedIndex(ViewModel()); }
    Q_INVOKABLE void adoptShownPost(int index) { flipview::AdoptShownPost(ViewModel(), index); }

    void OnNavigatedTo(const QVariant &parameter) override;
    void OnNavigatingFrom(const QString &targetPageType) override;

signals:
    void ViewModelChanged();
};

class FlipviewMainUserControlBase : public QQuickItem
{
    Q_OBJECT
    QML_NAMED_ELEMENT(FlipviewMainUserControlBase)
    Q_PROPERTY(MainPageViewModel *MainPageViewModel READ ViewModel NOTIFY ViewModelChanged)
public:
    explicit FlipviewMainUserControlBase(QQuickItem *parent = nullptr);
    MainPageViewModel *ViewModel() const;

    // Repairs the selection, then marks it viewed.
    Q_INVOKABLE void userControlLoaded();
    Q_INVOKABLE void flipView_SelectionChanged(int index, int count);
    Q_INVOKABLE void btnGoToSub_Click();
    Q_INVOKABLE void btnGoToUser_Click();
    Q_INVOKABLE int selectedIndex() const { return flipview::SelectedIndex(ViewModel()); }
    Q_INVOKABLE void adoptShownPost(int index) { flipview::AdoptShownPost(ViewModel(), index); }

signals:
    void ViewModelChanged();
};
