/*
 * Turns a point, or an item already known to be hit, into a tap's arguments. At descends from the
 * root through the visible children under the point, converting the point to each child's
 * coordinates on the way, then hands the innermost item to Of, which climbs back up to find the
 * entry.
 */
#include "platform/TappedEventArgs.h"

namespace platform {

TappedEventArgs TappedEventArgs::At(QQuickItem *root, QPointF point)
{
    if (!root)
        return {};
    QQuickItem *hit = root;
    // childAt takes the topmost child; hidden children are not hits.
    for (;;) {
        QQuickItem *child = nullptr;
        const auto children = hit->childItems();
        for (auto it = children.crbegin(); it != children.crend(); ++it) {
            QQuickItem *c = *it;
            if (c->isVisible() && c->contains(c->mapFromItem(hit, point))) {
                child = c;
                break;
            }
        }
        if (!child)
            break;
        point = child->mapFromItem(hit, point);
        hit = child;
    }
    return Of(hit, root);
}

TappedEventArgs TappedEventArgs::Of(QQuickItem *source, QQuickItem *root)
{
    TappedEventArgs args;
    if (!source)
        return args;
    args.OriginalSource = source;
    args.OriginalSourceName = source->objectName();
    // The root's own entry still counts, but the climb ends there and does not look at its
    // parents.
    for (QQuickItem *item = source; item; item = item == root ? nullptr : item->parentItem()) {
        const QVariant entry = item->property("modelData");
        if (entry.isValid()) {
            args.Entry = entry;
            break;
        }
    }
    return args;
}

} // namespace platform
