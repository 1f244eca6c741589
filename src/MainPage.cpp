#include "MainPage.h"

#include "core/app/App.h"
#include "core/app/Navigation.h"
#include "core/viewmodel/MainPageViewModel.h"
#include "platform/Delay.h"

#include <QQmlEngine>

using namespace std::chrono_literals;

namespace {
// The start parameter's waits give up after this long.
constexpr auto kStartWaitLimit = 30s;

// Until the navigation service and a view model past its first selection exist; false on giving up.
QCoro::Task<bool> WaitForStartUp(QPointer<MainPageViewModel> vm)
{
    const int rounds = int(kStartWaitLimit / 50ms);
    for (int i = 0; vm && !App::NavService() && i < rounds; ++i)
        co_await platform::Delay(50ms);
    for (int i = 0; vm && vm->HeaderText() == QLatin1String("Loading...") && i < rounds; ++i)
        co_await platform::Delay(50ms);
    co_return vm && App::NavService() && vm->HeaderText() != QLatin1String("Loading...");
}

QCoro::Task<> ActOnStartParameter(QPointer<MainPage> page, QString parameter)
{
    if (!page)
        co_return;
    QPointer<MainPageViewModel> vm(page->DataContext());
    const bool toast = parameter == QLatin1String("toast");
    if (!toast && !parameter.contains(QLatin1String("launchuri")))
        co_return;
    if (!co_await WaitForStartUp(vm) || !page)
        co_return;
    if (toast)
        vm->GoToInboxCommand()->Execute();
    else
        page->ParseAndLoadNavigationUrl(QString(parameter).remove(QStringLiteral("launchuri:")));
}

QCoro::Task<> LoadLaunchLink(QPointer<MainPageViewModel> vm, QString link)
{
    if (!vm)
        co_return;
    if (link.toLower().contains(QLatin1String("/comments/"))) {
        co_await vm->OpenTappedLink(link, false);
        co_return;
    }
    const qsizetype at = link.indexOf(QLatin1String("/r/"));
    if (link.isEmpty() || at < 0)
        co_return;
    for (int i = 0; vm && vm->IsSubLoading() && i < int(kStartWaitLimit / 100ms); ++i)
        co_await platform::Delay(100ms);
    if (!vm)
        co_return;
    vm->SetSearchedSubName(link.mid(at + 3));
    vm->LoadSearchedSub()->Execute(QStringLiteral("hot"));
    vm->SetSearchedSubName(QStringLiteral(""));
}
} // namespace

MainPage::MainPage(QQuickItem *parent) : platform::Page(parent), m_viewModel(new MainPageViewModel(this))
{
    QQmlEngine::setObjectOwnership(m_viewModel, QQmlEngine::CppOwnership);
    // The subreddit list loads what is selected; setting the selection itself loads nothing.
    connect(m_viewModel, &MainPageViewModel::SelectedSubRedditChanged, this, [this] {
        if (m_viewModel->SelectedSubReddit())
            m_viewModel->LoadSubRedditCommand()->Execute();
    });
}

MainPage::~MainPage()
{
    delete m_navigation;
}

void MainPage::SetNavFrame(platform::Frame *frame)
{
    if (m_navFrame == frame)
        return;
    m_navFrame = frame;
    emit navFrameChanged();
}

void MainPage::componentComplete()
{
    platform::Page::componentComplete();
    if (!m_navFrame || m_navigation)
        return;
    // The service registers itself as the one App::NavService() gives.
    m_navigation = new Navigation(m_navFrame, m_viewModel);
    m_navigation->NavigateTo(QStringLiteral("PostListView"), {});
}

void MainPage::ParseAndLoadNavigationUrl(const QString &link)
{
    LoadLaunchLink(m_viewModel, link);
}

void MainPage::OnNavigatedTo(const QVariant &parameter)
{
    platform::Page::OnNavigatedTo(parameter);
    ActOnStartParameter(this, parameter.toString());
}

void MainPage::ExecuteGoToInbox()
{
    m_viewModel->GoToInboxCommand()->Execute();
}
