#pragma once
// Fades: AutoFadeInOutBehavior fades its item in or out when isVisible changes and hides it once a
// fade-out has ended; AnimatedListViewBehavior slides and fades in the first ten rows of a list,
// one after the other.
#include "Behaviors/AnimationRows.h"
#include "Behaviors/Behavior.h"

#include <QHash>
#include <QPointer>
#include <optional>

namespace behaviors {

class AutoFadeInOutBehavior : public behaviors::Behavior
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isVisible READ IsVisible WRITE SetIsVisible NOTIFY IsVisibleChanged)
public:
    static constexpr int kFadeMs = 400;
    explicit AutoFadeInOutBehavior(QObject *parent = nullptr) : Behavior(parent) {}
    // False until something sets it (markup always binds it).
    bool IsVisible() const { return m_visible.value_or(false); }
    void SetIsVisible(bool visible);

signals:
    void IsVisibleChanged();
    // A fade-out ended (whether it then hid the item or a fade-in had come first).
    void FadeOutFinished();

private:
    void FadeOut();
    void FadeIn();
    void ScopedBatchFadeOut_Completed();

    std::optional<bool> m_visible;
    QPointer<QAbstractAnimation> scopedBatchFadeOut;
};

class AnimatedListViewBehavior : public behaviors::Behavior
{
    Q_OBJECT
    QML_ELEMENT
public:
    static constexpr int kAnimatedRows = 10;
    explicit AnimatedListViewBehavior(QObject *parent = nullptr) : Behavior(parent) {}
    // The entrance of row `index`: its "mainPanel" slides from -150 and fades in, index × 100 ms late.
    static QList<AnimationRow> EntranceRows(int index);

signals:
    // A row's entrance started.
    void EntranceStarted(int index, QQuickItem *panel);

protected:
    void OnAttached() override;

private:
    void ScheduleScan();
    void LstView_ContainerContentChanging();

    QPointer<QQuickItem> lstView;
    bool m_scanQueued = false;
    QHash<int, QPointer<QQuickItem>> m_animated;
};

} // namespace behaviors
