/*
 * Recognises single markdown blocks in a range of the source text and builds their elements, and
 * turns elements back into text. Ranges are half-open, from start up to but not including end. A
 * parser that can refuse returns null, which leaves the caller free to try another kind of block;
 * quotes and paragraphs accept whatever they are given. Text inside a block goes to
 * Common::ParseInlineChildren, while a quote calls the document parser again. Parsers that may
 * span several lines report through actualEnd where the caller should continue.
 */
#include "markdown/Parse/Elements/Blocks.h"

#include "markdown/Helpers/Common.h"
#include "markdown/Parse/Elements/Inlines.h"
#include "markdown/Parse/MarkdownDocument.h"

#include <QStringList>
#include <stdexcept>

namespace Markdown::Parse {

QString MarkdownElement::ToString() const
{
    // ClassName() is virtual, so an element without its own ToString(), such as a quote or a
    // table, prints its class name instead of its content.
    return QString::fromLatin1(ClassName());
}

std::size_t MarkdownElement::GetHashCode() const
{
    return std::hash<const void *>()(this);
}

bool MarkdownBlock::Equals(const MarkdownElement *obj) const
{
    const auto *block = dynamic_cast<const MarkdownBlock *>(obj);
    // Equality means the same object, so two blocks with equal text differ. A null obj or one that
    // is no block makes the cast give null, which fails the first test before Type is read.
    return block == this && block->Type == Type;
}

std::size_t MarkdownBlock::GetHashCode() const
{
    return std::hash<const void *>()(this) ^ std::size_t(Type);
}

} // namespace Markdown::Parse

