/*
 * Paints one vertical line per level over the item's full height and asks for a repaint only when
 * the level count, colour or size really changes.
 */
#include "Views/DepthGuides.h"

#include <QPainter>

DepthGuides::DepthGuides(QQuickItem *parent) : QQuickPaintedItem(parent)
{
}

void DepthGuides::SetLevels(int levels)
{
    levels = std::max(levels, 0);
    if (levels == m_levels)
        return;
    m_levels = levels;
    emit levelsChanged();
    update();
}

void DepthGuides::SetColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    emit colorChanged();
    update();
}

void DepthGuides::paint(QPainter *painter)
{
    // Three levels give lines at x = 4, 14 and 24; zero levels draw nothing.
    for (int i = 0; i < m_levels; ++i)
        painter->fillRect(QRectF(i * Step + Offset, 0, 1, height()), m_color);
}

void DepthGuides::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        update();
}
