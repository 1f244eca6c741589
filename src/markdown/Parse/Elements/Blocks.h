#pragma once
#include "markdown/Parse/MarkdownElement.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Markdown::Parse::Elements {

enum class ListStyle : qint32 { Bulleted = 0, Numbered = 1 };
enum class ColumnAlignment : qint32 { Unspecified = 0, Left = 1, Right = 2, Center = 3 };

class ParagraphBlock : public MarkdownBlock
{
public:
    ParagraphBlock() : MarkdownBlock(MarkdownBlockType::Paragraph) {}
    InlineList Inlines;

    // A paragraph whose inlines are the whole of a standalone text.
    static std::unique_ptr<ParagraphBlock> Parse(const QString &markdown);
    QString ToString() const override;

protected:
    const char *ClassName() const override { return "Markdown::Parse::Elements::ParagraphBlock"; }
};

class QuoteBlock : public MarkdownBlock
{
public:
    QuoteBlock() : MarkdownBlock(MarkdownBlockType::Quote) {}
    BlockList Blocks;

    static std::unique_ptr<QuoteBlock> Parse(const QString &markdown, int startOfLine, int maxEnd, int quoteDepth,
                                             int &actualEnd);

protected:
    const char *ClassName() const override { return "Markdown::Parse::Elements::QuoteBlock"; }
};

class CodeBlock : public MarkdownBlock
{
public:
    CodeBlock() : MarkdownBlock(MarkdownBlockType::Code) {}
    QString Text;

    static std::unique_ptr<CodeBlock> Parse(const QString &markdown, int start, int maxEnd, int quoteDepth,
                                            int &actualEnd);
    QString ToString() const override { return Text; }

protected:
    const char *ClassName() const override { return "Markdown::Parse::Elements::CodeBlock"; }
};

class HeaderBlock : public MarkdownBlock
{
public:
    HeaderBlock() : MarkdownBlock(MarkdownBlockType::Header) {}
    InlineList Inlines;

    int HeaderLevel() const { return headerLevel; }
    // Throws std::out_of_range outside 1..6 and keeps the old level.
    void SetHeaderLevel(int value);

    static std::unique_ptr<HeaderBlock> ParseHashPrefixedHeader(const QString &markdown, int start, int end);
    static std::unique_ptr<HeaderBlock> ParseUnderlineStyleHeader(const QString &markdown, int firstLineStart,
                                                                  int firstLineEnd, int secondLineStart,
                                                                  int secondLineEnd);
    QString ToString() const override;

protected:
    const char *ClassName() const override { return "Markdown::Parse::Elements::HeaderBlock"; }

private:
    int headerLevel = 1;
};

class HorizontalRuleBlock : public MarkdownBlock
{
public:
    HorizontalRuleBlock() : MarkdownBlock(MarkdownBlockType::HorizontalRule) {}

    static std::unique_ptr<HorizontalRuleBlock> Parse(const QString &markdown, int start, int end);
    QString ToString() const override { return QStringLiteral("---"); }

protected:
    const char *ClassName() const override { return "Markdown::Parse::Elements::HorizontalRuleBlock"; }
};

class LinkReferenceBlock : public MarkdownBlock
{
public:
    LinkReferenceBlock() : MarkdownBlock(MarkdownBlockType::LinkReference) {}
    QString Id;
    QString Url;
    std::optional<QString> Tooltip;

    static std::unique_ptr<LinkReferenceBlock> Parse(const QString &markdown, int start, int end);
    QString ToString() const override;

protected:
    const char *ClassName() const override { return "Markdown::Parse::Elements::LinkReferenceBlock"; }
};

// Not an element: one entry of a list.
class ListItemBlock
{
public:
    BlockList Blocks;
};

class ListBlock : public MarkdownBlock
{
public:
    ListBlock() : MarkdownBlock(MarkdownBlockType::List) {}
    std::vector<std::unique_ptr<ListItemBlock>> Items;
    ListStyle Style = ListStyle::Bulleted;

    // Parse-time holder of one paragraph's text of an item; none survives a finished parse.
    class ListItemBuilder : public MarkdownBlock
    {
    public:
        ListItemBuilder() : MarkdownBlock(MarkdownBlockType::ListItemBuilder) {}
        QString Builder;

        // A one-line text stays a range of the source and is copied into Builder only when a
        // second line joins; the source lives for the whole list parse.
        const QString *source = nullptr;
        int sourceStart = 0;
        int sourceEnd = 0;
        QString Text() const
        {
            return source ? source->mid(sourceStart, sourceEnd - sourceStart) : Builder;
        }

    protected:
        const char *ClassName() const override { return "Markdown::Parse::Elements::ListBlock::ListItemBuilder"; }
    };

    struct ListItemPreamble
    {
        ListStyle Style;
        int ContentStartPos;
    };

    struct NestedListInfo
    {
        ListBlock *List;
        int SpaceCount;
    };

    static std::unique_ptr<ListBlock> Parse(const QString &markdown, int start, int maxEnd, int quoteDepth,
                                            int &actualEnd);
    static std::optional<ListItemPreamble> ParseItemPreamble(const QString &markdown, int start, int maxEnd);
    static void AppendTextToListItem(ListItemBlock *listItem, const QString &markdown, int start, int end);
    // Turns the parse-time texts of the list's items (or of one item) into blocks; true when
    // any of them went through the block parser.
    static bool ReplaceStringBuilders(ListBlock &list);
    static bool ReplaceItemBuilders(ListItemBlock &item);
    QString ToString() const override;

protected:
    const char *ClassName() const override { return "Markdown::Parse::Elements::ListBlock"; }
};

class TableCell
{
public:
    InlineList Inlines;
};

class TableColumnDefinition
{
public:
    ColumnAlignment Alignment = ColumnAlignment::Unspecified;
};

class TableRow
{
public:
    TreeVector<TableCell> Cells;

    // Fills Cells from the line at startingPos; returns the position after the line, or
    // startingPos when the line is not a table row.
    int Parse(const QString &markdown, int startingPos, int maxEndingPos, int quoteDepth);

    // contentParser(start, end) is called for each cell's range (defined beside its callers).
    template <typename ContentParser>
    static int ParseContents(const QString &markdown, int startingPos, int maxEndingPos, int quoteDepth,
                             bool requireVerticalBar, ContentParser &&contentParser);
};

class TableBlock : public MarkdownBlock
{
public:
    TableBlock() : MarkdownBlock(MarkdownBlockType::Table) {}
    TreeVector<TableRow> Rows;
    std::vector<TableColumnDefinition> ColumnDefinitions;

    static std::unique_ptr<TableBlock> Parse(const QString &markdown, int start, int endOfFirstLine, int maxEnd,
                                             int quoteDepth, int &actualEnd);

protected:
    const char *ClassName() const override { return "Markdown::Parse::Elements::TableBlock"; }
};

} // namespace Markdown::Parse::Elements
