#include "DemoTour/DemoTour.h"

#include "core/app/Navigation.h"
#include "core/viewmodel/MainPageViewModel.h"
#include "platform/Delay.h"
#include "platform/DialogHost.h"

#include <QCoroTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QTest>
#include <QQuickItem>
#include <algorithm>
#include <cstdio>

using namespace std::chrono_literals;

namespace demotour {
namespace {
QElapsedTimer &Clock()
{
    static QElapsedTimer clock = [] {
        QElapsedTimer c;
        c.start();
        return c;
    }();
    return clock;
}
} // namespace

Tour::Tour(QQuickWindow *window, QString directory) : m_window(window), m_directory(std::move(directory)) {}

bool Tour::DismissMessages()
{
    auto &dialogs = platform::DialogHost::Instance();
    bool any = false;
    for (int id = dialogs.LatestId(); id; id = dialogs.LatestId()) {
        dialogs.Dismiss(id);
        any = true;
    }
    return any;
}

namespace {
// Over the item tree: pages in frames have a parent item but no parent object.
QQuickItem *Find(QQuickItem *root, const QString &objectName)
{
    QList<QQuickItem *> queue{root};
    while (!queue.isEmpty()) {
        QQuickItem *item = queue.takeFirst();
        if (item && item->objectName() == objectName)
            return item;
        if (item)
            queue << item->childItems();
    }
    return nullptr;
}
} // namespace

QQuickItem *Tour::FindItem(const QString &objectName) const
{
    return m_window ? Find(m_window->contentItem(), objectName) : nullptr;
}

QQuickItem *Tour::ItemIn(QQuickItem *root, const QString &objectName)
{
    QQuickItem *item = Find(root, objectName);
    if (!item)
        throw TourError("no item named \"" + objectName.toStdString() + "\" in \"" + (root ? root->objectName().toStdString() : "") + "\"");
    return item;
}

QQuickItem *Tour::Item(const QString &objectName) const
{
    QQuickItem *item = FindItem(objectName);
    if (!item)
        throw TourError("no item named \"" + objectName.toStdString() + "\"");
    return item;
}

void Tour::ClearOverlays()
{
    DismissMessages();
    MainPageViewModel *vm = ViewModel();
    vm->SetShowSearchPrompt(false);
    if (TappedLink *link = vm->TappedLink().get())
        link->Close();
}

QString Tour::CurrentPage()
{
    Navigation *nav = Navigation::Instance();
    return nav ? nav->CurrentPageType() : QString();
}

MainPageViewModel *Tour::ViewModel() const
{
    MainPageViewModel *vm = MainViewModel::Instance().Current();
    if (!vm)
        throw TourError("the main page made no view model");
    return vm;
}

QCoro::Task<> Tour::WaitFor(std::function<bool()> condition, QString what, std::chrono::milliseconds timeout)
{
    QElapsedTimer waited;
    waited.start();
    while (!condition()) {
        if (waited.elapsed() > timeout.count())
            throw TourError("timed out waiting for " + what.toStdString());
        co_await QCoro::sleepFor(20ms);
    }
}

QCoro::Task<> Tour::Settle(std::chrono::milliseconds wait)
{
    co_await QCoro::sleepFor(wait);
}

QPointF Tour::CenterOf(QQuickItem *item) const
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
}

void Tour::Mouse(int type, QPointF at, Qt::MouseButtons buttons)
{
    if (!m_window)
        return;
    // Through the window system's queue, as the display server's events come: the pointer's
    // press position is tracked there, which drags need.
    Q_UNUSED(buttons);
    const QPoint point = at.toPoint();
    if (type == QEvent::MouseButtonPress)
        QTest::mousePress(m_window, Qt::LeftButton, {}, point);
    else if (type == QEvent::MouseButtonRelease)
        QTest::mouseRelease(m_window, Qt::LeftButton, {}, point);
    else
        QTest::mouseMove(m_window, point);
}

QCoro::Task<> Tour::Drag(QPointF from, QPointF to, int moves)
{
    Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
    for (int i = 1; i <= moves; ++i) {
        co_await QCoro::sleepFor(16ms);
        Mouse(QEvent::MouseMove, from + (to - from) * (double(i) / moves), Qt::LeftButton);
    }
    co_await QCoro::sleepFor(16ms);
    Mouse(QEvent::MouseButtonRelease, to, Qt::NoButton);
    PointerAway();
}

