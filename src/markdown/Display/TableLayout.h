#pragma once
#include <QRectF>
#include <QSizeF>
#include <vector>

// The table panel's layout as pure functions over sizes; the Qt Quick panel measures its cells
// and hands the sizes here.
namespace Markdown::Display::TableLayout {

// Columns narrower than an equal share keep their natural width; the rest share what is left.
std::vector<double> ColumnWidths(const std::vector<double> &naturalWidths, double availableWidth,
                                 double borderThickness);

struct CellHeight
{
    int Row;
    double Height; // measured at its column's width
};
std::vector<double> RowHeights(int rowCount, const std::vector<CellHeight> &cells);

QSizeF DesiredSize(const std::vector<double> &columnWidths, const std::vector<double> &rowHeights,
                   double borderThickness);

// The measured arrays, and whether a measure made them (a table of no columns has none).
struct Measure
{
    std::vector<double> ColumnWidths;
    std::vector<double> RowHeights;
    bool Measured = false;
};

// The columns' left and the rows' top edges, worked out once per arrange: adding up the sizes
// before each cell instead costs the square of the row count.
struct Edges
{
    std::vector<double> Lefts;
    std::vector<double> Tops;
};

// Throw std::logic_error("Expected Measure to be called first.") before a measure.
Edges CellEdges(const Measure &measure, double borderThickness);
QRectF CellRect(const Measure &measure, const Edges &edges, int row, int column);
std::vector<QRectF> VerticalLines(const Measure &measure, double borderThickness, QSizeF finalSize);
std::vector<QRectF> HorizontalLines(const Measure &measure, double borderThickness, QSizeF finalSize);

} // namespace Markdown::Display::TableLayout
