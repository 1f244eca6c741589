#pragma once
#include <QObject>
#include <QPointF>
#include <QtQml/qqmlregistration.h>

// The double-tap zoom of the picture panels: 100 ms after the tap, a viewer at exactly 1.0 zooms
// to 2.0 at the tap point, any other factor back to 1.0. Each tap schedules its own step.
class DoubleTapZoom : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // How long a first tap waits for a second before it counts as one tap (the desktop's setting).
    Q_PROPERTY(int doubleTapInterval READ DoubleTapInterval CONSTANT)
public:
    using QObject::QObject;
    static int DoubleTapInterval();
    // `viewer` is a ZoomScrollViewer (its zoomFactor and changeView); x, y the tap relative to it.
    Q_INVOKABLE static void sv_DoubleTapped(QObject *viewer, qreal x, qreal y);
    // The factor the step goes to from `current`.
    static double TargetZoom(double current) { return current == 1.0 ? 2.0 : 1.0; }
};
