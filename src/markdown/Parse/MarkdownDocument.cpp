/*
 * Splits text into blocks line by line and collects the link reference definitions of a document.
 * ParseBlocks is the core: for each line it passes the quote markers, tries the block kinds in a
 * fixed order and otherwise adds the line to a pending paragraph. A quote recurses with a depth
 * one higher and reports through actualEnd where the outer level resumes. MarkdownDocument::Parse
 * runs this over the whole text and then moves the top-level definitions out of Blocks into the
 * table that LookUpReference reads.
 */
#include "markdown/Parse/MarkdownDocument.h"

#include "markdown/Helpers/Common.h"
#include "markdown/Helpers/TextIndex.h"
#include "markdown/Parse/Elements/Inlines.h"

#include <QStringList>
#include <algorithm>
#include <stdexcept>

namespace Markdown::Parse {

using Markdown::Helpers::Common;
using namespace Markdown::Parse::Elements;

namespace {

// Counts the ParseBlocks calls now active on this thread, whoever started them. At the limit a '>'
// opens no further quote, which bounds the recursion.
thread_local int t_blockDepth = 0;

struct BlockDepthGuard
{
    // Tying the count to a scope keeps it right on every way out, including the early return at
    // the end of a quote.
    BlockDepthGuard() { ++t_blockDepth; }
    ~BlockDepthGuard() { --t_blockDepth; }
};

// The pending paragraph. A one-line paragraph is parsed straight from the source text; the
// buffer is only built once a second line joins, and then holds exactly the joined text.
class PendingParagraph
{
public:
    PendingParagraph(const QString &markdown, BlockList &blocks) : m_markdown(markdown), m_blocks(blocks) {}

    bool IsEmpty() const { return m_lines == 0; }

    void AppendLine(int start, int end)
    {
        if (m_lines == 0) {
            m_firstStart = start;
            m_firstEnd = end;
        } else {
            if (m_lines == 1) {
                m_buffer.clear();
                m_buffer.append(QStringView(m_markdown).mid(m_firstStart, m_firstEnd - m_firstStart));
            }
            const qsizetype n = m_buffer.size();
            // Two spaces at the end of the previous line make a hard break: "foo  " and "bar" join
            // as "foo\r\nbar", while "foo" and "bar" join as "foo bar".
            if (n > 2 && m_buffer.at(n - 1) == u' ' && m_buffer.at(n - 2) == u' ') {
                m_buffer.chop(2);
                m_buffer.append(u"\r\n");
            } else {
                m_buffer.append(u' ');
            }
            m_buffer.append(QStringView(m_markdown).mid(start, end - start));
        }
        ++m_lines;
    }

    // Cuts the last line (of the given length) off the end, keeping the separator before it.
    void CutLastLine(int length)
    {
        // A single line was never copied to the buffer, so forgetting it is enough.
        if (m_lines <= 1) {
            m_lines = 0;
            return;
        }
        // The line count is not lowered: what is left exists in joined form only in the buffer,
        // and Complete must read it from there.
        m_buffer.chop(std::min<qsizetype>(length, m_buffer.size()));
        if (m_buffer.isEmpty())
            m_lines = 0;
    }

