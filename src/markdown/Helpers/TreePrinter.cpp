/*
 * Writes a parsed tree as one line of text by walking it recursively and appending to a single
 * QString. PrintBlock and PrintInline choose a form by the element's Type and cast to the matching
 * class; the list printers put the spaces between elements and call back into them for nested
 * content. The casts are unchecked, so Type must agree with the object's real class. Nothing is
 * kept between calls, and the recursion goes as deep as the tree is nested.
 */
#include "markdown/Helpers/TreePrinter.h"

#include "markdown/Parse/Elements/Inlines.h"

namespace Markdown::Helpers::TreePrinter {

using namespace Markdown::Parse;
using namespace Markdown::Parse::Elements;

namespace {

// Escaping the backslash itself keeps the output unambiguous: a line feed prints as \n, while a
// backslash followed by the letter n prints as \\n.
void Quote(QString &out, QStringView text)
{
    out += u'"';
    for (QChar c : text) {
        switch (c.unicode()) {
        case u'\\': out += u"\\\\"; break;
        case u'"': out += u"\\\""; break;
        case u'\r': out += u"\\r"; break;
        case u'\n': out += u"\\n"; break;
        case u'\t': out += u"\\t"; break;
        default:
            // Other control characters become two hex digits, padded with a zero: code 1 prints as
            // \x01 and code 27 as \x1b. Everything from 0x20 up, surrogate halves included, passes
            // unchanged.
            if (c.unicode() < 0x20)
                out += QStringLiteral("\\x%1").arg(int(c.unicode()), 2, 16, QChar(u'0'));
            else
                out += c;
        }
    }
    out += u'"';
}

// Declared ahead because the list printers and the element printers call each other.
void PrintInline(QString &out, const MarkdownInline &element);
void PrintBlock(QString &out, const MarkdownBlock &block);

// The space goes before each element but the first, so none trails. An empty list adds nothing,
// which makes an empty paragraph P(). Entries are dereferenced unchecked and must not be null.
void PrintInlines(QString &out, const InlineList &inlines)
{
    bool first = true;
    for (const auto &element : inlines) {
        if (!first)
            out += u' ';
        first = false;
        PrintInline(out, *element);
    }
}

void PrintBlocks(QString &out, const BlockList &blocks)
{
    bool first = true;
    for (const auto &block : blocks) {
        if (!first)
            out += u' ';
        first = false;
        PrintBlock(out, *block);
    }
}

void Container(QString &out, const char *name, const InlineList &inlines)
{
    out += QLatin1String(name);
    out += u'(';
    PrintInlines(out, inlines);
    out += u')';
}

const char *HyperlinkName(HyperlinkType type)
{
    switch (type) {
    case HyperlinkType::BracketedUrl: return "Bracket";
    case HyperlinkType::FullUrl: return "Full";
    case HyperlinkType::PartialUrl: return "Partial";
    case HyperlinkType::Email: return "Email";
    case HyperlinkType::Subreddit: return "Sub";
    case HyperlinkType::User: return "User";
    }
    // Reached only by a value outside the enumerators. With no default case above, a compiler that
    // warns about incomplete switches can point out a newly added type.
    return "?";
}

void PrintInline(QString &out, const MarkdownInline &element)
{
    // A type without a case here prints nothing, but the space the list printer wrote before it
    // stays.
    switch (element.Type) {
    case MarkdownInlineType::TextRun:
        Quote(out, static_cast<const TextRunInline &>(element).Text);
        return;
    case MarkdownInlineType::Bold:
        Container(out, "B", static_cast<const BoldTextInline &>(element).Inlines);
        return;
    case MarkdownInlineType::Italic:
        Container(out, "I", static_cast<const ItalicTextInline &>(element).Inlines);
        return;
    case MarkdownInlineType::Strikethrough:
        Container(out, "S", static_cast<const StrikethroughTextInline &>(element).Inlines);
        return;
    case MarkdownInlineType::Superscript:
        Container(out, "Sup", static_cast<const SuperscriptTextInline &>(element).Inlines);
        return;
    case MarkdownInlineType::Code:
        out += u'C';
        Quote(out, static_cast<const CodeInline &>(element).Text);
        return;
    case MarkdownInlineType::MarkdownLink: {
        const auto &link = static_cast<const MarkdownLinkInline &>(element);
        out += u"Link";
        // A link that still has a reference id prints the id alone, even if a URL or tooltip is
        // set: id r over the text x gives Link[r]("x"). Otherwise URL u with tooltip t gives
        // Link<u "t">("x").
        if (link.ReferenceId) {
            out += u'[' + *link.ReferenceId + u']';
        } else {
            // A missing URL and an empty one both print as <>. The URL is not escaped here, unlike
            // the tooltip.
            out += u'<' + link.Url.value_or(QString());
            if (link.Tooltip) {
                out += u' ';
                Quote(out, *link.Tooltip);
            }
            out += u'>';
        }
        out += u'(';
        PrintInlines(out, link.Inlines);
        out += u')';
        return;
    }
    // Both types share one class, and the printed name comes from LinkType, not from the element's
    // Type.
    case MarkdownInlineType::RawHyperlink:
    case MarkdownInlineType::RawSubreddit: {
        const auto &link = static_cast<const HyperlinkInline &>(element);
        out += QLatin1String(HyperlinkName(link.LinkType));
        out += u'<' + link.Url + u'>';
        // The text appears only where it adds something: URL u shown as t prints <u>"t", and shown
        // as u just <u>.
        if (link.Text != link.Url)
            Quote(out, link.Text);
        return;
    }
    }
}

void PrintBlock(QString &out, const MarkdownBlock &block)
{
    switch (block.Type) {
    case MarkdownBlockType::Root: {
        const auto &document = static_cast<const MarkdownDocument &>(block);
        PrintBlocks(out, document.Blocks);
        // A null pointer leaves the section out, while an empty collection would still print
        // Refs{}. Entries come in the collection's own iteration order, and their keys are not
        // printed.
        if (const auto *references = document.References()) {
            // A document that holds only definitions starts directly with Refs{, without a leading
            // space.
            if (!document.Blocks.empty())
                out += u' ';
            out += u"Refs{";
            bool first = true;
            for (const auto &entry : *references) {
                if (!first)
                    out += u' ';
                first = false;
                PrintBlock(out, *entry.second);
            }
            out += u'}';
        }
        return;
    }
    case MarkdownBlockType::Paragraph:
        Container(out, "P", static_cast<const ParagraphBlock &>(block).Inlines);
        return;
    case MarkdownBlockType::Header: {
        const auto &header = static_cast<const HeaderBlock &>(block);
        out += u'H' + QString::number(header.HeaderLevel()) + u'(';
        PrintInlines(out, header.Inlines);
        out += u')';
        return;
    }
    case MarkdownBlockType::Quote:
        out += u"Q{";
        PrintBlocks(out, static_cast<const QuoteBlock &>(block).Blocks);
        out += u'}';
        return;
    case MarkdownBlockType::Code:
        out += u"Code";
        Quote(out, static_cast<const CodeBlock &>(block).Text);
        return;
    case MarkdownBlockType::HorizontalRule:
        out += u"HR";
        return;
    case MarkdownBlockType::List: {
        const auto &list = static_cast<const ListBlock &>(block);
        // Any style other than Bulleted prints as OL, so a style added later would too until it
        // gets its own form.
        out += list.Style == ListStyle::Bulleted ? u"UL{" : u"OL{";
        bool first = true;
        // Items are not printed through PrintBlock themselves, only their blocks are, so the
        // separators and the LI wrapper are written here.
        for (const auto &item : list.Items) {
            if (!first)
                out += u' ';
            first = false;
            out += u"LI{";
            PrintBlocks(out, item->Blocks);
            out += u'}';
        }
        out += u'}';
        return;
    }
    // Makes a builder that is present in the tree visible with its text, instead of leaving a gap.
    case MarkdownBlockType::ListItemBuilder:
        out += u"Builder";
        Quote(out, static_cast<const ListBlock::ListItemBuilder &>(block).Text());
        return;
    case MarkdownBlockType::Table: {
        const auto &table = static_cast<const TableBlock &>(block);
        out += u"Table[";
        // Three columns aligned left, unspecified and right give Table[L,-,R]; no columns give
        // Table[].
        for (size_t i = 0; i < table.ColumnDefinitions.size(); ++i) {
            if (i)
                out += u',';
            switch (table.ColumnDefinitions[i].Alignment) {
            case ColumnAlignment::Left: out += u'L'; break;
            case ColumnAlignment::Right: out += u'R'; break;
            case ColumnAlignment::Center: out += u'C'; break;
            case ColumnAlignment::Unspecified: out += u'-'; break;
            }
        }
        out += u"]{";
        for (size_t r = 0; r < table.Rows.size(); ++r) {
            if (r)
                out += u' ';
            out += u"Row(";
            const auto &cells = table.Rows[r].Cells;
            // Cells are counted per row, not by the column definitions, so a row shorter or longer
            // than the header shows as it is.
            for (size_t c = 0; c < cells.size(); ++c) {
                if (c)
                    out += u' ';
                Container(out, "Cell", cells[c].Inlines);
            }
            out += u')';
        }
        out += u'}';
        return;
    }
    case MarkdownBlockType::LinkReference: {
        const auto &reference = static_cast<const LinkReferenceBlock &>(block);
        out += u"Ref(";
        Quote(out, reference.Id);
        out += u' ';
        Quote(out, reference.Url);
        // A tooltip that is present but empty prints as "", which tells it apart from a missing
        // one: Ref("a" "u" "") against Ref("a" "u").
        if (reference.Tooltip) {
            out += u' ';
            Quote(out, *reference.Tooltip);
        }
        out += u')';
        return;
    }
    }
}

} // namespace

// Goes through the Root case, so the reference definitions are included; printing only the
// document's Blocks leaves them out.
QString Print(const MarkdownDocument &document)
{
    QString out;
    PrintBlock(out, document);
    return out;
}

// An empty list returns a null QString, which still compares equal to an empty one. The inline
// list overload does the same.
QString Print(const BlockList &blocks)
{
    QString out;
    PrintBlocks(out, blocks);
    return out;
}

QString Print(const InlineList &inlines)
{
    QString out;
    PrintInlines(out, inlines);
    return out;
}

// The static type does not matter here: the output follows Type, so a document passed as a plain
// block prints the same as through its own overload.
QString Print(const MarkdownBlock &block)
{
    QString out;
    PrintBlock(out, block);
    return out;
}

QString Print(const MarkdownInline &element)
{
    QString out;
    PrintInline(out, element);
    return out;
}

} // namespace Markdown::Helpers::TreePrinter
