/*
 * Answers a double tap by asking the viewer, after a short scaled delay, to move to the given
 * position at a new zoom.
 */
#include "CustomControls/DoubleTapZoom.h"

#include "platform/Delay.h"

#include <QGuiApplication>
#include <QPointer>
#include <QStyleHints>
#include <QTimer>
#include <QVariant>

using namespace std::chrono_literals;

int DoubleTapZoom::DoubleTapInterval()
{
    return QGuiApplication::styleHints()->mouseDoubleClickInterval();
}

void DoubleTapZoom::sv_DoubleTapped(QObject *viewer, qreal x, qreal y)
{
    if (!viewer)
        return;
    const double zoom = TargetZoom(viewer->property("zoomFactor").toDouble());
    // The zoom is settled at the tap, before the wait. A viewer destroyed meanwhile cancels the
    // call.
    QPointer<QObject> guard(viewer);
    QTimer::singleShot(platform::Scaled(100ms), viewer, [guard, x, y, zoom] {
        if (guard)
            QMetaObject::invokeMethod(guard, "changeView", Q_ARG(QVariant, x), Q_ARG(QVariant, y), Q_ARG(QVariant, zoom));
    });
}