namespace Markdown::Parse::Elements {

using Markdown::Helpers::Common;

namespace {

QString JoinBlocks(const BlockList &blocks)
{
    QStringList parts;
    for (const auto &block : blocks)
        parts.append(block->ToString());
    // The separator goes only between blocks: one block gets no line break, and an empty list
    // gives an empty string.
    return parts.join(u"\r\n");
}
} // namespace

// ---- Paragraph and quote ----

std::unique_ptr<ParagraphBlock> ParagraphBlock::Parse(const QString &markdown)
{
    auto paragraph = std::make_unique<ParagraphBlock>();
    paragraph->Inlines = Common::ParseInlineChildren(markdown, 0, int(markdown.size()), false);
    return paragraph;
}

QString ParagraphBlock::ToString() const
{
    return JoinInlines(Inlines);
}

std::unique_ptr<QuoteBlock> QuoteBlock::Parse(const QString &markdown, int startOfLine, int maxEnd, int quoteDepth,
                                              int &actualEnd)
{
    auto quote = std::make_unique<QuoteBlock>();
    // The extra depth makes the nested parse treat one more quote level as belonging to the lines.
    // The nested call sets actualEnd, so the outer parse resumes where the quote stopped.
    quote->Blocks = MarkdownDocument::Parse(markdown, startOfLine, maxEnd, quoteDepth + 1, actualEnd);
    return quote;
}

// ---- Headers ----

void HeaderBlock::SetHeaderLevel(int value)
{
    // Checked before the assignment, so a throw leaves the object unchanged. The two header
    // parsers below pass only 1 to 6.
    if (value < 1 || value > 6)
        throw std::out_of_range("HeaderLevel: The header level must be between 1 and 6 (inclusive).");
    headerLevel = value;
}

std::unique_ptr<HeaderBlock> HeaderBlock::ParseHashPrefixedHeader(const QString &markdown, int start, int end)
{
    int level = 0;
    int pos = start;
    // Stops at six, so a seventh # becomes part of the heading text.
    while (level < 6 && pos < end && markdown.at(pos) == u'#') {
        ++level;
        ++pos;
    }
    if (level == 0)
        return nullptr;
    int textEnd = end;
    // Drops closing hashes: "## Title ##" has level 2 and its text is the range 2 to 9, spaces
    // included. The bound at pos keeps a line of hashes alone from giving a negative range.
    while (textEnd > pos && markdown.at(textEnd - 1) == u'#')
        --textEnd;
    auto header = std::make_unique<HeaderBlock>();
    header->SetHeaderLevel(level);
    header->Inlines = Common::ParseInlineChildren(markdown, pos, textEnd, false);
    return header;
}

std::unique_ptr<HeaderBlock> HeaderBlock::ParseUnderlineStyleHeader(const QString &markdown, int firstLineStart,
                                                                   int firstLineEnd, int secondLineStart,
                                                                   int secondLineEnd)
{
    if (secondLineStart >= secondLineEnd)
        return nullptr;
    const QChar underline = markdown.at(secondLineStart);
    if (underline != u'=' && underline != u'-')
        return nullptr;
    // One underline character is enough, so the scan starts at the second.
    int pos = secondLineStart + 1;
    while (pos < secondLineEnd && markdown.at(pos) == underline)
        ++pos;
    // After the run only spaces and tabs may follow: "--- " is accepted, "-- -" is not.
    for (; pos < secondLineEnd; ++pos) {
        const QChar c = markdown.at(pos);
        if (c != u' ' && c != u'\t')
            return nullptr;
    }
    auto header = std::make_unique<HeaderBlock>();
    header->SetHeaderLevel(underline == u'=' ? 1 : 2);
    header->Inlines = Common::ParseInlineChildren(markdown, firstLineStart, firstLineEnd, false);
    return header;
}

QString HeaderBlock::ToString() const
{
    return JoinInlines(Inlines);
}

// ---- Horizontal rule ----

std::unique_ptr<HorizontalRuleBlock> HorizontalRuleBlock::Parse(const QString &markdown, int start, int end)
{
    int count = 0;
    QChar ruleChar;
    for (int pos = start; pos < end; ++pos) {
        const QChar c = markdown.at(pos);
        if (c == u'*' || c == u'-' || c == u'_') {
            // All marks must be the same: "* * *" counts three, while "**-" is refused at the
            // dash. The count test is needed because ruleChar has no value before the first mark.
            if (count > 0 && c != ruleChar)
                return nullptr;
            ruleChar = c;
            ++count;
        } else if (c == u'\n') {
            break;
        } else if (c != u' ' && c != u'\t' && c != u'\r') {
            return nullptr;
        }
    }
    return count >= 3 ? std::make_unique<HorizontalRuleBlock>() : nullptr;
}

// ---- Code block ----

std::unique_ptr<CodeBlock> CodeBlock::Parse(const QString &markdown, int start, int maxEnd, int quoteDepth,
                                            int &actualEnd)
{
    // Set first, so a refusal reports that nothing was consumed.
    actualEnd = start;
    QString text;
    bool anyLine = false;
    auto lines = Common::ParseLines(markdown, start, maxEnd, quoteDepth);
    Common::LineInfo line;
    while (lines.Next(line)) {
        int pos = line.StartOfLine;
        int codeStart = -1;
        if (pos < line.EndOfLine && markdown.at(pos) == u'\t') {
            codeStart = pos + 1;
        } else {
            int columns = 0;
            // A tab counts as four columns wherever it stands, so two spaces and a tab are enough.
            // The loop ends once four are reached, which leaves deeper indentation in the code
            // text.
            while (columns < 4 && pos < line.EndOfLine) {
                const QChar c = markdown.at(pos);
                if (c == u' ')
                    columns += 1;
                else if (c == u'\t')
                    columns += 4;
                else
                    break;
                ++pos;
            }
            if (columns >= 4)
                codeStart = pos;
        }
        // A blank line does not end the block, so code may contain empty lines; the first text
        // line with too little indentation does.
        if (codeStart < 0 && !line.IsLineBlank())
            break;
        if (anyLine)
            text.append(u"\r\n");
        anyLine = true;
        if (!line.IsLineBlank()) {
            int column = 0;
            for (int i = codeStart; i < line.EndOfLine; ++i) {
                const QChar c = markdown.at(i);
                if (c == u'\t') {
                    // Tabs in the code advance to the next multiple of four, counted from the
                    // start of the code. In "a\tb" the tab is met at column 1, so three spaces are
                    // added and b lands in column 4.
                    const int next = (column / 4 + 1) * 4;
                    text.append(QString(next - column, u' '));
                    column = next;
                } else {
                    text.append(c);
                    ++column;
                }
            }
        }
        // Moves past blank lines too, so those after the code are consumed even though the
        // trimming below removes them from the text.
        actualEnd = line.StartOfNextLine;
    }
    if (!anyLine)
        return nullptr;
    int first = 0;
    int last = int(text.size());
    // Trims line breaks only, so the first code line keeps any extra indentation.
    while (first < last && (text.at(first) == u'\r' || text.at(first) == u'\n'))
        ++first;
    while (last > first && (text.at(last - 1) == u'\r' || text.at(last - 1) == u'\n'))
        --last;
    auto code = std::make_unique<CodeBlock>();
    code->Text = text.mid(first, last - first);
    return code;
}

// ---- Link reference ----

std::unique_ptr<LinkReferenceBlock> LinkReferenceBlock::Parse(const QString &markdown, int start, int end)
{
    if (start >= end || markdown.at(start) != u'[')
        return nullptr;
    const int idEnd = Common::IndexOf(markdown, QChar(u']'), start + 1, end);
    if (idEnd < 0)
        return nullptr;
    int pos = idEnd + 1;
    if (pos >= end || markdown.at(pos) != u':')
        return nullptr;
    ++pos;
    while (pos < end && Common::IsWhiteSpace(markdown.at(pos)))
        ++pos;
    if (pos >= end)
        return nullptr;
    const int urlStart = pos;
    while (pos < end && !Common::IsWhiteSpace(markdown.at(pos)))
        ++pos;
    const int urlEnd = pos;
    // Escapes are resolved before the angle brackets are stripped, so the loops below work on the
    // resolved text: "<u>" becomes "u".
    QString url = TextRunInline::ResolveEscapeSequences(markdown, urlStart, urlEnd);
    qsizetype from = 0;
    while (from < url.size() && url.at(from) == u'<')
        ++from;
    qsizetype to = url.size();
    while (to > from && url.at(to - 1) == u'>')
        --to;
    url = url.mid(from, to - from);

    if (pos < end)
        ++pos; // the character that ended the URL
    while (pos < end && Common::IsWhiteSpace(markdown.at(pos)))
        ++pos;
    std::optional<QString> tooltip;
    if (pos < end) {
        const QChar open = markdown.at(pos);
        QChar close;
        if (open == u'"' || open == u'\'')
            close = open;
        else if (open == u'(')
            close = u')';
        else
            return nullptr;
        const int tooltipStart = pos + 1;
        const int tooltipEnd = Common::IndexOf(markdown, close, tooltipStart, end);
        if (tooltipEnd < 0)
            return nullptr;
        // Anything but white space after the closing mark refuses the whole line, so it is not
        // half read as a reference.
        for (int i = tooltipEnd + 1; i < end; ++i) {
            if (!Common::IsWhiteSpace(markdown.at(i)))
                return nullptr;
        }
        // Stays unset when no tooltip is written, which differs from an empty one written as "".
        tooltip = markdown.mid(tooltipStart, tooltipEnd - tooltipStart);
    }
    auto reference = std::make_unique<LinkReferenceBlock>();
    reference->Id = markdown.mid(start + 1, idEnd - start - 1);
    reference->Url = url;
    reference->Tooltip = tooltip;
    return reference;
}

QString LinkReferenceBlock::ToString() const
{
    // Filling all three values in one call keeps a %1 inside the URL from being taken as a
    // placeholder. Without a tooltip the text ends in a space.
    return QStringLiteral("[%1]: %2 %3").arg(Id, Url, Tooltip.value_or(QString()));
}

// ---- Text forms of lists ----

QString ListBlock::ToString() const
{
    QStringList lines;
    // Numbering restarts at 1 for each list, whatever numbers the source used.
    int number = 1;
    for (const auto &item : Items) {
        const QString marker =
            Style == ListStyle::Bulleted ? QStringLiteral("*  ") : QStringLiteral("%1. ").arg(number);
        lines.append(marker + JoinBlocks(item->Blocks));
        ++number;
    }
    return lines.join(u"\r\n");
}

} // namespace Markdown::Parse::Elements
