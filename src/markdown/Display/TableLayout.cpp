/*
 * Works out a table's geometry from plain numbers: column widths and row heights first, then cell
 * rectangles and grid lines. The sizes travel in a Measure that the caller fills and marks as
 * Measured; CellEdges turns them into start offsets, which CellRect then looks up. Borders run
 * around and between the cells, so n columns come with n + 1 border widths.
 */
#include "markdown/Display/TableLayout.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

namespace Markdown::Display::TableLayout {

// With natural widths 30, 200 and 300, 404 available and a border of 1, 400 is left for content
// and the first share is 133.3. The 30 is fixed, the share grows to 370 / 2 = 185, and the other
// two columns get 185.
std::vector<double> ColumnWidths(const std::vector<double> &naturalWidths, double availableWidth,
                                 double borderThickness)
{
    const size_t count = naturalWidths.size();
    std::vector<double> widths(count, 0);
    std::vector<bool> open(count, true);
    double contentWidth = availableWidth - double(count + 1) * borderThickness;
    size_t openCount = count;
    // Fixing a narrow column raises the share of the rest, so they are tested again. A pass that
    // fixes none ends the loop.
    while (openCount > 0) {
        // Borders wider than the space would make the share negative.
        const double share = std::max(0.0, contentWidth / double(openCount));
        bool fixedAny = false;
        for (size_t c = 0; c < count; ++c) {
            if (open[c] && naturalWidths[c] < share) {
                open[c] = false;
                widths[c] = naturalWidths[c];
                --openCount;
                contentWidth -= naturalWidths[c];
                fixedAny = true;
            }
        }
        if (!fixedAny) {
            for (size_t c = 0; c < count; ++c) {
                if (open[c])
                    widths[c] = share;
            }
            break;
        }
    }
    return widths;
}

std::vector<double> RowHeights(int rowCount, const std::vector<CellHeight> &cells)
{
    // Cells with a row outside the table are ignored, and a row without cells keeps height 0.
    std::vector<double> heights(size_t(std::max(rowCount, 0)), 0);
    for (const CellHeight &cell : cells) {
        if (cell.Row >= 0 && size_t(cell.Row) < heights.size())
            heights[size_t(cell.Row)] = std::max(heights[size_t(cell.Row)], cell.Height);
    }
    return heights;
}

QSizeF DesiredSize(const std::vector<double> &columnWidths, const std::vector<double> &rowHeights,
                   double borderThickness)
{
    return {std::accumulate(columnWidths.begin(), columnWidths.end(), 0.0) +
                double(columnWidths.size() + 1) * borderThickness,
            std::accumulate(rowHeights.begin(), rowHeights.end(), 0.0) +
                double(rowHeights.size() + 1) * borderThickness};
}

namespace {
void RequireMeasure(const Measure &measure)
{
    if (!measure.Measured)
        throw std::logic_error("Expected Measure to be called first.");
}

// Sizes 30, 185 and 185 with a border of 1 start at 1, 32 and 218.
std::vector<double> Starts(const std::vector<double> &sizes, double borderThickness)
{
    std::vector<double> starts;
    starts.reserve(sizes.size());
    double offset = borderThickness;
    for (double size : sizes) {
        starts.push_back(offset);
        offset += borderThickness + size;
    }
    return starts;
}
} // namespace

Edges CellEdges(const Measure &measure, double borderThickness)
{
    RequireMeasure(measure);
    return {Starts(measure.ColumnWidths, borderThickness), Starts(measure.RowHeights, borderThickness)};
}

QRectF CellRect(const Measure &measure, const Edges &edges, int row, int column)
{
    RequireMeasure(measure);
    // The edges come apart from the measure, so the indexes are checked against both.
    if (row < 0 || column < 0 || size_t(row) >= measure.RowHeights.size() ||
        size_t(column) >= measure.ColumnWidths.size() || size_t(row) >= edges.Tops.size() ||
        size_t(column) >= edges.Lefts.size())
        throw std::out_of_range("table cell outside the grid");
    return {edges.Lefts[size_t(column)], edges.Tops[size_t(row)], measure.ColumnWidths[size_t(column)],
            measure.RowHeights[size_t(row)]};
}

std::vector<QRectF> VerticalLines(const Measure &measure, double borderThickness, QSizeF finalSize)
{
    RequireMeasure(measure);
    std::vector<QRectF> lines;
    double x = 0;
    // One line more than columns: widths 30, 185 and 185 put them at 0, 31, 217 and 403.
    for (size_t i = 0; i <= measure.ColumnWidths.size(); ++i) {
        lines.emplace_back(x, 0, borderThickness, finalSize.height());
        if (i < measure.ColumnWidths.size())
            x += borderThickness + measure.ColumnWidths[i];
    }
    return lines;
}

std::vector<QRectF> HorizontalLines(const Measure &measure, double borderThickness, QSizeF finalSize)
{
    RequireMeasure(measure);
    std::vector<QRectF> lines;
    double y = 0;
    for (size_t i = 0; i <= measure.RowHeights.size(); ++i) {
        lines.emplace_back(0, y, finalSize.width(), borderThickness);
        if (i < measure.RowHeights.size())
            y += borderThickness + measure.RowHeights[i];
    }
    return lines;
}

} // namespace Markdown::Display::TableLayout
