/*
 * Turns a header mode into offset and opacity animations on the parts of the page's header. A new
 * mode runs from SetHeaderMode through OnHeaderModeChanged to ShowDefaultHeader or HideHeader,
 * which let the subclass capture its resting offsets and then hand a table of rows to Run. The
 * size handler works beside this path and sets the visibility of one part directly, so showing the
 * band has to make that part visible again before it animates. The compact header can also be
 * moved away without a mode change, by a signal from the settings view.
 */
#include "CustomControls/HeaderControls.h"

#include "core/models/ViewRecords.h"
#include "core/viewmodel/MainPageViewModel.h"
#include "core/viewmodel/ViewEvents.h"
#include "platform/Delay.h"

using namespace std::chrono_literals;

namespace customcontrols {
namespace {
// No delay and a delay of 0 are the same here.
AnimationRow Y(const char *part, qreal target, int duration, int delay = 0)
{
    return {QString::fromLatin1(part), VisualProperty::OffsetY, target, duration, delay};
}
AnimationRow Opacity(const char *part, qreal target, int duration, int delay = 0)
{
    return {QString::fromLatin1(part), VisualProperty::Opacity, target, duration, delay};
}
} // namespace

// A null part and a part without an offset both give none, so callers can tell them from a real
// offset of 0.
std::optional<qreal> OffsetY(QQuickItem *part)
{
    QObject *offset = part ? behaviors::OffsetTransform(part, false) : nullptr;
    if (!offset)
        return std::nullopt;
    return offset->property("y").toReal();
}

void SetOffsetY(QQuickItem *part, qreal y)
{
    if (QObject *offset = part ? behaviors::OffsetTransform(part, false) : nullptr)
        offset->setProperty("y", y);
}

HeaderControlBase::HeaderControlBase(QQuickItem *parent) : QQuickItem(parent) {}

void HeaderControlBase::SetHeaderMode(int mode)
{
    // An empty m_mode equals no int, so even a first mode of 0 gets past this check.
    if (m_mode == mode)
        return;
    m_mode = mode;
    emit HeaderModeChanged();
    // Before completion the mode is only stored. If several are set while the markup builds,
    // componentComplete applies just the last one.
    if (isComponentComplete())
        OnHeaderModeChanged();
}

void HeaderControlBase::componentComplete()
{
    QQuickItem::componentComplete();
    if (m_mode)
        OnHeaderModeChanged();
}

void HeaderControlBase::SetDataContext(MainPageViewModel *context)
{
    if (m_dataContext == context)
        return;
    m_dataContext = context;
    emit DataContextChanged();
}

MainPageViewModel *HeaderControlBase::ViewModel() const
{
    return m_dataContext;
}

// The first entry with a matching objectName wins, and entries that hold no item are passed over.
// A null result is normal: callers check for it.
QQuickItem *HeaderControlBase::Part(const QString &name) const
{
    for (const QVariant &entry : m_parts)
        if (auto *part = entry.value<QQuickItem *>(); part && part->objectName() == name)
            return part;
    return nullptr;
}

void HeaderControlBase::OnHeaderModeChanged()
{
    // Both callers make sure a mode is set before this dereference. A number outside the known
    // modes changes nothing, and animations already running go on.
    switch (Mode(*m_mode)) {
    case Mode::Default:
        ShowDefaultHeader();
        break;
    case Mode::Small:
    case Mode::SmallWithButtons:
    case Mode::Hidden:
        HideHeader();
        break;
    default:
        break;
    }
}

void HeaderControlBase::Run(const QList<AnimationRow> &rows)
{
    // Animations that ended by themselves have deleted themselves, which leaves null pointers
    // here. The list is emptied before the stops, so it then holds only the new change's
    // animations.
    for (const QPointer<QAbstractAnimation> &running : std::exchange(m_running, {}))
        if (running)
            running->stop();
    for (const AnimationRow &row : rows)
        if (QAbstractAnimation *animation = behaviors::Build(row, Part(row.part), this)) {
            // The animation owns its own end of life, so m_running may only watch it. A row for
            // which Build returns nothing is skipped and the others still run.
            animation->start(QAbstractAnimation::DeleteWhenStopped);
            m_running.append(animation);
        }
}

void HeaderControlBase::ShowDefaultHeader()
{
    // The capture has to come before ShowRows, because the compact header builds its rows from the
    // captured offsets.
    InitializeProperties();
    Run(ShowRows());
}

void HeaderControlBase::HideHeader()
{
    // Capturing before the parts move matters here: taken after a hide, the resting offset would
    // be recorded as -48.
    InitializeProperties();
    Run(HideRows());
}

void HeaderControlBase::UserControl_SizeChanged()
{
    QQuickItem *part = Part(SizePart());
    if (!part || !m_mode)
        return;
    const Mode mode = Mode(*m_mode);
    if (mode == Mode::Default || mode == Mode::Small)
        part->setVisible(true);
    else if (mode == Mode::SmallWithButtons || mode == Mode::Hidden)
        part->setVisible(false);
}

void HeaderControlBase::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        UserControl_SizeChanged();
}

