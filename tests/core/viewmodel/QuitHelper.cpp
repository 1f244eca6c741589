// A small app for the quit tests: a main view model with one viewed post, then it runs until
// it is told to end. Prints READY once start-up has ended.
//   --quit   quits by itself (as Ctrl+Q or closing the window does)
//   --hold   a suspending handler takes a deferral it never completes
#include "core/viewmodel/MainPageViewModel.h"
#include "platform/Lifecycle.h"

#include <QGuiApplication>
#include <QTimer>
#include <cstdio>

namespace {
// Start-up without the service: the lists and posts are not what these tests are about.
class OfflineViewModel : public MainPageViewModel
{
public:
    QCoro::Task<std::shared_ptr<SubRedditInfoCollection>> LoadSubRedditsFromFile() override
    {
        co_return std::make_shared<SubRedditInfoCollection>();
    }
    QCoro::Task<> UpdateSavedSubRedditList() override { co_return; }
    QCoro::Task<> LoadPosts(std::shared_ptr<SubRedditInfo>) override { co_return; }
    QCoro::Task<> LoadSideBar(std::shared_ptr<SubRedditInfo>) override { co_return; }
};
} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    auto &lifecycle = platform::Lifecycle::Instance();
    lifecycle.InstallQuitHandling();
    std::vector<std::shared_ptr<platform::SuspendingDeferral>> held;
    if (args.contains("--hold"))
        QObject::connect(&lifecycle, &platform::Lifecycle::Suspending, &app,
                         [&held](platform::SuspendingEventArgs *e) { held.push_back(e->GetDeferral()); });
    OfflineViewModel model;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &app, [&] {
        if (!model.StartUpFinished())
            return;
        poll.stop();
        model.ViewedPostList()->append(ViewedPostModel{"quit1", 3, "1700000000"});
        std::puts("READY");
        std::fflush(stdout);
        if (args.contains("--quit"))
            QCoreApplication::quit();
    });
    poll.start(5);
    const int code = app.exec();
    std::puts(lifecycle.PendingDeferrals() == 0 ? "SAVED" : "GAVE-UP");
    return code;
}
