#pragma once
#include <QPointF>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QVariant>

namespace platform {

// What a tap on a list hit: the innermost visible item under the point, its objectName, and the
// entry of the delegate it sits in (the nearest "modelData" on the way up). A handler that takes
// the tap sets Handled, so the list does not act on it too.
struct TappedEventArgs
{
    QPointer<QQuickItem> OriginalSource;
    QString OriginalSourceName;
    QVariant Entry;
    bool Handled = false;

    // `point` in `root`'s coordinates; OriginalSource is `root` itself when no child is under it.
    static TappedEventArgs At(QQuickItem *root, QPointF point);
    // A tap that a control inside `root` took itself and reports (`source` is what it hit).
    static TappedEventArgs Of(QQuickItem *source, QQuickItem *root);
};

} // namespace platform