    void Complete()
    {
        // With nothing pending this does nothing, so callers may complete at every possible
        // paragraph end.
        if (m_lines == 0)
            return;
        auto paragraph = std::make_unique<ParagraphBlock>();
        if (m_lines == 1)
            paragraph->Inlines = Common::ParseInlineChildren(m_markdown, m_firstStart, m_firstEnd, false);
        else
            paragraph->Inlines = Common::ParseInlineChildren(m_buffer, 0, int(m_buffer.size()), false);
        m_blocks.push_back(std::move(paragraph));
        m_lines = 0;
        m_buffer.clear();
    }

private:
    const QString &m_markdown;
    BlockList &m_blocks;
    int m_lines = 0;
    int m_firstStart = 0;
    int m_firstEnd = 0;
    QString m_buffer;
};

bool IsListMarkerStart(QChar c)
{
    return c == u'*' || c == u'+' || c == u'-' || (c >= u'0' && c <= u'9');
}

// What a quote level already knows of the line that opens the quote inside it: where its own
// markers end (at the '>' that opens the inner quote), the line break, and whether the line
// can hold a table. The inner level starts from there instead of scanning the line again, so
// a line is scanned once, not once per level.
struct OpeningLine
{
    int markersEnd;   // the '>' of the inner quote
    int contentStart; // the outer level's content start
    int newLine;      // first '\n' from markersEnd, or -1
    int barFreeEnd;   // no '|' lies in [line start, barFreeEnd)
};

BlockList ParseBlocks(const QString &markdown, int start, int end, int quoteDepth, int &actualEnd,
                      const OpeningLine *opening);

} // namespace

MarkdownDocument::~MarkdownDocument()
{
    // The blocks and references are released by hand while the batch is in scope. Left to the
    // member destructors, they would go only after it had ended.
    ElementReleaseBatch batch;
    Blocks.clear();
    references.reset();
}

void MarkdownDocument::Parse(const QString &markdownText)
{
    ElementArenaScope arena;
    Helpers::TextIndexScope indexScope(markdownText);
    // A second Parse on the same document must not keep definitions from the first text.
    references.reset();
    int actualEnd = 0;
    Blocks = Parse(markdownText, 0, int(markdownText.size()), 0, actualEnd);

    // Only top-level blocks are examined; a definition inside a quote stays in that quote's own
    // list.
    const bool anyReference = std::any_of(Blocks.begin(), Blocks.end(), [](const auto &block) {
        return block->Type == MarkdownBlockType::LinkReference;
    });
    if (!anyReference)
        return;
    // Walk backwards so the last definition of an id wins; compact in one pass.
    std::vector<bool> isReference(Blocks.size(), false);
    for (size_t i = Blocks.size(); i-- > 0;) {
        if (Blocks[i]->Type != MarkdownBlockType::LinkReference)
            continue;
        // Noted separately because a stored block leaves a null pointer behind, whose type can no
        // longer be read when the list is compacted.
        isReference[i] = true;
        if (!references)
            references = std::make_unique<ReferenceTable>();
        auto *reference = static_cast<LinkReferenceBlock *>(Blocks[i].get());
        const QString key = ReferenceKey(reference->Id);
        // The look-up must come before emplace: for a known key, the temporary unique_ptr would
        // delete a block that Blocks still owns. An earlier duplicate stays in Blocks and is
        // destroyed by the compaction.
        if (references->find(key) == references->end()) {
            references->emplace(key, std::unique_ptr<LinkReferenceBlock>(reference));
            Blocks[i].release();
        }
    }
    if (references) {
        size_t kept = 0;
        for (size_t i = 0; i < Blocks.size(); ++i) {
            if (!isReference[i])
                Blocks[kept++] = std::move(Blocks[i]);
        }
        Blocks.resize(kept);
    }
}

QString MarkdownDocument::ReferenceKey(const QString &id)
{
    // Storing and looking up both go through this key, so "Foo" and "fOO" meet. The length never
    // changes, since each unit maps to exactly one.
    QString key = id;
    for (QChar &c : key)
        c = QChar(QChar::toUpper(c.unicode())); // simple per-unit mapping, as an ordinal comparison
    return key;
}

const LinkReferenceBlock *MarkdownDocument::LookUpReference(const QString &id) const
{
    // Only a null id is an error; an empty one is looked up like any other.
    if (id.isNull())
        throw std::invalid_argument("id");
    if (!references)
        return nullptr;
    // The table keeps ownership, so the pointer is valid until the next Parse or the end of the
    // document.
    const auto it = references->find(ReferenceKey(id));
    return it == references->end() ? nullptr : it->second.get();
}

BlockList MarkdownDocument::Parse(const QString &markdown, int start, int end, int quoteDepth, int &actualEnd)
{
    return ParseBlocks(markdown, start, end, quoteDepth, actualEnd, nullptr);
}

namespace {

// Parses lines from start until end, or until a line shows that the quote of this depth is over,
// and sets actualEnd to the first position not consumed. The order of the tests below decides
// between kinds that share a first character. If opening is given, it describes the first line
// only.
BlockList ParseBlocks(const QString &markdown, int start, int end, int quoteDepth, int &actualEnd,
                      const OpeningLine *opening)
{
    BlockList blocks;
    end = std::min(end, int(markdown.size()));
    if (start >= end) {
        actualEnd = start;
        return blocks;
    }
    BlockDepthGuard depthGuard;
    Helpers::TextIndexScope indexScope(markdown);
    const QChar *s = markdown.constData();
    PendingParagraph paragraph(markdown, blocks);
    // True at the start, after a blank line and after a finished block. Lists, indented code and
    // tables can begin only then, and only then does a missing quote marker end the quote.
    bool lineStartsNewParagraph = true;
    int previousStart = start;
    int previousEnd = start;

    int lineStart = start;
    while (lineStart < end) {
        int contentStart = lineStart;
        int scan = lineStart;
        int due = quoteDepth;
        if (opening) {
            // The outer level stopped at the '>' of this level; the loop below takes it.
            contentStart = opening->contentStart;
            scan = opening->markersEnd;
            due = 1;
        }
        bool hasFirst = false;
        QChar first;
        for (;;) {
            scan = Common::SkipLineBlanks(markdown, scan, end);
            hasFirst = scan < end && s[scan] != u'\n' && s[scan] != u'\r';
            first = hasFirst ? s[scan] : QChar();
            if (due > 0 && hasFirst) {
                if (first == u'>') {
                    --due;
                    ++scan;
                    contentStart = scan;
                    // One space after '>' belongs to the marker, so "> a" is not indented but ">
                    // a" is.
                    if (scan < end && s[scan] == u' ') {
                        ++scan;
                        contentStart = scan;
                    }
                    continue;
                }
                // While a paragraph is open, a line may omit the markers: "> a\nb" gives one
                // quoted paragraph "a b". In "> a\n\nb" the blank line is consumed by the quote,
                // which ends at 5, before "b".
                if (lineStartsNewParagraph) {
                    // A new paragraph without this quote's markers: the quote ends before this line.
                    actualEnd = lineStart;
                    paragraph.Complete();
                    return blocks;
                }
            }
            break;
        }

        int nextLineStart = end;
        int lineEnd = end;
        const int newLine = opening ? opening->newLine : Common::IndexOf(markdown, QChar(u'\n'), scan, end);
        if (newLine >= 0) {
            nextLineStart = newLine + 1;
            lineEnd = (newLine > scan && s[newLine - 1] == u'\r') ? newLine - 1 : newLine;
        }

        if (!hasFirst) {
            lineStartsNewParagraph = true;
            paragraph.Complete();
        } else {
            std::unique_ptr<MarkdownBlock> block;
            int barFreeEnd = lineStart;
            const bool indented = scan > contentStart;
            if (first == u'#' && !indented) {
                block = HeaderBlock::ParseHashPrefixedHeader(markdown, scan, lineEnd);
            } else if ((first == u'-' || first == u'=') && !indented && !paragraph.IsEmpty()) {
                // Tried before the horizontal rule, so "---" right below paragraph text makes that
                // text a header.
                block = HeaderBlock::ParseUnderlineStyleHeader(markdown, previousStart, previousEnd, contentStart,
                                                               lineEnd);
                // The previous line now belongs to the header. Any lines before it remain pending
                // and are emitted as a paragraph ahead of the header.
                if (block)
                    paragraph.CutLastLine(previousEnd - previousStart);
            }
            if (!block && (first == u'*' || first == u'-' || first == u'_'))
                block = HorizontalRuleBlock::Parse(markdown, contentStart, lineEnd);
            if (!block && lineStartsNewParagraph) {
                int blockEnd = lineStart;
                // Lists come before indented code, so an indented marker is offered to the list
                // first. These parsers get lineStart and the depth because they pass the quote
                // markers of their lines themselves.
                if (IsListMarkerStart(first))
                    block = ListBlock::Parse(markdown, lineStart, end, quoteDepth, blockEnd);
                if (!block && indented)
                    block = CodeBlock::Parse(markdown, lineStart, end, quoteDepth, blockEnd);
                if (!block) {
                    // An outer level may already have found this line free of bars, which saves a
                    // second search.
                    if (opening && lineEnd <= opening->barFreeEnd)
                        barFreeEnd = lineEnd;
                    else if (Common::IndexOf(markdown, QChar(u'|'), lineStart, lineEnd) < 0)
                        barFreeEnd = lineEnd;
                    else
                        block = TableBlock::Parse(markdown, lineStart, lineEnd, end, quoteDepth, blockEnd);
                }
                if (block && blockEnd > lineStart)
                    nextLineStart = blockEnd;
            }
            // No new paragraph is required, so a quote can interrupt one. Past the nesting limit
            // the '>' line goes on to the remaining tests and ends up as paragraph text.
            if (!block && first == u'>' && t_blockDepth < Common::MaxBlockNesting) {
                auto quote = std::make_unique<QuoteBlock>();
                int quoteEnd = lineStart;
                const OpeningLine inner{scan, contentStart, newLine, barFreeEnd};
                quote->Blocks = ParseBlocks(markdown, lineStart, end, quoteDepth + 1, quoteEnd, &inner);
                if (quoteEnd > lineStart)
                    nextLineStart = quoteEnd;
                block = std::move(quote);
            }
            if (!block && first == u'[')
                block = LinkReferenceBlock::Parse(markdown, contentStart, lineEnd);

            if (block) {
                lineStartsNewParagraph = true;
                // The pending text stands before this block in the source, so it must be pushed
                // first.
                paragraph.Complete();
                blocks.push_back(std::move(block));
            } else {
                lineStartsNewParagraph = false;
                paragraph.AppendLine(contentStart, lineEnd);
                if (nextLineStart >= end)
                    paragraph.Complete();
            }
        }
        // Kept for an underline on the next line, which needs the range of the text above it; it
        // also gives the length that CutLastLine removes.
        previousStart = contentStart;
        previousEnd = lineEnd;
        lineStart = nextLineStart;
        // From the second line on, this level has to pass all its quote markers itself.
        opening = nullptr;
    }
    paragraph.Complete();
    actualEnd = lineStart;
    return blocks;
}

} // namespace

QString MarkdownDocument::ToString() const
{
    QStringList parts;
    // Definitions that Parse moved to the reference table are not in Blocks and so are not
    // written.
    for (const auto &block : Blocks)
        parts.append(block->ToString());
    return parts.join(u"\r\n");
}

} // namespace Markdown::Parse

namespace Markdown::Parse {

QString JoinInlines(const InlineList &inlines)
{
    QString text;
    for (const auto &element : inlines)
        text += element->ToString();
    return text;
}

} // namespace Markdown::Parse
