/*
 * Follows the scroll offset of a comment list whose head is the post, and derives the button
 * visibility, clip playback and blur state from it. The list and post are set from outside;
 * fv_Loaded then puts the list at its top and hooks its contentY to Sv_ViewChanged, which does the
 * work on each scroll step. The effect getters compute their values afresh from the current offset
 * and m_clampSize, so scrolled() is raised whenever either may have changed. Taps split on
 * m_flipItem: a flip item raises events on a shared hub, a viewer emits its own signals.
 */
#include "Views/FlipView/OffsetPostView.h"

#include "CustomControls/MediaElement.h"
#include "Views/FlipView/NextTopComment.h"
#include "Views/FlipView/ScrollEffects.h"
#include "Views/ViewSupport.h"
#include "core/app/Navigation.h"
#include "core/models/VoteBoxes.h"
#include "core/viewmodel/ViewEvents.h"

#include <QMetaMethod>
#include <QTimer>

namespace {
FlipviewTitleCardSignals &Events(bool fancy)
{
    if (fancy)
        return FlipviewTitleContentViewFancyEvents::Instance();
    return FlipviewTitleContentViewSwipeCommentsEvents::Instance();
}
} // namespace

OffsetPostViewBase::OffsetPostViewBase(QQuickItem *parent) : QQuickItem(parent) {}

void OffsetPostViewBase::SetPost(::SubRedditPost *post)
{
    if (m_post == post)
        return;
    m_post = post;
    emit postChanged();
}

QVariantList OffsetPostViewBase::Awards() const
{
    return m_post ? views::AwardItems(m_post->all_awardings()) : QVariantList();
}

void OffsetPostViewBase::SetView(QQuickItem *view)
{
    if (m_view == view)
        return;
    m_view = view;
    emit modeChanged();
}

void OffsetPostViewBase::SetList(QQuickItem *list)
{
    if (m_list == list)
        return;
    // Drops every connection from the old list to this view, the hook made by fv_Loaded included.
    // The new list gets that hook when fv_Loaded runs again.
    if (m_list)
        disconnect(m_list, nullptr, this, nullptr);
    m_list = list;
    if (m_list) {
        connect(m_list, SIGNAL(contentYChanged()), this, SIGNAL(scrolled()));
        // The offset is contentY less originY, so a moved origin changes it even while contentY
        // stands still.
        connect(m_list, SIGNAL(originYChanged()), this, SIGNAL(scrolled()));
    }
    emit scrolled();
}

qreal OffsetPostViewBase::Ty() const
{
    return -VerticalOffset();
}

qreal OffsetPostViewBase::Progress() const
{
    return m_fancy ? ScrollEffects::progress(Ty(), m_clampSize) : 0;
}

qreal OffsetPostViewBase::ParallaxOffset() const
{
    return m_fancy ? ScrollEffects::parallaxOffset(Ty(), Progress()) : 0;
}

qreal OffsetPostViewBase::BlurAmount() const
{
    return m_fancy ? ScrollEffects::blurAmount(Progress()) : 0;
}

qreal OffsetPostViewBase::ParentScale() const
{
    return m_fancy ? ScrollEffects::parentScale(Progress()) : 1;
}

qreal OffsetPostViewBase::PullScale() const
{
    return m_fancy ? ScrollEffects::pullScale(Ty()) : 1;
}

QQuickItem *OffsetPostViewBase::MpElement() const
{
    return m_mpElement;
}

bool OffsetPostViewBase::IsGif() const
{
    if (!m_post)
        return false;
    // The flip item goes by the post's flag, the viewer by its type.
    return m_flipItem ? m_post->isGif() : m_post->postType() == QLatin1String("gif");
}

void OffsetPostViewBase::FindMediaElement()
{
    auto *element = GetChildren::ByName<MediaElementBase>(this, QStringLiteral("mpElement"));
    // A search that finds nothing keeps the element found earlier.
    if (!element || element == m_mpElement)
        return;
    m_mpElement = element;
    emit mpElementChanged();
}

