/*
 * Steers the running app through a list of posts and prints memory figures in between, leaving the
 * event loop free through coroutine waits. Run polls for a visible, filled post list, then for
 * each permalink loads the post, polls the view model until its comments are in, sends the back
 * key and prints. A wait that runs out is reported on stderr and ends the program with exit code
 * 1.
 */
#include "NavigationReport.h"

#include "core/app/App.h"
#include "core/app/FirstFrameReport.h"
#include "core/models/ViewRecords.h"
#include "core/session/ServiceHosts.h"
#include "core/viewmodel/MainPageViewModel.h"

#include <QCoroTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QQuickWindow>
#include <chrono>
#include <cstdio>
#include <functional>
#include <malloc.h>

namespace navreport {
namespace {
using namespace std::chrono_literals;

void Print(int opened)
{
    // The hblkhd count covers blocks mapped on their own, which neither uordblks nor arena
    // includes, so it is added to both sums. With 3 MiB in uordblks and 1 MiB in hblkhd, heap-kib
    // is 4096.
    const struct mallinfo2 heap = mallinfo2();
    std::printf("nav %d rss-kib %lld heap-kib %zu held-kib %zu\n", opened, startreport::ResidentKib(), (heap.uordblks + heap.hblkhd) / 1024,
                (heap.arena + heap.hblkhd) / 1024);
    std::fflush(stdout);
}

// Polls until `done` holds, at most `cap`; false when it never did.
QCoro::Task<bool> WaitFor(std::function<bool()> done, std::chrono::milliseconds cap)
{
    // Counts only the sleeps, not the time `done` takes: a 60s cap means up to 1200 checks, 50 ms
    // apart.
    for (auto waited = 0ms; waited < cap; waited += 50ms) {
        if (done())
            co_return true;
        co_await QCoro::sleepFor(50ms);
    }
    // One last look, so a condition met during the final sleep still counts.
    co_return done();
}

void PressBack(QQuickWindow *window)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QGuiApplication::sendEvent(window, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
    QGuiApplication::sendEvent(window, &release);
}
} // namespace

QCoro::Task<> Run(App &app, QStringList permalinks)
{
    QPointer<QQuickWindow> window;
    // Looks the window up again on each poll, and so leaves `window` set for the key presses later
    // on.
    const auto postsShown = [&app, &window] {
        window = app.Window();
        QQuickItem *list = window ? startreport::FindNamed(window->contentItem(), QStringLiteral("lstPosts")) : nullptr;
        return list && list->isVisible() && list->property("count").toInt() > 0;
    };
    auto listed = WaitFor(postsShown, 60s);
    const bool shownAtAll = co_await std::move(listed);
    MainPageViewModel *vm = MainViewModel::Instance().Current();
    if (!shownAtAll || !vm || !vm->PostList()) {
        std::fprintf(stderr, "navigation report: the front page did not list posts\n");
        QGuiApplication::exit(1);
        co_return;
    }
    co_await QCoro::sleepFor(2s);
    Print(0);

    const QPointer<MainPageViewModel> model(vm);
    int done = 0;
    for (const QString &permalink : permalinks) {
        // "/r/SUB/comments/ID/...": the post's id is the fourth segment.
        const QString article = permalink.section(QLatin1Char('/'), 4, 4);
        // What a tapped link to a post of the service runs once the user agreed.
        auto load = vm->LoadAndInsertLinkedPost(ServiceHosts::PublicWebHost() + permalink, true);
        co_await std::move(load);
        std::function<bool()> opened = [model, article] {
            // The id must match as well, or the post opened before could pass for this one.
            const auto selected = model ? model->SelectedPost() : nullptr;
            return selected && selected->article() == article && !selected->loadingComments();
        };
        auto opening = WaitFor(std::move(opened), 30s);
        const bool shown = co_await std::move(opening);
        if (!shown || !window || !model) {
            std::fprintf(stderr, "navigation report: post %s did not open\n", qPrintable(article));
            QGuiApplication::exit(1);
            co_return;
        }
        co_await QCoro::sleepFor(500ms);
        PressBack(window);
        co_await QCoro::sleepFor(1s);
        Print(++done);
    }
    QGuiApplication::quit();
}
} // namespace navreport
