#pragma once
// The quiet guides beside a nested comment: one line per level it is nested under, all drawn by one
// item. A rectangle per level cost every reused row new items and the renderer a node per level.
#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

class DepthGuides : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int levels READ Levels WRITE SetLevels NOTIFY levelsChanged)
    Q_PROPERTY(QColor color READ Color WRITE SetColor NOTIFY colorChanged)
public:
    // Line i is one unit wide at x = i * Step + Offset.
    static constexpr int Step = 10;
    static constexpr int Offset = 4;

    explicit DepthGuides(QQuickItem *parent = nullptr);

    int Levels() const { return m_levels; }
    void SetLevels(int levels);
    QColor Color() const { return m_color; }
    void SetColor(const QColor &color);

    void paint(QPainter *painter) override;

signals:
    void levelsChanged();
    void colorChanged();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    int m_levels = 0;
    QColor m_color;
};