QList<AnimationRow> AppHeaderControl::HideTable()
{
    // Each row gives target, duration and delay. The title starts at once, and imgHeader ends
    // last, at 200 + 300 = 500.
    return {Y("header", -96, 250, 200),         Opacity("gridIcon", 0, 150, 100), Y("gridIcon", -48, 300, 100),
            Y("panelHeaderButtons", -48, 250, 100), Y("imgHeader", -16, 300, 200),  Y("gridtbHeader", -48, 300, 0),
            Opacity("gridtbHeader", 0, 300, 0)};
}

QList<AnimationRow> AppHeaderControl::ShowTable()
{
    // gridIcon comes to rest at 40, not 0. The title ends last, at 200 + 350 = 550.
    return {Y("header", 0, 300),          Opacity("gridIcon", 1, 300, 50), Y("gridIcon", 40, 300, 75),
            Y("panelHeaderButtons", 0, 300, 150), Y("imgHeader", 0, 300),        Y("gridtbHeader", 0, 350, 200),
            Opacity("gridtbHeader", 1, 300, 200)};
}

void AppHeaderControl::ShowDefaultHeader()
{
    if (QQuickItem *title = Part(QStringLiteral("gridtbHeader")))
        title->setVisible(true);
    HeaderControlBase::ShowDefaultHeader();
}

AppHeaderControlCompact::AppHeaderControlCompact(QQuickItem *parent) : HeaderControlBase(parent)
{
    // The returned task is dropped, but the coroutine keeps running on its own until it finishes.
    connect(&SettingsViewEvents::Instance(), &SettingsViewEvents::HideHeader, this, [this] { SettingsView_HideHeader(); });
}

QList<AnimationRow> AppHeaderControlCompact::HideTable()
{
    return {Y("headerTextPanel", -48, 300), Y("gridIcon", -48, 300, 100), Y("btnHamburgerTop", -48, 300, 150),
            Y("btnSearch", -48, 300, 150), Y("btnSideBar", -48, 300, 150), Y("backDropPanel", -48, 300, 200)};
}

QList<AnimationRow> AppHeaderControlCompact::ShowTable(std::optional<qreal> headerTextPanel, std::optional<qreal> icon)
{
    return {Y("headerTextPanel", headerTextPanel.value_or(0), 300, 100), Y("gridIcon", icon.value_or(0), 300),
            Y("btnHamburgerTop", 0, 300), Y("btnSearch", 0, 300), Y("btnSideBar", 0, 300), Y("backDropPanel", 0, 300, 0)};
}

void AppHeaderControlCompact::InitializeProperties()
{
    // A part that is not found stays empty and is tried again at the next mode change. One already
    // captured is never overwritten, so a later hidden offset cannot replace it.
    auto capture = [this](const char *name, std::optional<qreal> &into) {
        if (!into)
            into = OffsetY(Part(QString::fromLatin1(name)));
    };
    capture("headerTextPanel", m_originalHeaderTextPanelOffset);
    capture("gridIcon", m_originalIconOffset);
    capture("btnSideBar", m_originalSidebarOffset);
    capture("btnHamburgerTop", m_originalMenuOffset);
    m_visualsTaken = m_originalIconOffset && m_originalHeaderTextPanelOffset;
}

void AppHeaderControlCompact::ShowDefaultHeader()
{
    if (QQuickItem *sideBar = Part(QStringLiteral("btnSideBar")))
        sideBar->setVisible(true);
    HeaderControlBase::ShowDefaultHeader();
}

QCoro::Task<> AppHeaderControlCompact::SettingsView_HideHeader()
{
    // The control may be destroyed during the delay, so it is watched from before the wait and
    // checked after it.
    QPointer<AppHeaderControlCompact> self(this);
    co_await platform::Delay(50ms);
    // Before the first mode change there is nothing taken to move.
    if (!self || !m_visualsTaken)
        co_return;
    // Both parts jump without animation to -48, the same place HideTable takes them.
    SetOffsetY(Part(QStringLiteral("gridIcon")), -48);
    SetOffsetY(Part(QStringLiteral("headerTextPanel")), -48);
}

} // namespace customcontrols
