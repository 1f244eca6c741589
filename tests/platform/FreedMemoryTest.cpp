#include "platform/FreedMemory.h"

#include <QFile>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define BRINDLECAP_OWN_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BRINDLECAP_OWN_ALLOCATOR 1
#endif
#endif

namespace {
long long ResidentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * sysconf(_SC_PAGESIZE) : -1;
}
} // namespace

// Chunks freed below one still in use stay resident (free() can only shrink a heap at its top),
// on the main heap and in another thread's arena alike; returning the freed memory takes them
// out of the resident set, and what is still in use keeps its contents.
TEST(FreedMemory, FreedPagesLeaveTheResidentSet)
{
#ifdef BRINDLECAP_OWN_ALLOCATOR
    GTEST_SKIP() << "the sanitizer's allocator keeps its own pages";
#endif
    constexpr size_t kBlock = 64 * 1024; // below the allocator's mmap threshold
    constexpr size_t kCount = 512;       // 32 MiB
    for (const bool otherThread : {false, true}) {
        SCOPED_TRACE(otherThread ? "another thread's arena" : "the main heap");
        char *kept = nullptr;
        const auto fillAndFree = [&kept] {
            std::vector<char *> blocks;
            for (size_t i = 0; i < kCount; ++i) {
                blocks.push_back(static_cast<char *>(std::malloc(kBlock)));
                std::memset(blocks.back(), 0x5a, kBlock);
            }
            // Taken after the others, so it lies above them.
            kept = static_cast<char *>(std::malloc(kBlock));
            std::memset(kept, 0x7e, kBlock);
            for (char *block : blocks)
                std::free(block);
        };
        if (otherThread)
            std::thread(fillAndFree).join();
        else
            fillAndFree();
        ASSERT_NE(kept, nullptr);

        const long long before = ResidentBytes();
        ASSERT_GT(before, 0);
        platform::ReturnFreedMemory().waitForFinished();
        const long long after = ResidentBytes();
        EXPECT_GT(before - after, static_cast<long long>(kBlock * kCount / 2)) << "before " << before << ", after " << after;
        EXPECT_EQ(kept[0], 0x7e);
        EXPECT_EQ(kept[kBlock - 1], 0x7e);
        std::free(kept);
    }
}

// Before a trim, each shown window drops what its renderer keeps for content no longer shown:
// it draws the same picture after, and a hidden window is left alone.
TEST(FreedMemory, RenderCachesDroppedBeforeTheTrimLeaveThePictureAsItWas)
{
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(R"(
import QtQuick
Window {
    width: 200; height: 120; color: "white"
    Rectangle { x: 10; y: 10; width: 80; height: 60; radius: 12; color: "#3366cc"; opacity: 0.8; rotation: 10 }
    Text { x: 100; y: 40; text: "Kept"; font.pixelSize: 24 }
    Rectangle { x: 120; y: 80; width: 60; height: 30
        gradient: Gradient { GradientStop { position: 0; color: "red" } GradientStop { position: 1; color: "yellow" } } }
}
)", QUrl(QStringLiteral("qrc:/release-test.qml")));
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow *>(component.create()));
    ASSERT_TRUE(window) << component.errorString().toStdString();
    EXPECT_EQ(platform::ReleaseRenderCaches(), 0); // not shown yet
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    const QImage before = window->grabWindow();
    ASSERT_FALSE(before.isNull());

    QSignalSpy frames(window.get(), &QQuickWindow::frameSwapped);
    EXPECT_EQ(platform::ReleaseRenderCaches(), 1);
    EXPECT_TRUE(frames.count() > 0 || frames.wait(5000)); // it draws again
    EXPECT_EQ(window->grabWindow(), before);

    window->hide();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isExposed(); }, 5000));
    EXPECT_EQ(platform::ReleaseRenderCaches(), 0);
}
