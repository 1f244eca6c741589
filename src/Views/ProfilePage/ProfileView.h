#pragma once
// One user's page: name, age, karma, their posts and comments paging on at the end, sign-out on
// the own profile and a private message on another's. A tapped post opens beside the profile on
// a wide screen, on its own page on a narrow one.
#include "CustomControls/AutoAnimatedPage.h"
#include "Views/Messaging/CommentRow.h"
#include "core/viewmodel/MainPageViewModel.h"
#include "core/viewmodel/ViewEvents.h"

#include <QCoroTask>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class ProfileViewBase : public customcontrols::AutoAnimatedPage
{
    Q_OBJECT
    QML_NAMED_ELEMENT(ProfileViewBase)
    Q_PROPERTY(MainPageViewModel *MainPageViewModel READ ViewModel CONSTANT)
    Q_PROPERTY(QQuickItem *lstPosts MEMBER m_lstPosts)
    Q_PROPERTY(QQuickItem *lstComments MEMBER m_lstComments)
    Q_PROPERTY(QQuickItem *tbHeader MEMBER m_tbHeader)
    // The row of SelectedProfilePost in UserSubmittedPosts; -1 when it is not listed.
    Q_PROPERTY(int selectedIndex READ SelectedIndex NOTIFY selectedIndexChanged)
    // Profile.data's fields; undefined while there is no record, so the markup shows its fallback.
    Q_PROPERTY(QVariant profileName READ ProfileName NOTIFY profileChanged)
    Q_PROPERTY(QVariant profileCreated READ ProfileCreated NOTIFY profileChanged)
    Q_PROPERTY(QVariant linkKarma READ LinkKarma NOTIFY profileChanged)
    Q_PROPERTY(QVariant commentKarma READ CommentKarma NOTIFY profileChanged)
public:
    explicit ProfileViewBase(QQuickItem *parent = nullptr);
    static ProfileViewEvents &Events() { return ProfileViewEvents::Instance(); }
    ::MainPageViewModel *ViewModel() const { return m_vm; }
    int SelectedIndex() const;
    QVariant ProfileName() const;
    QVariant ProfileCreated() const;
    QVariant LinkKarma() const;
    QVariant CommentKarma() const;

    Q_INVOKABLE void AutoAnimatedPage_Loaded();
    // The list's selection written back into SelectedProfilePost.
    Q_INVOKABLE void SelectIndex(int index);
    // A tap at (x, y) of a card's cell: a tap a control takes is left to it; any other selects the
    // post and goes on as lstPosts_Tapped.
    Q_INVOKABLE void ItemTapped(QQuickItem *cell, int index, qreal x, qreal y);
    // `source`: the innermost element hit.
    Q_INVOKABLE void lstPosts_Tapped(QQuickItem *source);
    Q_INVOKABLE void lstPosts_EndDetectedEvent();
    Q_INVOKABLE void lstComments_EndDetectedEvent();
    Q_INVOKABLE void btnRefresh_Tapped();
    Q_INVOKABLE void btnSendMessage_Tapped();
    Q_INVOKABLE void btnLogout_Tapped();

    QCoro::Task<> OpenPost(QString sourceName);
    QCoro::Task<> LoadMorePosts();
    QCoro::Task<> LoadMoreComments();
    QCoro::Task<> SendMessage();
    QCoro::Task<> Logout();

    void OnNavigatedTo(const QVariant &parameter) override;
    void OnNavigatingFrom(const QString &targetPageType) override;

signals:
    void selectedIndexChanged();
    void profileChanged();

protected:
    void componentComplete() override;

private:
    QString UserName() const;
    // Follows the view model's Profile and that record's "data".
    void WatchProfile();
    const ProfileModel::Data *ProfileData() const;

    QPointer<ProfileModel> m_watchedProfile;
    QMetaObject::Connection m_profileConnection;

    QPointer<::MainPageViewModel> m_vm;
    QPointer<QQuickItem> m_lstPosts, m_lstComments, m_tbHeader;
};

// A comment on the profile: shows its score and opens its post beside the profile.
class ProfileViewCommentsBase : public CommentRowBase
{
    Q_OBJECT
    QML_NAMED_ELEMENT(ProfileViewCommentsBase)
public:
    using CommentRowBase::CommentRowBase;
    static ProfileViewCommentsEvents &Events() { return ProfileViewCommentsEvents::Instance(); }

protected:
    CommentRowSignals &RowEvents() const override { return Events(); }
    void PostOpened() override { emit Events().ShowSinglePostFullScreenEvent(); }
};

// The post tapped on a narrow profile, in the viewer the comment setting picks.
class ProfileSinglePostViewBase : public customcontrols::AutoAnimatedPage
{
    Q_OBJECT
    QML_NAMED_ELEMENT(ProfileSinglePostViewBase)
    Q_PROPERTY(QQuickItem *rootGrid MEMBER m_rootGrid)
    Q_PROPERTY(QString viewerType READ ViewerType NOTIFY viewerChanged)
public:
    explicit ProfileSinglePostViewBase(QQuickItem *parent = nullptr);
    QString ViewerType() const { return m_viewerType; }
    // The viewer's page type for a CommentViewingMode.
    static QString ViewerFor(const QString &commentViewingMode);

    Q_INVOKABLE void AutoAnimatedPage_Loaded();
    void OnNavigatingFrom(const QString &targetPageType) override;

signals:
    void viewerChanged();

private:
    QPointer<QQuickItem> m_rootGrid;
    QString m_viewerType;
    bool unloaded = false;
};
