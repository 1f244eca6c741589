#include "MainPage.h"

#include "core/app/App.h"
#include "core/app/Navigation.h"
#include "core/viewmodel/MainPageViewModel.h"
#include "platform/Delay.h"

#include <QQmlEngine>

using namespace std::chrono_literals;

namespace {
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
    while (vm && vm->IsSubLoading())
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
    if (m_navigation && App::NavService() == m_navigation)
        App::SetNavService(nullptr);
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
    m_navigation = new Navigation(m_navFrame, m_viewModel);
    App::SetNavService(m_navigation);
    m_navigation->NavigateTo(QStringLiteral("PostListView"), {});
}

void MainPage::ParseAndLoadNavigationUrl(const QString &link)
{
    LoadLaunchLink(m_viewModel, link);
}