QCoro::Task<> Tour::Click(QQuickItem *item)
{
    const QPointF at = CenterOf(item);
    // Onto the target first, as a hand moves: whatever the pointer hovered before lets go of its tooltip.
    Mouse(QEvent::MouseMove, at, Qt::NoButton);
    co_await QCoro::sleepFor(30ms);
    Mouse(QEvent::MouseButtonPress, at, Qt::LeftButton);
    co_await QCoro::sleepFor(30ms);
    Mouse(QEvent::MouseButtonRelease, at, Qt::NoButton);
    PointerAway();
}

QCoro::Task<> Tour::RightClick(QQuickItem *item)
{
    const QPoint at = CenterOf(item).toPoint();
    QTest::mousePress(m_window, Qt::RightButton, {}, at);
    co_await QCoro::sleepFor(30ms);
    QTest::mouseRelease(m_window, Qt::RightButton, {}, at);
}

QCoro::Task<> Tour::Type(const QString &text)
{
    for (const QChar c : text) {
        QTest::keyClick(m_window, c.toLatin1());
        co_await QCoro::sleepFor(30ms);
    }
}

QCoro::Task<> Tour::Key(int key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(m_window, Qt::Key(key), modifiers);
    co_await QCoro::sleepFor(60ms);
}

void Tour::PointerAway()
{
    // No hover highlight or tooltip in the grab: the middle of the top edge, where no control sits (the
    // corners hold the back button and the command bar's overflow).
    if (m_window)
        Mouse(QEvent::MouseMove, QPointF(m_window->width() / 2.0, 1), Qt::NoButton);
}

void Tour::StartFrameProbe()
{
    m_renderMs.clear();
    // Render time of each frame, taken on the render thread.
    m_probe << QObject::connect(m_window, &QQuickWindow::beforeRendering, m_window, [this] { m_renderStart = Clock().nsecsElapsed(); },
                                Qt::DirectConnection);
    m_probe << QObject::connect(m_window, &QQuickWindow::afterRendering, m_window,
                                [this] { m_renderMs << (Clock().nsecsElapsed() - m_renderStart) / 1e6; }, Qt::DirectConnection);
}

void Tour::StopFrameProbe(const QString &label)
{
    for (const auto &connection : std::exchange(m_probe, {}))
        QObject::disconnect(connection);
    if (m_renderMs.isEmpty())
        return;
    QList<double> sorted = m_renderMs;
    std::sort(sorted.begin(), sorted.end());
    std::printf("demo tour: %s: %lld frames, median render %.2f ms, longest %.2f ms\n", qPrintable(label),
                static_cast<long long>(sorted.size()), sorted.at(sorted.size() / 2), sorted.last());
    std::fflush(stdout);
}

QCoro::Task<int> Tour::Run(QList<Step> steps)
{
    if (!QDir().mkpath(m_directory)) {
        std::fprintf(stderr, "demo tour: cannot make %s\n", qPrintable(m_directory));
        co_return 2;
    }
    // BRINDLECAP_TOUR_STEPS="a,b" walks only the steps named, in the tour's order (a short run).
    const QStringList only = qEnvironmentVariable("BRINDLECAP_TOUR_STEPS").split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString &name : only) {
        if (std::none_of(steps.cbegin(), steps.cend(), [&name](const Step &step) { return step.name == name; })) {
            std::fprintf(stderr, "demo tour: no step \"%s\"\n", qPrintable(name));
            co_return 2;
        }
    }
    for (const Step &step : steps) {
        if (!only.isEmpty() && !only.contains(step.name))
            continue;
        try {
            co_await step.run(*this);
            if (!m_window)
                throw TourError("the window went away");
            const QString file = QDir(m_directory).filePath(step.name + QStringLiteral(".png"));
            if (!m_window->grabWindow().save(file))
                throw TourError("cannot save " + file.toStdString());
            std::printf("demo tour: %s\n", qPrintable(file));
            std::fflush(stdout);
            if (step.after)
                co_await step.after(*this);
        } catch (const std::exception &error) {
            std::fprintf(stderr, "demo tour: step \"%s\" failed: %s\n", qPrintable(step.name), error.what());
            // What the window showed when the step gave up, for whoever reads the failure.
            if (m_window)
                m_window->grabWindow().save(QDir(m_directory).filePath(step.name + QStringLiteral("-failed.png")));
            co_return 3;
        }
    }
    co_return 0;
}

} // namespace demotour
