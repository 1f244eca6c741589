/*
 * Starts fades and row entrances as animation batches on the attached item or on the rows of an
 * attached list. The fade follows a visibility flag and hides the item only when the fade-out's
 * end finds the flag still down. The list side queues a scan whenever the content's children
 * change, and the scan remembers which item it animated at each index.
 */
#include "Behaviors/FadeBehaviors.h"

namespace behaviors {

void AutoFadeInOutBehavior::SetIsVisible(bool visible)
{
    // The flag starts unset, so a first assignment of false also counts as a change.
    if (m_visible == visible)
        return;
    m_visible = visible;
    emit IsVisibleChanged();
    if (!AssociatedObject())
        return;
    if (visible)
        FadeIn();
    else
        FadeOut();
}

void AutoFadeInOutBehavior::FadeOut()
{
    QPointer<QQuickItem> element = AssociatedObject();
    // A replaced fade-out must not report its end, so only the newest one reaches the completion
    // handler.
    if (scopedBatchFadeOut)
        scopedBatchFadeOut->disconnect(this);
    scopedBatchFadeOut = StartBatch({{QString(), VisualProperty::Opacity, 0, kFadeMs, 0}}, [element](const QString &) { return element.data(); }, this);
    connect(scopedBatchFadeOut, &QAbstractAnimation::finished, this, &AutoFadeInOutBehavior::ScopedBatchFadeOut_Completed);
}

void AutoFadeInOutBehavior::ScopedBatchFadeOut_Completed()
{
    // A fade-in that came before the end keeps the item shown.
    if (!IsVisible() && AssociatedObject())
        AssociatedObject()->setVisible(false);
    emit FadeOutFinished();
}

void AutoFadeInOutBehavior::FadeIn()
{
    QPointer<QQuickItem> element = AssociatedObject();
    element->setVisible(true);
    element->setOpacity(0);
    StartBatch({{QString(), VisualProperty::Opacity, 1, kFadeMs, 0}}, [element](const QString &) { return element.data(); }, this);
}

QList<AnimationRow> AnimatedListViewBehavior::EntranceRows(int index)
{
    const QString panel = QStringLiteral("mainPanel");
    // Both rows share one delay, so slide and fade stay in step: index 3 starts at 300 ms and ends
    // at 750 ms.
    return {{panel, VisualProperty::OffsetX, 0, 450, index * 100}, {panel, VisualProperty::Opacity, 1, 450, index * 100}};
}

void AnimatedListViewBehavior::OnAttached()
{
    lstView = AssociatedObject();
    // The list's own item transitions stay off, so only the entrance runs.
    for (const char *transition : {"add", "populate", "displaced", "addDisplaced"}) {
        // Checked first because setProperty on an undeclared name would add a dynamic property
        // instead.
        if (lstView->metaObject()->indexOfProperty(transition) >= 0)
            lstView->setProperty(transition, QVariant::fromValue<QObject *>(nullptr));
    }
    if (QQuickItem *content = lstView->property("contentItem").value<QQuickItem *>())
        connect(content, &QQuickItem::childrenChanged, this, &AnimatedListViewBehavior::ScheduleScan);
    ScheduleScan();
}

void AnimatedListViewBehavior::ScheduleScan()
{
    // Rows are made in bursts; they are looked at once the burst has been laid out.
    if (m_scanQueued)
        return;
    m_scanQueued = true;
    QMetaObject::invokeMethod(this, &AnimatedListViewBehavior::LstView_ContainerContentChanging, Qt::QueuedConnection);
}

void AnimatedListViewBehavior::LstView_ContainerContentChanging()
{
    // Cleared before the scan, so children that change during it can queue another.
    m_scanQueued = false;
    if (!lstView)
        return;
    for (int index = 0; index < kAnimatedRows; ++index) {
        QQuickItem *row = nullptr;
        QMetaObject::invokeMethod(lstView, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, row), Q_ARG(int, index));
        if (!row) {
            m_animated.remove(index);
            continue;
        }
        // The same item at the same index has had its entrance. An index that lost its item was
        // removed above, so whatever appears there next is animated.
        if (m_animated.value(index) == row)
            continue;
        m_animated.insert(index, row);
        // The row's "mainPanel" moves; a row without one moves whole.
        QQuickItem *panel = FindPart(row, QStringLiteral("mainPanel"));
        if (!panel)
            panel = row;
        // Set at once, not by the animation, because the last row waits 900 ms and would otherwise
        // stand in view until then.
        panel->setOpacity(0);
        SetOffset(panel, {-150, 0});
        StartBatch(EntranceRows(index), [panel](const QString &) { return panel; }, this);
        emit EntranceStarted(index, panel);
    }
}

} // namespace behaviors
