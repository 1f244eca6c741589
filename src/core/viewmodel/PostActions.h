#pragma once
// The command bar of every view that shows one post: share, browser, copy link and permalink,
// edit, flair, comment, refresh. One object per host; the host says which kind it is.
#include "core/models/ViewRecords.h"
#include "core/viewmodel/ViewEvents.h"
#include "platform/DataTransferManager.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <vector>

class MainPageViewModel;

class PostActions : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(MainPageViewModel *viewModel READ ViewModel WRITE SetViewModel NOTIFY ViewModelChanged)
    Q_PROPERTY(Host host READ GetHost WRITE SetHost NOTIFY HostChanged)
public:
    enum class Host {
        FlipviewMainView,
        FlipviewMainUserControl,
        SinglePostView,
        SinglePostViewSwipeComments,
        SinglePostViewFancy,
    };
    Q_ENUM(Host)

    explicit PostActions(QObject *parent = nullptr);
    ~PostActions() override;

    MainPageViewModel *ViewModel() const { return m_viewModel; }
    void SetViewModel(MainPageViewModel *viewModel);
    Host GetHost() const { return m_host; }
    void SetHost(Host host);
    bool IsFlipHost() const { return m_host == Host::FlipviewMainView || m_host == Host::FlipviewMainUserControl; }

    // The post the host shows: the flip view's for the flip hosts, the single viewing one otherwise.
    SubRedditPost *Post() const;
    QString ShareContent() const { return shareContent; }

    // The Task forms are for tests and C++ hosts; QML calls the click handlers.
    QCoro::Task<> Share();
    QCoro::Task<> OpenInBrowser();
    QCoro::Task<> EditPost();
    QCoro::Task<> SetFlair();
    QCoro::Task<> Comment();

    Q_INVOKABLE void btnShare_Click();
    Q_INVOKABLE void btnOpenInBrowser_Click();
    Q_INVOKABLE void btnCopyUrl_Click();
    Q_INVOKABLE void btnCopyPerm_Click();
    Q_INVOKABLE void btnEditPost_Click();
    Q_INVOKABLE void btnSetFlair_Click();
    Q_INVOKABLE void btnComment_Click();
    Q_INVOKABLE void btnRefresh_Click();

signals:
    void ViewModelChanged();
    void HostChanged();

private:
    void MainPage_DataRequested(platform::DataRequest &request);
    QCoro::Task<> RaiseOrOpen(ViewCommand command);

    QPointer<MainPageViewModel> m_viewModel;
    Host m_host = Host::FlipviewMainView;
    QString shareContent;
    // What the sheet's targets act on: the post's link and its title.
    QString shareLink, shareTitle;
    // This host's subscriptions to the share request, oldest first.
    std::vector<platform::DataTransferManager::Token> m_shareTokens;
};
