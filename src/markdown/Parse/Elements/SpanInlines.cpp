/*
 * Recognises the inline spans that sit between delimiters: bold, italic, strikethrough,
 * superscript and code. Each type registers its opening characters through AddTripChars; its Parse
 * then tests one position for a span that closes before maxEnd and returns nullopt if there is
 * none. A successful result carries the element and the source range with its delimiters. The
 * content goes through ParseInlineChildren, so spans can nest, except in code, which keeps its
 * content as plain text. ToString writes one fixed delimiter per type, whichever the source used.
 */
#include "markdown/Helpers/TextIndex.h"
#include "markdown/Parse/Elements/Inlines.h"

namespace Markdown::Parse::Elements {

using Markdown::Helpers::TextIndex;

namespace {

// Bold and strikethrough: a doubled delimiter, content without outer whitespace, first closing wins.
template <typename Element>
ParseResult ParseDoubleDelimited(const QString &markdown, int start, int maxEnd, QStringView delimiter)
{
    // Stopping at maxEnd - 1 keeps the read of start + 1 inside the range.
    if (start >= maxEnd - 1 || markdown.at(start) != delimiter[0] || markdown.at(start + 1) != delimiter[1])
        return std::nullopt;
    const int innerStart = start + 2;
    // For "**a**" at 0 the content starts at 2, the closing pair is found at 3 and the span ends
    // at 5. For "****" the closing pair is found at 2, where the content starts, and the empty
    // span is refused.
    const int innerEnd = Common::IndexOf(markdown, delimiter, innerStart, maxEnd);
    if (innerEnd < 0 || innerEnd == innerStart)
        return std::nullopt;
    if (Common::IsWhiteSpace(markdown.at(innerStart)) || Common::IsWhiteSpace(markdown.at(innerEnd - 1)))
        return std::nullopt;
    auto element = std::make_unique<Element>();
    element->Inlines = Common::ParseInlineChildren(markdown, innerStart, innerEnd, false);
    return Common::InlineParseResult(std::move(element), start, innerEnd + 2);
}

} // namespace

void BoldTextInline::AddTripChars(std::vector<Common::InlineTripCharHelper> &tripCharHelpers)
{
    tripCharHelpers.push_back({u'*', Common::InlineParseMethod::Bold});
    tripCharHelpers.push_back({u'_', Common::InlineParseMethod::Bold});
}

ParseResult BoldTextInline::Parse(const QString &markdown, int start, int maxEnd)
{
    if (start >= maxEnd - 1)
        return std::nullopt;
    const QChar c = markdown.at(start);
    // The opener decides the closer, so "**a__" is not bold.
    if (c == u'*')
        return ParseDoubleDelimited<BoldTextInline>(markdown, start, maxEnd, u"**");
    if (c == u'_')
        return ParseDoubleDelimited<BoldTextInline>(markdown, start, maxEnd, u"__");
    return std::nullopt;
}

QString BoldTextInline::ToString() const
{
    return QStringLiteral("**") + JoinInlines(Inlines) + QStringLiteral("**");
}

void ItalicTextInline::AddTripChars(std::vector<Common::InlineTripCharHelper> &tripCharHelpers)
{
    tripCharHelpers.push_back({u'*', Common::InlineParseMethod::Italic});
    tripCharHelpers.push_back({u'_', Common::InlineParseMethod::Italic});
}

ParseResult ItalicTextInline::Parse(const QString &markdown, int start, int maxEnd)
{
    if (start >= maxEnd)
        return std::nullopt;
    const QChar c = markdown.at(start);
    if (c != u'*' && c != u'_')
        return std::nullopt;
    const int innerStart = start + 1;
    // The first single delimiter closes, even if it belongs to a pair: in "*a **b** c*" it is
    // found at 3, the character before it is a space, and the italic is refused. A doubled
    // delimiter has its closer right at the content start, so it does not become an empty italic.
    const int innerEnd = Common::IndexOf(markdown, c, innerStart, maxEnd);
    if (innerEnd < 0 || innerEnd == innerStart)
        return std::nullopt;
    if (Common::IsWhiteSpace(markdown.at(innerStart)) || Common::IsWhiteSpace(markdown.at(innerEnd - 1)))
        return std::nullopt;
    auto element = std::make_unique<ItalicTextInline>();
    element->Inlines = Common::ParseInlineChildren(markdown, innerStart, innerEnd, false);
    return Common::InlineParseResult(std::move(element), start, innerEnd + 1);
}

QString ItalicTextInline::ToString() const
{
    return QStringLiteral("*") + JoinInlines(Inlines) + QStringLiteral("*");
}

void StrikethroughTextInline::AddTripChars(std::vector<Common::InlineTripCharHelper> &tripCharHelpers)
{
    tripCharHelpers.push_back({u'~', Common::InlineParseMethod::Strikethrough});
}

ParseResult StrikethroughTextInline::Parse(const QString &markdown, int start, int maxEnd)
{
    return ParseDoubleDelimited<StrikethroughTextInline>(markdown, start, maxEnd, u"~~");
}

QString StrikethroughTextInline::ToString() const
{
    return QStringLiteral("~~") + JoinInlines(Inlines) + QStringLiteral("~~");
}

void SuperscriptTextInline::AddTripChars(std::vector<Common::InlineTripCharHelper> &tripCharHelpers)
{
    tripCharHelpers.push_back({u'^', Common::InlineParseMethod::Superscript});
}

ParseResult SuperscriptTextInline::Parse(const QString &markdown, int start, int maxEnd)
{
    if (start >= maxEnd || markdown.at(start) != u'^')
        return std::nullopt;
    int innerStart;
    int innerEnd;
    int end;
    // With a parenthesis the span runs to the closing one and may hold spaces: "^(a b)" has its
    // content in [2, 5) and ends at 6. Without one it runs to the next whitespace, which stays
    // outside the span: "^ab c" ends at 3.
    if (start + 1 < maxEnd && markdown.at(start + 1) == u'(') {
        innerStart = start + 2;
        innerEnd = TextIndex::Search(markdown, TextIndex::Kind::CloseParen, innerStart, maxEnd);
        if (innerEnd < 0)
            return std::nullopt;
        end = innerEnd + 1;
    } else {
        innerStart = start + 1;
        innerEnd = Common::FindNextWhiteSpace(markdown, innerStart, maxEnd, true);
        if (innerEnd == innerStart)
            return std::nullopt;
        end = innerEnd;
    }
    auto element = std::make_unique<SuperscriptTextInline>();
    element->Inlines = Common::ParseInlineChildren(markdown, innerStart, innerEnd, false);
    return Common::InlineParseResult(std::move(element), start, end);
}

QString SuperscriptTextInline::ToString() const
{
    return QStringLiteral("^(") + JoinInlines(Inlines) + QStringLiteral(")");
}

void CodeInline::AddTripChars(std::vector<Common::InlineTripCharHelper> &tripCharHelpers)
{
    tripCharHelpers.push_back({u'`', Common::InlineParseMethod::Code});
}

ParseResult CodeInline::Parse(const QString &markdown, int start, int maxEnd)
{
    if (start >= maxEnd || markdown.at(start) != u'`')
        return std::nullopt;
    int innerStart;
    int innerEnd;
    int end;
    if (start + 1 < maxEnd && markdown.at(start + 1) == u'`') {
        innerStart = start + 2;
        // A doubled opener needs a doubled closer, so the content can hold a single backtick.
        // There is no fallback to the single form if the closer is missing.
        innerEnd = Common::IndexOf(markdown, u"``", innerStart, maxEnd);
        end = innerEnd + 2;
    } else {
        innerStart = start + 1;
        innerEnd = Common::IndexOf(markdown, QChar(u'`'), innerStart, maxEnd);
        end = innerEnd + 1;
    }
    // This also catches a failed search from either branch; the value of end computed from -1 is
    // then never used.
    if (innerEnd < 0 || innerEnd == innerStart)
        return std::nullopt;
    int first = innerStart;
    int last = innerEnd;
    // Trims outer whitespace only from the text, while end still covers the whole span: "`` a`b
    // ``" gives "a`b" and ends at 9. Content of nothing but whitespace leaves an empty text, not a
    // refusal.
    while (first < last && Common::IsWhiteSpace(markdown.at(first)))
        ++first;
    while (last > first && Common::IsWhiteSpace(markdown.at(last - 1)))
        --last;
    auto element = std::make_unique<CodeInline>();
    element->Text = QStringView(markdown).mid(first, last - first);
    return Common::InlineParseResult(std::move(element), start, end);
}

QString CodeInline::ToString() const
{
    QString text;
    text.reserve(Text.size() + 2);
    text.append(u'`').append(Text.View()).append(u'`');
    return text;
}

} // namespace Markdown::Parse::Elements
