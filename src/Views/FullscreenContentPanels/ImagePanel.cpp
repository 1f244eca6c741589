/*
 * Turns the size, load and drag events of the markup into a fit size, an offset and a decision to
 * close. Each drag step updates the offset and the swipe flag; the end of the drag hands both to
 * Release, which either puts the picture back or slides it out and closes the link. Code that
 * waits checks a QPointer to the panel afterwards, since the panel may be gone by then.
 */
#include "Views/FullscreenContentPanels/ImagePanel.h"

#include "Views/Functions/ImageFunctions.h"
#include "core/session/Prompts.h"
#include "platform/Delay.h"

using namespace std::chrono_literals;

ImagePanel::ImagePanel(QQuickItem *parent) : QQuickItem(parent) {}

void ImagePanel::SetDataContext(QObject *context)
{
    if (context == m_context)
        return;
    m_context = context;
    emit DataContextChanged();
}

void ImagePanel::Grid_SizeChanged(double width, double height)
{
    // Kept without the deduction, because Release slides the picture up by the whole height. A
    // height of 600 gives a picture limit of 492.
    m_gridHeight = height;
    // A panel shorter than the frame's bars gives the picture no room, never a negative one.
    m_maxHeight = qMax(0.0, height - 108);
    m_maxWidth = qMax(0.0, width);
    emit FitChanged();
}

void ImagePanel::img_ImageOpened()
{
    QPointer<ImagePanel> self(this);
    [](QPointer<ImagePanel> self) -> QCoro::Task<> {
        co_await platform::Delay(400ms);
        if (!self)
            co_return;
        if (auto *link = qobject_cast<TappedLink *>(self->m_context.data()))
            link->setIsLoading(false);
        self->m_originalYOffset = 0;
    }(self);
}

void ImagePanel::Image_ManipulationDelta(double zoomFactor, double cumulativeY)
{
    if (zoomFactor != 1.0)
        return;
    // Recomputed on every step, so a drag that goes back below the line no longer closes.
    SetSwipeComplete(cumulativeY < -50);
    if (cumulativeY >= 0)
        return;
    SetOffset(cumulativeY);
}

void ImagePanel::Image_ManipulationCompleted()
{
    Release();
}

QCoro::Task<> ImagePanel::Release()
{
    QPointer<ImagePanel> self(this);
    // Read before the flag is cleared; the next drag then starts without an old decision.
    const bool close = m_isSwipeComplete;
    SetSwipeComplete(false);
    if (!close) {
        SetOffset(m_originalYOffset);
        emit animateOffset(m_originalYOffset, 0);
        co_return;
    }
    emit animateOffset(-m_gridHeight, 200);
    // Waits as long as the animation runs, so the link closes only after the picture has left.
    co_await platform::Delay(200ms);
    if (!self)
        co_return;
    SetOffset(-m_gridHeight);
    if (auto *link = qobject_cast<TappedLink *>(m_context.data()))
        link->Close();
}

void ImagePanel::MenuFlyoutItem_Click()
{
    auto *link = qobject_cast<TappedLink *>(m_context.data());
    if (!link)
        return;
    // The address is a parameter, not a capture: the coroutine keeps its parameters, while
    // captures would die with the temporary lambda.
    [](QString url) -> QCoro::Task<> {
        if (co_await Functions::ImageFunctions::Save(url))
            co_await prompts::ShowDone(QStringLiteral("The image has been saved to your Saved Pictures folder."));
    }(link->Url());
}

void ImagePanel::SetOffset(double y)
{
    if (y == m_offsetY)
        return;
    m_offsetY = y;
    emit ImageOffsetYChanged();
}

void ImagePanel::SetSwipeComplete(bool value)
{
    if (value == m_isSwipeComplete)
        return;
    m_isSwipeComplete = value;
    emit IsSwipeCompleteChanged();
}
