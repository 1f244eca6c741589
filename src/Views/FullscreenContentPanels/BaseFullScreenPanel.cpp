#include "Views/FullscreenContentPanels/BaseFullScreenPanel.h"

#include "Views/FullscreenContentPanels/FullScreenDataTemplateSelector.h"
#include "core/session/Prompts.h"
#include "platform/SystemInfo.h"
#include "platform/Launcher.h"

#include <QSet>

namespace {
const QString kProcessRunning = QStringLiteral("processrunning");

// Kinds whose panels hold text the user is writing: only their own buttons close them.
const QSet<QString> &ComposingKinds()
{
    static const QSet<QString> kinds{QStringLiteral("selftextpost"), QStringLiteral("linkpost"),
                                     QStringLiteral("commentpost"),  QStringLiteral("getsetflair"),
                                     QStringLiteral("editpost"),     QStringLiteral("editcomment")};
    return kinds;
}
} // namespace

BaseFullScreenPanel::BaseFullScreenPanel(QQuickItem *parent) : QQuickItem(parent) {}

void BaseFullScreenPanel::SetDataContext(QObject *context)
{
    if (context == m_context)
        return;
    disconnect(m_kindConnection);
    m_context = context;
    if (auto *link = GetTappedLink())
        m_kindConnection = connect(link, &::TappedLink::LinkTypeChanged, this, &BaseFullScreenPanel::Rebuild);
    emit DataContextChanged();
    Rebuild();
}

void BaseFullScreenPanel::Rebuild()
{
    // Built once the opener has set the link after the kind, as a template is applied after the
    // change that chose it; changes in one go build one panel.
    if (m_rebuildPending)
        return;
    m_rebuildPending = true;
    // The old panel goes at once, so it never sees the link meant for the next one.
    emit buildPanel(QUrl(), nullptr);
    QMetaObject::invokeMethod(this, &BaseFullScreenPanel::BuildPanel, Qt::QueuedConnection);
}

void BaseFullScreenPanel::BuildPanel()
{
    m_rebuildPending = false;
    m_panelType = FullScreenDataTemplateSelector::SelectTemplateCore(m_context);
    ++m_builds;
    emit PanelChanged();
    emit buildPanel(FullScreenDataTemplateSelector::TemplateUrl(m_panelType), GetTappedLink());
}

void BaseFullScreenPanel::UserControl_Loaded()
{
    const bool visible = !platform::IsTouchPhone();
    if (visible != m_backVisible) {
        m_backVisible = visible;
        emit BackButtonVisibleChanged();
    }
}

void BaseFullScreenPanel::btnBack_Tapped()
{
    if (auto *link = GetTappedLink(); link && !link->HandBackStepToPanel())
        link->ClosePanel();
}

bool BaseFullScreenPanel::TapCloses(const ::TappedLink &link, const QQuickItem *hit)
{
    // Exactly a plain grid (an Item), not a control or picture derived from one.
    if (!hit || qstrcmp(hit->metaObject()->className(), "QQuickItem") != 0)
        return false;
    if (ComposingKinds().contains(link.LinkType()))
        return false;
    if (link.LinkType() == QLatin1String("accountlogin") && link.Url() == kProcessRunning)
        return false;
    return hit->objectName() == QLatin1String("fullScreenPanelGrid") || hit->objectName().isEmpty();
}

void BaseFullScreenPanel::Grid_Tapped(QQuickItem *hit)
{
    auto *link = GetTappedLink();
    if (link && TapCloses(*link, hit))
        link->Close();
}

void BaseFullScreenPanel::btnOpenInBrowser_Click()
{
    auto *link = GetTappedLink();
    if (!link)
        return;
    [](QString url) -> QCoro::Task<> {
        if (!co_await platform::Launcher::LaunchUriAsync(QUrl(url)))
            co_await prompts::ShowDialog(QStringLiteral("Error launching browser."));
    }(link->Url());
}

QQuickItem *BaseFullScreenPanel::ElementAt(qreal x, qreal y) const
{
    QQuickItem *at = const_cast<BaseFullScreenPanel *>(this);
    QPointF point(x, y);
    for (;;) {
        QQuickItem *child = at->childAt(point.x(), point.y());
        if (!child || !child->isVisible())
            return at;
        point = at->mapToItem(child, point);
        at = child;
    }
}
