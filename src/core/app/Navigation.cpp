/*
 * Moves the inner frame between pages with a timed slide and fade, and decides what a back press
 * does. A forward or back step plays an exit transition on the shown page, switches the frame,
 * then plays an entry transition on the page that took its place. Each wait in between suspends a
 * coroutine, and the service or the frame can be destroyed meanwhile. System back requests and the
 * software button follow the same rule: an open link panel comes before the frame's back stack.
 */
#include "core/app/Navigation.h"

#include "core/models/ViewRecords.h"
#include "platform/Delay.h"
#include "platform/SystemNavigation.h"

#include <QParallelAnimationGroup>
#include <QPauseAnimation>
#include <QPropertyAnimation>
#include <QSequentialAnimationGroup>
#include <stdexcept>

using namespace std::chrono_literals;

namespace {
Navigation *g_instance = nullptr;
const QString kProcessRunning = QStringLiteral("processrunning");
constexpr qreal kShift = 140;
} // namespace

// Exits have no start values, so they run from wherever the page is and end 140 off at opacity 0.
// Entries first jump: LeftIn puts the page at x = 140 with opacity 0, then brings it to x = 0 and
// opacity 1 within 250 ms.
Navigation::AnimationSpec Navigation::Spec(AnimationType type)
{
    switch (type) {
    case AnimationType::RightOut:
        return {false, std::nullopt, std::nullopt, kShift, 0, 250ms, 200ms, 0ms};
    case AnimationType::DownOut:
        return {true, std::nullopt, std::nullopt, kShift, 0, 250ms, 200ms, 75ms};
    case AnimationType::RightIn:
        return {false, QPointF(-kShift, 0), 0.0, 0, 1, 250ms, 250ms, 75ms};
    case AnimationType::LeftIn:
        return {false, QPointF(kShift, 0), 0.0, 0, 1, 250ms, 250ms, 0ms};
    }
    return {};
}

Navigation::Navigation(platform::Frame *innerFrame, QObject *viewModel, QObject *parent)
    : QObject(parent), frame(innerFrame), vm(viewModel)
{
    // Throwing here leaves the existing instance registered, because the destructor does not run
    // for an object whose constructor failed.
    if (g_instance)
        throw std::logic_error("Only one navigation service can exist.");
    g_instance = this;
    connect(&platform::SystemNavigationManager::Instance(), &platform::SystemNavigationManager::BackRequested, this,
            &Navigation::NavigationService_BackRequested);
}

Navigation::~Navigation()
{
    if (g_instance == this)
        g_instance = nullptr;
}

Navigation *Navigation::Instance()
{
    return g_instance;
}

QString Navigation::CurrentPageType() const
{
    return frame ? frame->CurrentPageType() : QString();
}

QList<platform::Frame::Entry> Navigation::GetBackStack() const
{
    return frame ? frame->BackStack() : QList<platform::Frame::Entry>();
}

void Navigation::UpdateBackButtonVisibility()
{
    platform::SystemNavigationManager::Instance().SetAppViewBackButtonVisible(false);
}

void Navigation::ShowBackButton()
{
    platform::SystemNavigationManager::Instance().SetAppViewBackButtonVisible(false);
}

QCoro::Task<> Navigation::NavigateTo(QString pageType, QVariant parameter)
{
    QPointer<Navigation> self(this);
    co_await RunAnimation(AnimationType::RightOut);
    // self is tested first because reading frame needs a living service; frame is a QPointer and
    // turns null by itself when the frame is destroyed.
    if (!self || !frame)
        co_return;
    frame->Navigate(pageType, parameter);
    // Works on the new page, since RunAnimation asks the frame for its content afresh on each
    // call.
    co_await RunAnimation(AnimationType::LeftIn);
    if (self)
        UpdateBackButtonVisibility();
}

QCoro::Task<> Navigation::NavigateBack()
{
    return GoBackAnimated();
}

QCoro::Task<> Navigation::GoBackAnimated()
{
    QPointer<Navigation> self(this);
    co_await RunAnimation(AnimationType::DownOut);
    if (!self || !frame)
        co_return;
    if (!frame->CanGoBack() || !frame->GoBack()) {
        // Nothing behind (a second quick press took it): the page shown comes back as it was.
        if (QQuickItem *page = frame->Content()) {
            page->setPosition({0, 0});
            page->setOpacity(1);
        }
        co_return;
    }
    co_await RunAnimation(AnimationType::RightIn);
    if (self)
        UpdateBackButtonVisibility();
}

