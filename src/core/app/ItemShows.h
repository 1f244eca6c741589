#pragma once
#include <QQuickItem>
#include <QQuickWindow>

namespace itemshows {

// Whether a user sees the item: visible, not faded out, its centre inside every clipping ancestor
// and inside the window.
inline bool Showing(const QQuickItem *item)
{
    if (!item || !item->isVisible() || !item->window() || item->width() <= 0 || item->height() <= 0)
        return false;
    for (const QQuickItem *at = item; at; at = at->parentItem())
        if (at->opacity() <= 0.01)
            return false;
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    for (const QQuickItem *at = item->parentItem(); at; at = at->parentItem())
        if (at->clip() && !at->mapRectToScene(QRectF(0, 0, at->width(), at->height())).contains(centre))
            return false;
    return QRectF(QPointF(), item->window()->size()).contains(centre);
}

} // namespace itemshows
