#pragma once
#include <QGuiApplication>
#include <QQuickWindow>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>

// For start-up measurements (bench/startup): prints the monotonic clock when the window's first
// frame is swapped (taken on the render thread) and quits.
inline void ReportFirstFrame(QQuickWindow *window)
{
    if (!window)
        return;
    auto reported = std::make_shared<std::atomic_bool>(false);
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [reported] {
        if (reported->exchange(true))
            return;
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        std::printf("first-frame %lld\n", static_cast<long long>(std::chrono::nanoseconds(now).count()));
        std::fflush(stdout);
        QMetaObject::invokeMethod(qGuiApp, &QGuiApplication::quit, Qt::QueuedConnection);
    }, Qt::DirectConnection);
}
