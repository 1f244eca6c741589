#pragma once
// The "next top comment" button of every post view: brings the next top-level comment below the
// reader's position to the top of the comment list, `margin` below the viewport's top. A row less
// than `threshold` below the viewport's top counts as already reached.
#include <QObject>
#include <QPropertyAnimation>
#include <QtQml/qqmlregistration.h>

#include <QQuickItem>

class NextTopComment : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    // The two distances of the tap mode and of the swipe and fancy modes.
    static constexpr qreal TapThreshold = 6, TapMargin = 0;
    static constexpr qreal OffsetThreshold = 96, OffsetMargin = 90;

    // `list` is a ListView over comment rows (each with `commentDepth`). Returns the row it
    // scrolls to, or -1 when nothing scrolls. The scroll is animated.
    Q_INVOKABLE static int go(QQuickItem *list, qreal threshold, qreal margin);
    Q_INVOKABLE static int goTapMode(QQuickItem *list) { return go(list, TapThreshold, TapMargin); }
    Q_INVOKABLE static int goOffsetMode(QQuickItem *list) { return go(list, OffsetThreshold, OffsetMargin); }
    // The list's animated scroll to `contentY`, which replaces one still running.
    static QPropertyAnimation *ScrollTo(QQuickItem *list, qreal contentY);
};
