/*
 * Reads pipe tables: a header line, an alignment line and the rows below them.
 * TableRow::ParseContents is the one scanner for all three; it splits a line into trimmed cell
 * ranges, hands each to a callback and returns where the next line starts. TableBlock::Parse first
 * runs it with callbacks that only count or collect, and builds rows with parsed inlines once the
 * first two lines have proved to be a table.
 */
#include "markdown/Parse/Elements/Blocks.h"

#include "markdown/Helpers/Common.h"

namespace Markdown::Parse::Elements {

using Markdown::Helpers::Common;

template <typename ContentParser>
int TableRow::ParseContents(const QString &markdown, int startingPos, int maxEndingPos, int quoteDepth,
                            bool requireVerticalBar, ContentParser &&contentParser)
{
    maxEndingPos = std::min(maxEndingPos, int(markdown.size()));
    const QChar *s = markdown.constData();
    int pos = Common::SkipQuoteCharacters(markdown, startingPos, maxEndingPos, quoteDepth);
    bool barSeen = false;
    if (pos >= maxEndingPos)
        return pos;
    // A leading bar only opens the row and makes no empty first cell. In "|a| b |\n" the cells are
    // [1, 2) and [4, 5), and the return value is 8.
    if (s[pos] == u'|') {
        barSeen = true;
        ++pos;
    }
    for (;;) {
        if (pos >= maxEndingPos)
            return pos;
        // The newline is whitespace too, so it is excluded here; otherwise an empty cell at the
        // line end would run on into the next line.
        while (pos < maxEndingPos && s[pos] != u'\n' && Common::IsWhiteSpace(s[pos]))
            ++pos;
        const int cellStart = pos;
        int scan = pos;
        bool last = true;
        while (scan < maxEndingPos) {
            if (s[scan] == u'|') {
                barSeen = true;
                last = false;
                break;
            }
            if (s[scan] == u'\n')
                break;
            ++scan;
        }
        const int rawEnd = scan;
        // Reached before the callback has run, since an earlier cell would have ended at a bar.
        // The caller sees no cells and an unmoved position.
        if (last && !barSeen && requireVerticalBar)
            return startingPos;
        int trimmedEnd = rawEnd;
        // This also drops the '\r' of a "\r\n" line end.
        while (trimmedEnd > cellStart && Common::IsWhiteSpace(s[trimmedEnd - 1]))
            --trimmedEnd;
        // Only an empty cell at the line end is left out, so a closing bar adds no column. An
        // empty cell between two bars is reported and keeps the later cells in their columns.
        if (!(last && trimmedEnd == cellStart))
            contentParser(cellStart, trimmedEnd);
        if (trimmedEnd == maxEndingPos)
            return trimmedEnd;
        if (last)
            return std::min(rawEnd + 1, maxEndingPos);
        pos = rawEnd + 1;
    }
}

int TableRow::Parse(const QString &markdown, int startingPos, int maxEndingPos, int quoteDepth)
{
    Cells.clear();
    Cells.reserve(4);
    return ParseContents(markdown, startingPos, maxEndingPos, quoteDepth, true, [&](int start, int end) {
        TableCell cell;
        cell.Inlines = Common::ParseInlineChildren(markdown, start, end, false);
        Cells.push_back(std::move(cell));
    });
}

std::unique_ptr<TableBlock> TableBlock::Parse(const QString &markdown, int start, int endOfFirstLine, int maxEnd,
                                              int quoteDepth, int &actualEnd)
{
    // Until a table is accepted, the end equals the start, which tells the caller that nothing was
    // consumed.
    actualEnd = start;
    if (Common::IndexOf(markdown, QChar(u'|'), start, endOfFirstLine) < 0)
        return nullptr;

    // Check the header's cell count and the alignment line before parsing any cell's inlines:
    // most lines with a bar are not tables.
    int headerCells = 0;
    const int afterHeader = TableRow::ParseContents(markdown, start, maxEnd, quoteDepth, true,
                                                    [&](int, int) { ++headerCells; });
    // A header line without any cell (a lone "|") is no table: with zero columns any following
    // line would pass as the alignment line and its text would vanish from the output.
    if (headerCells == 0)
        return nullptr;

    std::vector<QStringView> alignments;
    // No bar is required here, because a one-column table may have a plain "---" as its alignment
    // line.
    int pos = TableRow::ParseContents(markdown, afterHeader, maxEnd, quoteDepth, false, [&](int s, int e) {
        alignments.push_back(QStringView(markdown).mid(s, e - s));
    });
    // Extra alignment cells are tolerated and ignored; missing ones refuse the table.
    if (int(alignments.size()) < headerCells)
        return nullptr;

    std::vector<TableColumnDefinition> columns;
    columns.reserve(size_t(headerCells));
    for (int i = 0; i < headerCells; ++i) {
        const QStringView text = alignments[size_t(i)];
        if (text.isEmpty())
            return nullptr;
        const QChar first = text.front();
        const QChar last = text.back();
        if ((first != u':' && first != u'-') || (last != u':' && last != u'-'))
            return nullptr;
        // Colons may stand only at the two ends: ":-:" passes and "-:-" does not.
        for (qsizetype j = 1; j + 1 < text.size(); ++j) {
            if (text.at(j) != u'-')
                return nullptr;
        }
        TableColumnDefinition column;
        // The length test sends a lone ":" to Left, as it is both first and last character.
        if (text.size() >= 2 && first == u':' && last == u':')
            column.Alignment = ColumnAlignment::Center;
        else if (first == u':')
            column.Alignment = ColumnAlignment::Left;
        else if (last == u':')
            column.Alignment = ColumnAlignment::Right;
        else
            column.Alignment = ColumnAlignment::Unspecified;
        columns.push_back(column);
    }

    auto table = std::make_unique<TableBlock>();
    TableRow header;
    // The returned position is not needed, since pos already stands after the alignment line.
    header.Parse(markdown, start, maxEnd, quoteDepth);
    table->Rows.push_back(std::move(header));
    while (pos < maxEnd) {
        TableRow row;
        pos = row.Parse(markdown, pos, maxEnd, quoteDepth);
        // A line without a bar yields no cells and leaves pos at its start, so the text after the
        // table is handed back to the caller.
        if (row.Cells.empty())
            break;
        table->Rows.push_back(std::move(row));
    }
    table->ColumnDefinitions = std::move(columns);
    actualEnd = pos;
    return table;
}

} // namespace Markdown::Parse::Elements
