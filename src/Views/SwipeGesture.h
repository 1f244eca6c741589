#pragma once
// Swipe-to-vote on a view's items: moves them as the tracker says, colours the indicators and,
// after the release, slides everything back in 200 ms and collapses the indicators 200 ms later.
// The owning view decides what a vote does.
#include "Views/SwipeTracker.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQuickItem>

class SwipeGesture : public QObject
{
    Q_OBJECT
public:
    struct Parts {
        QPointer<QQuickItem> view;    // its width is W
        QPointer<QQuickItem> panel;   // the sliding panel
        QPointer<QQuickItem> content; // cards: moves on past the limit
        QPointer<QQuickItem> upGrid, downGrid;
        QPointer<QQuickItem> upBackground, downBackground; // rectangles ("color")
    };

    SwipeGesture(SwipeTracker::Copy copy, QObject *parent = nullptr);

    // The panel's vertical place is the markup's (the comment row keeps 4 at depth 0).
    Parts parts;

    void Started();
    void Moved(double x);
    // The release: what to vote, if anything. Call SlideBack afterwards.
    SwipeTracker::Release Completed(double x);
    QCoro::Task<> SlideBack();

    bool Armed() const { return m_tracker.Armed(); }

signals:
    // The last release's animations and wait are over.
    void Settled();

private:
    void Paint(QQuickItem *background, SwipeTracker::Brush brush);
    void Animate(QQuickItem *item, double to);

    SwipeTracker m_tracker;
    SwipeTracker::Copy m_copy;
};
