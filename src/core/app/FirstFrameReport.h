#pragma once
#include <QFile>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>

// For start-up measurements (bench/startup). Each report prints one line and the program quits
// after the last one asked for:
//   "first-frame NS"  the monotonic clock when the window's first frame is swapped (render thread);
//   "first-posts NS"  the same for the first frame that shows a visible list named "lstPosts" with rows;
//   "rss-kib N"       the resident set 2 s after the last of those.
namespace startreport {

inline long long Now()
{
    return static_cast<long long>(std::chrono::nanoseconds(std::chrono::steady_clock::now().time_since_epoch()).count());
}

inline QQuickItem *FindNamed(QQuickItem *root, const QString &name)
{
    QList<QQuickItem *> queue{root};
    while (!queue.isEmpty()) {
        QQuickItem *item = queue.takeFirst();
        if (item && item->objectName() == name)
            return item;
        if (item)
            queue << item->childItems();
    }
    return nullptr;
}

// The resident set, or -1.
inline long long ResidentKib()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    return -1;
}

inline void ReportMemoryLater()
{
    QTimer::singleShot(2000, qGuiApp, [] {
        std::printf("rss-kib %lld\n", ResidentKib());
        std::fflush(stdout);
        QGuiApplication::quit();
    });
}

// posts: wait for the post list; memory: then report the resident set.
inline void Report(QQuickWindow *window, bool posts, bool memory)
{
    if (!window)
        return;
    struct State {
        std::atomic_bool done{false};
        std::atomic_bool postsShown{false}; // set on the UI thread before the frame is synced
    };
    auto state = std::make_shared<State>();
    if (posts) {
        // Checked after each frame's polish, before it is synced: the frame then rendered shows it.
        QObject::connect(window, &QQuickWindow::afterAnimating, window, [window, state] {
            if (state->postsShown)
                return;
            QQuickItem *list = FindNamed(window->contentItem(), QStringLiteral("lstPosts"));
            if (list && list->isVisible() && list->property("count").toInt() > 0)
                state->postsShown = true;
            else
                window->update(); // look again at the next frame
        });
    }
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [state, posts, memory] {
        if (posts && !state->postsShown)
            return;
        if (state->done.exchange(true))
            return;
        std::printf(posts ? "first-posts %lld\n" : "first-frame %lld\n", Now());
        std::fflush(stdout);
        QMetaObject::invokeMethod(qGuiApp, [memory] {
            if (memory)
                ReportMemoryLater();
            else
                QGuiApplication::quit();
        }, Qt::QueuedConnection);
    }, Qt::DirectConnection);
}
} // namespace startreport