qreal OffsetPostViewBase::VerticalOffset() const
{
    // A ListView may move its origin as row heights become known, so contentY alone doesn't tell
    // the distance from the top. With originY at -300 and contentY at -100 the offset is 200, and
    // Ty() gives -200.
    return m_list ? m_list->property("contentY").toReal() - m_list->property("originY").toReal() : 0;
}

void OffsetPostViewBase::fv_Loaded()
{
    if (!m_list)
        return;
    // A post opens at its top. A page made anew sizes its items after loading them: the list laid
    // out at no size, or under a header (the post) that has grown since, keeps a start the header
    // has outgrown and shows the comments. Laid out again from its top once it has its size.
    const auto toTop = [list = m_list] {
        if (list)
            QMetaObject::invokeMethod(list, "positionViewAtBeginning");
    };
    if (m_flipItem)
        m_list->setProperty("contentY", m_list->property("originY"));
    else
        toTop();
    if (m_list->height() <= 0) {
        // The connection is held in a shared pointer so that the handler can disconnect itself at
        // the first height above 0; later resizes then leave the reader's position alone.
        auto once = std::make_shared<QMetaObject::Connection>();
        *once = connect(m_list, &QQuickItem::heightChanged, this, [this, once, toTop] {
            if (!m_list || m_list->height() <= 0)
                return;
            disconnect(*once);
            // Runs from the event loop, after the current size change has been handled; with the
            // list as context, the call is dropped if the list is destroyed first.
            QTimer::singleShot(0, m_list, toTop);
        });
    }
    // Hooked afresh, so a second load leaves one hook.
    disconnect(m_scrollHook);
    // The signal and the handler are looked up by name at run time. Sv_ViewChanged must stay
    // invokable and keep its exact name, or the lookup yields an invalid method and scrolling is
    // no longer followed.
    const QMetaObject *list = m_list->metaObject();
    const QMetaMethod changed = list->method(list->indexOfSignal("contentYChanged()"));
    const QMetaMethod handler = metaObject()->method(metaObject()->indexOfMethod("Sv_ViewChanged()"));
    m_scrollHook = connect(m_list, changed, this, handler);
    if (IsGif())
        FindMediaElement();
    // Set for swipe views too, since the jump to the next top comment waits for it.
    m_loaded = true;
    if (!m_fancy)
        return;
    // The blur has no height until a scroll or a reset gives it one.
    m_clampSize = m_contentControl ? m_contentControl->height() : 0;
    m_contentOriginShare = 1.0 / 3;
    m_blurHeight = 0;
    m_blurAttached = false;
    emit effectsChanged();
    // Progress and the values built on it read m_clampSize but notify through scrolled(), so a new
    // clamp size needs this signal as well.
    emit scrolled();
}

void OffsetPostViewBase::SetButtonsVisible(bool visible)
{
    if (m_buttonsVisible == visible)
        return;
    m_buttonsVisible = visible;
    emit buttonsVisibleChanged();
}

void OffsetPostViewBase::SetBlur(bool attached, qreal height)
{
    if (m_blurAttached == attached && m_blurHeight == height)
        return;
    m_blurAttached = attached;
    m_blurHeight = height;
    emit effectsChanged();
}

