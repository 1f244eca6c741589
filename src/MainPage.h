#pragma once
// The main page's code-behind: it owns the main view model (its DataContext), the inner frame's
// navigation service, and starts on the post list.
#include "core/app/IMainPage.h"
#include "platform/Frame.h"

#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include "core/viewmodel/MainPageViewModel.h"
class Navigation;

class MainPage : public platform::Page, public IMainPage
{
    Q_OBJECT
    QML_NAMED_ELEMENT(MainPageBase)
    Q_INTERFACES(IMainPage)
    Q_PROPERTY(MainPageViewModel *DataContext READ DataContext CONSTANT)
    Q_PROPERTY(platform::Frame *navFrame READ NavFrame WRITE SetNavFrame NOTIFY navFrameChanged)
public:
    explicit MainPage(QQuickItem *parent = nullptr);
    ~MainPage() override;

    MainPageViewModel *DataContext() const { return m_viewModel; }
    platform::Frame *NavFrame() const { return m_navFrame; }
    void SetNavFrame(platform::Frame *frame);
    Navigation *NavService() const { return m_navigation; }

    // A launch link: a post is opened, a subreddit loaded; anything else is ignored.
    Q_INVOKABLE void ParseAndLoadNavigationUrl(const QString &link) override;
    // The inbox, as a notification tap asks for it in the running app.
    void ExecuteGoToInbox() override;
    // "toast" opens the inbox, "launchuri:" + a link loads it, once start-up has selected a subreddit.
    void OnNavigatedTo(const QVariant &parameter) override;

signals:
    void navFrameChanged();

protected:
    void componentComplete() override;

private:
    MainPageViewModel *m_viewModel = nullptr;
    QPointer<platform::Frame> m_navFrame;
    Navigation *m_navigation = nullptr;
};