QCoro::Task<> Navigation::RunAnimation(AnimationType type)
{
    QPointer<Navigation> self(this);
    // An empty frame has nothing to animate, so the first navigation into it skips the exit wait
    // and switches at once.
    QQuickItem *page = frame ? frame->Content() : nullptr;
    if (!page)
        co_return;
    Animate(page, type);
    if (type == AnimationType::DownOut) {
        co_await platform::Delay(50ms);
        if (!self)
            co_return;
    }
    co_await platform::Delay(250ms);
}

void Navigation::Animate(QQuickItem *page, AnimationType type)
{
    const AnimationSpec spec = Spec(type);
    // Start values are applied before the pause, so a page entering with a delay stays shifted and
    // transparent until its slide begins.
    if (spec.startOffset)
        page->setPosition(*spec.startOffset);
    if (spec.startOpacity)
        page->setOpacity(*spec.startOpacity);
    // The page owns the group, so destroying the page mid-transition ends the animation too;
    // otherwise the group deletes itself when it stops.
    auto *group = new QSequentialAnimationGroup(page);
    if (spec.delay.count() > 0)
        group->addPause(int(platform::Scaled(spec.delay).count()));
    auto *both = new QParallelAnimationGroup(group);
    auto *offset = new QPropertyAnimation(page, spec.vertical ? "y" : "x", both);
    // No start value is set, so the slide begins at the position the page has when the animation
    // starts.
    offset->setEndValue(spec.toOffset);
    offset->setDuration(int(platform::Scaled(spec.offsetDuration).count()));
    auto *opacity = new QPropertyAnimation(page, "opacity", both);
    opacity->setEndValue(spec.toOpacity);
    opacity->setDuration(int(platform::Scaled(spec.opacityDuration).count()));
    both->addAnimation(offset);
    both->addAnimation(opacity);
    group->addAnimation(both);
    group->start(QAbstractAnimation::DeleteWhenStopped);
}

void Navigation::AnimateRightFadeOut(QQuickItem *page)
{
    Animate(page, AnimationType::RightOut);
}

void Navigation::AnimateDownFadeOut(QQuickItem *page)
{
    Animate(page, AnimationType::DownOut);
}

void Navigation::AnimateRightFadeIn(QQuickItem *page)
{
    Animate(page, AnimationType::RightIn);
}

void Navigation::AnimateLeftFadeIn(QQuickItem *page)
{
    Animate(page, AnimationType::LeftIn);
}

TappedLink *Navigation::Overlay() const
{
    if (!vm)
        return nullptr;
    // A missing or null property, or an object of another type, comes out as null, which callers
    // treat as no open panel.
    return qobject_cast<TappedLink *>(vm->property("TappedLink").value<QObject *>());
}

bool Navigation::ApplyBackRule()
{
    TappedLink *overlay = Overlay();
    if (!overlay || !overlay->IsPanelOpen()) {
        if (!frame || !frame->CanGoBack())
            return false;
        // Not awaited: the transition goes on by itself while the caller learns at once that the
        // press was taken.
        GoBackAnimated();
        return true;
    }
    // While the overlay shows the process-running marker, the press is swallowed and the panel is
    // not even asked. Otherwise the panel may use the step itself, and the overlay closes only if
    // it declines.
    if (overlay->Url() != kProcessRunning && !overlay->HandBackStepToPanel())
        overlay->Close();
    return true;
}

void Navigation::NavigationService_BackRequested(platform::BackRequestedEventArgs *args)
{
    // Left unhandled when no panel is open and the frame cannot go back.
    if (ApplyBackRule())
        args->Handled = true;
}

QCoro::Task<> Navigation::GoBackSoftwareButton()
{
    QPointer<Navigation> self(this);
    TappedLink *overlay = Overlay();
    // The plain page step is repeated here so that it can be awaited; ApplyBackRule would start it
    // without waiting.
    if ((!overlay || !overlay->IsPanelOpen()) && frame && frame->CanGoBack()) {
        co_await GoBackAnimated();
        co_return;
    }
    if (self)
        ApplyBackRule();
}
