#pragma once
// The scroll-linked numbers of the swipe and fancy post views, as markup binds them. `ty` is the
// list's translation: originY - contentY (negative while scrolled down, positive while pulled).
#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <algorithm>

class ScrollEffects : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    // The scrolled distance as a share of the content's height; no height gives 0.
    Q_INVOKABLE static qreal progress(qreal ty, qreal clampSize)
    {
        return clampSize > 0 ? std::clamp(-ty / clampSize, 0.0, 1.0) : 0.0;
    }
    // The content moves up at 0.6 of the list's speed until it has scrolled out.
    Q_INVOKABLE static qreal parallaxOffset(qreal ty, qreal progress) { return progress < 1 ? -ty * 0.4 : 0; }
    Q_INVOKABLE static qreal blurAmount(qreal progress) { return 8 * progress; }
    // The content's parent shrinks to 0.8 about its bottom centre.
    Q_INVOKABLE static qreal parentScale(qreal progress) { return 1 + (0.8 - 1) * progress; }
    // A pull beyond the top zooms the content, up to 1.225 at 150 px.
    Q_INVOKABLE static qreal pullScale(qreal ty) { return 1 + 0.075 * std::clamp(ty / 50, 0.0, 3.0); }
    // The blur covers the content past 10 px; in a flip item only within the first screen.
    Q_INVOKABLE static bool blurAttached(qreal offset, qreal viewHeight, bool flipItem)
    {
        return offset > 10 && (!flipItem || offset < viewHeight);
    }
    // The swipe and fancy views show their two buttons, and pause a playing clip, past half a view.
    Q_INVOKABLE static bool pastHalf(qreal offset, qreal viewHeight) { return offset > viewHeight / 2; }
};
