#pragma once
#include "markdown/Parse/MarkdownElement.h"

#include <QChar>
#include <QString>
#include <QStringView>
#include <memory>
#include <vector>

// The parser's shared utilities: line scanning, bounded searches, whitespace tests, quote-marker
// skipping and the inline dispatcher with its trigger table. Positions are UTF-16 indices into
// the one text being parsed; a range is [start, end).
namespace Markdown::Helpers {

class Common
{
public:
    enum class InlineParseMethod {
        Bold = 0,
        Code = 1,
        Italic = 2,
        MarkdownLink = 3,
        AngleBracketLink = 4,
        Url = 5,
        RedditLink = 6,
        PartialLink = 7,
        Email = 8,
        Strikethrough = 9,
        Superscript = 10,
    };

    struct InlineTripCharHelper
    {
        QChar FirstChar;
        InlineParseMethod Method;
    };

    struct InlineParseResult
    {
        InlineParseResult(std::unique_ptr<Parse::MarkdownInline> parsedElement, int start, int end)
            : ParsedElement(std::move(parsedElement)), Start(start), End(end)
        {
        }
        std::unique_ptr<Parse::MarkdownInline> ParsedElement;
        int Start;
        int End;
    };

    struct LineInfo
    {
        int StartOfLine = 0;
        int FirstNonWhitespaceChar = 0;
        int EndOfLine = 0;
        int StartOfNextLine = 0;
        bool IsLineBlank() const { return FirstNonWhitespaceChar == EndOfLine; }
    };

    // The lines of a range, produced one at a time. Quote markers of quoteDepth are consumed; a
    // non-blank line missing one ends the sequence, a blank line is produced without them.
    class LineSequence
    {
    public:
        LineSequence(const QString &markdown, int start, int end, int quoteDepth)
            : m_markdown(markdown), m_pos(start), m_end(end), m_quoteDepth(quoteDepth)
        {
        }
        bool Next(LineInfo &line);

    private:
        const QString &m_markdown;
        int m_pos;
        int m_end;
        int m_quoteDepth;
    };

    static LineSequence ParseLines(const QString &markdown, int start, int end, int quoteDepth)
    {
        return LineSequence(markdown, start, end, quoteDepth);
    }
    static int FindNextSingleNewLine(const QString &markdown, int startingPos, int endingPos, int &startOfNextLine);
    static int IndexOf(const QString &markdown, QChar search, int startingPos, int endingPos,
                       bool reverseSearch = false);
    static int IndexOf(const QString &markdown, QStringView search, int startingPos, int endingPos,
                       bool reverseSearch = false);
    static int FindNextWhiteSpace(const QString &markdown, int startingPos, int endingPos, bool ifNotFoundReturnLength);
    static bool IsWhiteSpace(QChar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }
    static bool IsBlankOrWhiteSpace(QStringView str);
    static int SkipQuoteCharacters(const QString &markdown, int start, int end, int quoteDepth);

    // Scans spaces, tabs and lone carriage returns from pos; stops at a line break (LF or CR LF),
    // at end or at any other character. Shared by every line scan so they agree on blank lines.
    static int SkipLineBlanks(const QString &markdown, int pos, int end);

    static Parse::InlineList ParseInlineChildren(const QString &markdown, int startingPos, int maxEndingPos,
                                                 bool ignoreLinks = false);
    static InlineParseResult FindNextInlineElement(const QString &markdown, int start, int end, bool ignoreLinks);

    static const std::vector<InlineTripCharHelper> &TriggerList();
    static QStringView TripCharacters();

    // Nesting bounds. Beyond them the parser stops recursing and keeps the text as it is, so
    // hostile nesting can neither exhaust the stack nor cost more than linear time per level.
    static constexpr int MaxInlineNesting = 32;
    static constexpr int MaxBlockNesting = 32;
};

} // namespace Markdown::Helpers