void OffsetPostViewBase::Sv_ViewChanged()
{
    if (IsGif() && !m_mpElement)
        FindMediaElement();
    // The previous offset is kept before the new one is read, because the comparison of the two
    // gives the direction. Going from 300 to 240 in a view 800 high is upward and within the first
    // half: the buttons hide and a paused clip plays.
    m_lastVerticalOffset = m_verticalOffsetValue;
    m_verticalOffsetValue = VerticalOffset();
    const qreal viewHeight = View()->height();
    if (ScrollEffects::pastHalf(m_verticalOffsetValue, viewHeight)) {
        SetButtonsVisible(true);
        if (m_mpElement && m_mpElement->IsPlaying())
            m_mpElement->Pause();
    } else {
        SetButtonsVisible(false);
        // Scrolling back up plays the clip, whatever paused it.
        if (m_mpElement && !m_mpElement->IsPlaying() && m_lastVerticalOffset > m_verticalOffsetValue)
            m_mpElement->Play();
    }
    if (!m_fancy)
        return;
    const qreal gridHeight = m_contentParentGrid1 ? m_contentParentGrid1->height() : 0;
    if (ScrollEffects::blurAttached(m_verticalOffsetValue, viewHeight, m_flipItem))
        SetBlur(true, gridHeight);
    else
        SetBlur(false, m_blurHeight);
}

void OffsetPostViewBase::ContentParentGrid1_SizeChanged()
{
    // Size changes during the first layout are ignored, as fv_Loaded sets the starting sizes
    // itself.
    if (m_fancy && m_loaded)
        ResetAnimations();
}

void OffsetPostViewBase::ResetAnimations()
{
    const qreal gridHeight = m_contentParentGrid1 ? m_contentParentGrid1->height() : 0;
    // For a grid 500 high, a post that isn't a link gets a blur height of 500 at any offset. A
    // link post gets 500 when scrolled to 120 and 0 at exactly 0, and keeps its former height when
    // pulled to -30. The field is written directly, as effectsChanged() follows below in any case.
    if (m_post) {
        const qreal offset = VerticalOffset();
        if (m_post->postType() != QLatin1String("link"))
            m_blurHeight = gridHeight;
        else if (offset > 0)
            m_blurHeight = gridHeight;
        else if (offset == 0)
            m_blurHeight = 0;
    }
    m_contentOriginShare = m_flipItem ? 0.25 : 1.0 / 3;
    m_clampSize = m_contentControl ? m_contentControl->height() : 0;
    emit effectsChanged();
    emit scrolled();
}

void OffsetPostViewBase::btnShowPost_Click()
{
    // The top is the list's origin, which need not be 0. The scroll shares its animation with the
    // comment jumps, so it replaces a jump still running.
    if (m_list)
        NextTopComment::ScrollTo(m_list, m_list->property("originY").toReal());
}

void OffsetPostViewBase::btnGoToNextTopComment_Click()
{
    // Not before the list is hooked.
    if (m_loaded)
        NextTopComment::goOffsetMode(m_list);
}

void OffsetPostViewBase::WriteBox(int box, bool checked)
{
    views::WritePostBox(m_post, box, checked);
}

void OffsetPostViewBase::cbUpvote_Tapped()
{
    VoteTapped(true);
}

void OffsetPostViewBase::cbDownvote_Tapped()
{
    VoteTapped(false);
}

void OffsetPostViewBase::VoteTapped(bool up)
{
    if (!m_post)
        return;
    // A viewer returns before the vote is applied here; applying it as well would count the tap
    // twice once the owner handles it.
    if (!m_flipItem) {
        emit voteTapped(up);
        return;
    }
    // A local copy keeps the event on the post that was voted on, even if applying the vote leads
    // to another post being set on this view.
    QPointer<::SubRedditPost> post = m_post;
    voteboxes::Apply(*post, up ? voteboxes::Box::Up : voteboxes::Box::Down);
    emit Events(m_fancy).UpvoteDownvote(post);
}

void OffsetPostViewBase::cbSaved_Tapped()
{
    if (!m_post)
        return;
    if (m_flipItem)
        emit Events(m_fancy).SaveTapped(m_post);
    else
        emit saveTapped();
}

void OffsetPostViewBase::btnFullScreen_Click()
{
    if (!m_post)
        return;
    if (!m_flipItem) {
        emit fullScreenClicked();
        return;
    }
    // A post without a full-screen target yields an empty result, and no event is raised.
    if (const auto link = FullScreenCommandOf(*m_post))
        emit Events(m_fancy).OpenPostFullscreen(*link);
}
