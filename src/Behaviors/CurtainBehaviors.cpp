/*
 * Turns a request to open or close the comments into a batch of animation rows and runs it on
 * parts found by name. CurtainBehavior2 opens either when its flag rises or when a size change
 * finds the flag up but no slide run yet; both paths use the curtainDistance last measured by the
 * size handler. CurtainBehavior runs the same rows on parts handed to it through setters and
 * measures its distance from their heights.
 */
#include "Behaviors/CurtainBehaviors.h"

#include "platform/Delay.h"

namespace behaviors {

// Targets are absolute: with a distance of 638 the main part ends at -638 wherever it started. The
// counter waits 500 ms, so it starts to show while the title is in its last 100 ms of fading.
QList<AnimationRow> CurtainOpenRows(qreal curtainDistance, qreal listOpen)
{
    return {{CurtainParts::Main, VisualProperty::OffsetY, -curtainDistance, 400, 0},
            {CurtainParts::Arrow, VisualProperty::RotationAngleInDegrees, 180, 400, 300},
            {CurtainParts::List, VisualProperty::OffsetY, listOpen, 400, 0},
            {CurtainParts::Title, VisualProperty::Opacity, 0, 600, 0},
            {CurtainParts::Counter, VisualProperty::Opacity, 1, 400, 500}};
}

QList<AnimationRow> CurtainCloseRows()
{
    return {{CurtainParts::Main, VisualProperty::OffsetY, 0, 400, 0},
            {CurtainParts::Arrow, VisualProperty::RotationAngleInDegrees, 0, 400, 300},
            {CurtainParts::List, VisualProperty::OffsetY, kCurtainListRest, 400, 0},
            {CurtainParts::Title, VisualProperty::Opacity, 1, 400, 0},
            {CurtainParts::Counter, VisualProperty::Opacity, 0, 200, 0}};
}

void CurtainBehavior2::OnAttached()
{
    rootGrid = AssociatedObject();
    GetChildControlsAndVisuals();
    connect(rootGrid, &QQuickItem::heightChanged, this, &CurtainBehavior2::RootGrid_SizeChanged);
    connect(rootGrid, &QQuickItem::widthChanged, this, &CurtainBehavior2::RootGrid_SizeChanged);
    // A root that already has its size may send no further change signal, so the first measurement
    // is made here.
    if (rootGrid->height() > 0)
        RootGrid_SizeChanged();
}

void CurtainBehavior2::SetViewingComments(bool viewing)
{
    if (m_viewingComments == viewing)
        return;
    // Stored before the slide is tried: when the parts are not found yet, OpenCurtain returns with
    // m_opened still false, and a later size change can open the curtain.
    m_viewingComments = viewing;
    emit ViewingCommentsChanged();
    if (viewing)
        OpenCurtain();
    else
        CloseCurtain();
}

// Runs before every measurement and slide. A part is looked up only while its pointer is null, so
// its setup is done once per item found, and a destroyed part is looked up anew.
void CurtainBehavior2::GetChildControlsAndVisuals()
{
    if (!rootGrid)
        return;
    if (!mainVisual)
        mainVisual = FindPart(rootGrid, CurtainParts::Main);
    if (!arrowVisual) {
        arrowVisual = FindPart(rootGrid, CurtainParts::Arrow);
        if (arrowVisual)
            arrowVisual->setTransformOrigin(QQuickItem::Center);
    }
    if (!lstView)
        lstView = FindPart(rootGrid, CurtainParts::List);
    if (!titleContentVisual)
        titleContentVisual = FindPart(rootGrid, CurtainParts::Title);
    if (!stripVisual) {
        stripVisual = FindPart(rootGrid, CurtainParts::Strip);
        if (stripVisual)
            connect(stripVisual, &QQuickItem::heightChanged, this, &CurtainBehavior2::RootGrid_SizeChanged);
    }
    if (!largeCommentCounterVisual) {
        largeCommentCounterVisual = FindPart(rootGrid, CurtainParts::Counter);
        if (largeCommentCounterVisual)
            largeCommentCounterVisual->setOpacity(0);
    }
}

QQuickItem *CurtainBehavior2::PartOf(const QString &name) const
{
    if (name == CurtainParts::Main)
        return mainVisual;
    if (name == CurtainParts::Arrow)
        return arrowVisual;
    if (name == CurtainParts::List)
        return lstView;
    if (name == CurtainParts::Title)
        return titleContentVisual;
    return largeCommentCounterVisual;
}

qreal CurtainBehavior2::TitleSpace() const
{
    return stripVisual ? std::max(kCurtainTitleSpace, stripVisual->height()) : kCurtainTitleSpace;
}

void CurtainBehavior2::RootGrid_SizeChanged()
{
    if (!rootGrid)
        return;
    // The lookup comes first because TitleSpace reads the strip's height. A root 800 high with the
    // usual strip gives 800 - 162 = 638.
    GetChildControlsAndVisuals();
    curtainDistance = rootGrid->height() - TitleSpace();
    if (lstView)
        lstView->setHeight(curtainDistance);
    if (m_viewingComments && !m_opened && curtainDistance > 0) {
        OpenCurtain();
        return;
    }
    // An open curtain follows the new size at once.
    if (mainVisual && Offset(mainVisual).y() < 0 && m_viewingComments) {
        // With a root of 800 and a strip of 200, the main part goes to -600 and the list to 200 +
        // 163 - 162 = 201.
        SetOffset(mainVisual, {0, -curtainDistance});
        if (lstView)
            SetOffset(lstView, {0, TitleSpace() + kCurtainListOpen - kCurtainTitleSpace});
    }
}

void CurtainBehavior2::OpenCurtain()
{
    GetChildControlsAndVisuals();
    // The layouts that carry the curtain hold all five parts; without them nothing moves.
    if (!mainVisual || !arrowVisual || !lstView || !titleContentVisual || !largeCommentCounterVisual)
        return;
    m_opened = true;
    // An animation runs from the value it finds, so the list is put at 350 first to give it the
    // same rise at each opening.
    SetOffset(lstView, {0, kCurtainListRest});
    Run(CurtainOpenRows(curtainDistance, TitleSpace() + kCurtainListOpen - kCurtainTitleSpace));
}

void CurtainBehavior2::Run(const QList<AnimationRow> &rows)
{
    // Two batches would write the same properties, so the old one stops first and the new one
    // carries on from the values reached.
    if (m_running)
        m_running->stop();
    m_running = StartBatch(rows, [this](const QString &name) { return PartOf(name); }, this);
}

void CurtainBehavior2::CloseCurtain()
{
    GetChildControlsAndVisuals();
    if (!mainVisual || !arrowVisual || !lstView || !titleContentVisual || !largeCommentCounterVisual)
        return;
    m_opened = false;
    Run(CurtainCloseRows());
}

QQuickItem *CurtainBehavior::PartOf(const QString &name) const
{
    if (name == CurtainParts::Main)
        return AssociatedObject();
    if (name == CurtainParts::Arrow)
        return m_arrow;
    if (name == CurtainParts::List)
        return m_parallax;
    if (name == CurtainParts::Title)
        return m_title;
    return m_counter;
}

void CurtainBehavior::SetIsClosed(bool value)
{
    // m_changed lets the first call through even when it asks for true, the value isClosed starts
    // with.
    if (m_changed && isClosed == value)
        return;
    m_changed = true;
    isClosed = value;
    if (!AssociatedObject() || !m_arrow || !m_parallax || !m_title || !m_counter)
        return;
    m_arrow->setTransformOrigin(QQuickItem::Center);
    if (value) {
        SetOffset(m_parallax, {0, kCurtainListRest});
        StartBatch(CurtainOpenRows(distance), [this](const QString &name) { return PartOf(name); }, this);
    } else {
        StartBatch(CurtainCloseRows(), [this](const QString &name) { return PartOf(name); }, this);
    }
}

void CurtainBehavior::SetContent(QQuickItem *item)
{
    if (m_content)
        m_content->disconnect(this);
    m_content = item;
    if (item)
        connect(item, &QQuickItem::heightChanged, this, [this] { Content_SizeChanged(); });
    UpdateDistance();
}

void CurtainBehavior::SetArrow(QQuickItem *item)
{
    m_arrow = item;
    if (item)
        item->setTransformOrigin(QQuickItem::Center);
}

void CurtainBehavior::SetParallaxContent(QQuickItem *item)
{
    m_parallax = item;
    if (item)
        item->setHeight(distance);
}

void CurtainBehavior::SetTitleContent(QQuickItem *item)
{
    m_title = item;
    UpdateDistance();
}

void CurtainBehavior::SetLargeCommentCounter(QQuickItem *item)
{
    m_counter = item;
    if (item)
        item->setOpacity(0);
}

void CurtainBehavior::UpdateDistance()
{
    // Content of 700 and a title of 100 give 700 + 100 - 162 = 638; a missing item counts as 0.
    distance = (m_content ? m_content->height() : 0) + (m_title ? m_title->height() : 0) - kCurtainTitleSpace;
    if (m_parallax)
        m_parallax->setHeight(distance);
}

// Puts a raised curtain (isClosed is true) in its new place without animation. The behaviour can
// be destroyed during the 10 ms wait, so self is tested before a member is read.
QCoro::Task<> CurtainBehavior::Content_SizeChanged()
{
    UpdateDistance();
    if (!m_changed || !isClosed || !AssociatedObject())
        co_return;
    SetOffset(AssociatedObject(), {0, -distance});
    QPointer<CurtainBehavior> self(this);
    co_await platform::Delay(std::chrono::milliseconds(10));
    if (self && m_parallax)
        SetOffset(m_parallax, {0, kCurtainListOpen});
}

} // namespace behaviors
