/*
 * Turns lines of Markdown into a tree of lists and items. Parse reads line by line, keeps the open
 * lists on a stack, and gathers each item's text in temporary builder blocks. When an item of the
 * outermost list is complete, its builders, including those in nested lists, are replaced by
 * paragraphs or by the result of a further block parse. Builders may only point into the source
 * text, so this has to happen before Parse returns its result.
 */
#include "markdown/Parse/Elements/Blocks.h"

#include "markdown/Helpers/Common.h"
#include "markdown/Parse/MarkdownDocument.h"

#include <algorithm>

namespace Markdown::Parse::Elements {

using Markdown::Helpers::Common;

namespace {
// How many item texts are being block-parsed inside one another on this thread.
thread_local int t_itemParseDepth = 0;
}

// Accepts '*', '-' or '+', or digits followed by '.', and then requires one space or tab. For "12.
// x" at 0 the content starts at 4. A marker that ends the line is not an item, nor is "*a", which
// may be emphasis.
std::optional<ListBlock::ListItemPreamble> ListBlock::ParseItemPreamble(const QString &markdown, int start, int maxEnd)
{
    if (start >= maxEnd)
        return std::nullopt;
    const QChar c = markdown.at(start);
    ListStyle style;
    int pos;
    if (c == u'*' || c == u'-' || c == u'+') {
        style = ListStyle::Bulleted;
        pos = start + 1;
    } else if (c >= u'0' && c <= u'9') {
        pos = start + 1;
        while (pos < maxEnd && markdown.at(pos) >= u'0' && markdown.at(pos) <= u'9')
            ++pos;
        if (pos >= maxEnd || markdown.at(pos) != u'.')
            return std::nullopt;
        ++pos;
        style = ListStyle::Numbered;
    } else {
        return std::nullopt;
    }
    if (pos >= maxEnd)
        return std::nullopt;
    const QChar after = markdown.at(pos);
    if (after != u' ' && after != u'\t')
        return std::nullopt;
    return ListItemPreamble{style, pos + 1};
}

// Adds a line to the item's last builder, or to a new one if the last block is something else,
// such as a nested list.
void ListBlock::AppendTextToListItem(ListItemBlock *listItem, const QString &markdown, int start, int end)
{
    ListItemBuilder *builder = nullptr;
    if (!listItem->Blocks.empty() && listItem->Blocks.back()->Type == MarkdownBlockType::ListItemBuilder)
        builder = static_cast<ListItemBuilder *>(listItem->Blocks.back().get());
    if (!builder) {
        auto created = std::make_unique<ListItemBuilder>();
        builder = created.get();
        listItem->Blocks.push_back(std::move(created));
    }
    QString &text = builder->Builder;
    // The first line is kept as a range, not a copy, so items with one line need no string. The
    // markdown string must outlive the builder.
    if (text.isEmpty() && !builder->source) {
        builder->source = &markdown;
        builder->sourceStart = start;
        builder->sourceEnd = std::max(start, end);
        return;
    }
    // A second line makes one range insufficient, so the text is copied out first and the range
    // dropped.
    if (builder->source) {
        text = builder->Text();
        builder->source = nullptr;
    }
    const qsizetype n = text.size();
    // Two trailing whitespace characters mark a hard line break: "a  " followed by "b" becomes
    // "a\r\nb", while "a" followed by "b" becomes "a b".
    if (n >= 2 && Common::IsWhiteSpace(text.at(n - 1)) && Common::IsWhiteSpace(text.at(n - 2))) {
        text.chop(2);
        text.append(u"\r\n");
    } else if (n > 0) {
        text.append(u' ');
    }
    if (end > start)
        text.append(QStringView(markdown).mid(start, end - start));
}

// On return actualEnd is where the caller should continue; when there is no list it equals start
// and the result is null.
std::unique_ptr<ListBlock> ListBlock::Parse(const QString &markdown, int start, int maxEnd, int quoteDepth,
                                            int &actualEnd)
{
    actualEnd = start;
    std::unique_ptr<ListBlock> outermost;
    // Open lists, outermost first, each with the indentation that opened it. The pointers do not
    // own the lists; outermost does, through its items.
    std::vector<NestedListInfo> stack;
    int nestingLevel = -1;
    ListItemBlock *currentItem = nullptr;
    bool previousLineWasBlank = false;

    auto lines = Common::ParseLines(markdown, start, maxEnd, quoteDepth);
    Common::LineInfo line;
    while (lines.Next(line)) {
        if (line.IsLineBlank()) {
            previousLineWasBlank = true;
            actualEnd = line.StartOfNextLine;
            continue;
        }
        const int indentation = line.FirstNonWhitespaceChar - line.StartOfLine;
        std::optional<ListItemPreamble> preamble;
        // The limit grows with nesting. At first nestingLevel is -1, so a marker may be indented
        // by at most 3; after an item at indentation 0 the level is 1 and the limit 11. A marker
        // beyond it is read as ordinary text.
        if (indentation < (nestingLevel + 2) * 4)
            preamble = ParseItemPreamble(markdown, line.FirstNonWhitespaceChar, line.EndOfLine);

        if (preamble) {
            ListBlock *target = nullptr;
            int found = -1;
            for (size_t i = 0; i < stack.size(); ++i) {
                if (stack[i].SpaceCount == indentation) {
                    found = int(i);
                    break;
                }
            }
            if (found == 0) {
                // The outermost list's last item is complete: its text becomes blocks now,
                // while it is still in the cache, rather than in a second pass over the list.
                ReplaceItemBuilders(*outermost->Items.back());
            }
            if (found >= 0) {
                target = stack[size_t(found)].List;
                stack.resize(size_t(found) + 1);
                nestingLevel = found;
            } else {
                // Indentations 0 to 4 give level 1, and 5 to 8 give level 2. With lists open at 0
                // and 4, an item at 2 joins the one at 4. Since the level is never 0, this path
                // adds no item to an outermost list that is already open, so its previous item is
                // always converted first.
                const int level = std::max(1, (indentation - 1) / 4 + 1);
                if (size_t(level) < stack.size()) {
                    target = stack[size_t(level)].List;
                    stack.resize(size_t(level) + 1);
                } else {
                    auto list = std::make_unique<ListBlock>();
                    list->Style = preamble->Style;
                    target = list.get();
                    if (stack.empty())
                        outermost = std::move(list);
                    else
                        currentItem->Blocks.push_back(std::move(list));
                    stack.push_back(NestedListInfo{target, indentation});
                }
                nestingLevel = level;
            }
            auto item = std::make_unique<ListItemBlock>();
            currentItem = item.get();
            target->Items.push_back(std::move(item));
            AppendTextToListItem(currentItem, markdown, preamble->ContentStartPos, line.EndOfLine);
        } else {
            if (!currentItem) {
                actualEnd = start;
                return nullptr;
            }
            if (previousLineWasBlank) {
                // An unindented line after a blank one ends the list. actualEnd already points to
                // this line, so the caller reads it next.
                if (indentation == 0)
                    break;
                int n = std::min(nestingLevel, (indentation - 1) / 4);
                // The nesting level can name a list deeper than any open one (an item at
                // indentation 0 sets it to 1 while one list is open). The paragraph then goes to
                // the last item of the deepest open list, so no text is lost.
                n = std::clamp(n, 0, int(stack.size()) - 1);
                nestingLevel = n;
                currentItem = stack[size_t(n)].List->Items.back().get();
                // Pushed before appending so that the text starts a new paragraph; otherwise it
                // would be joined to the previous builder.
                currentItem->Blocks.push_back(std::make_unique<ListItemBuilder>());
                // Removes at most the indentation belonging to this level, four characters for n =
                // 0, and keeps the rest. Six spaces leave two in the text for the later block
                // parse.
                const int textStart = std::min(line.FirstNonWhitespaceChar, line.StartOfLine + 4 * (n + 1));
                AppendTextToListItem(currentItem, markdown, textStart, line.EndOfLine);
            } else {
                // Without a blank line before it, text joins the current item whatever its
                // indentation.
                AppendTextToListItem(currentItem, markdown, line.FirstNonWhitespaceChar, line.EndOfLine);
            }
        }
        previousLineWasBlank = false;
        actualEnd = line.StartOfNextLine;
    }
    if (!outermost) {
        actualEnd = start;
        return nullptr;
    }
    // Earlier items of the outermost list were converted when their successors arrived, so only
    // the last one is left.
    ReplaceItemBuilders(*outermost->Items.back());
    return outermost;
}

bool ListBlock::ReplaceStringBuilders(ListBlock &list)
{
    bool usedBlockParser = false;
    for (auto &item : list.Items) {
        if (ReplaceItemBuilders(*item))
            usedBlockParser = true;
    }
    return usedBlockParser;
}

bool ListBlock::ReplaceItemBuilders(ListItemBlock &item)
{
    const auto builders = std::count_if(item.Blocks.begin(), item.Blocks.end(), [](const auto &block) {
        return block->Type == MarkdownBlockType::ListItemBuilder;
    });
    // Two or more builders mean paragraphs separated by blank lines. One builder needs the block
    // parser only if a nested list used it.
    bool useBlockParser = builders > 1;
    for (auto &block : item.Blocks) {
        if (block->Type == MarkdownBlockType::List && ReplaceStringBuilders(static_cast<ListBlock &>(*block)))
            useBlockParser = true;
    }
    // Each block parse of an item's text can hold further lists; past the bound the text is
    // kept as one paragraph instead of recursing again.
    if (t_itemParseDepth >= Common::MaxBlockNesting)
        useBlockParser = false;

    if (!useBlockParser) {
        // Each builder becomes one paragraph in its place.
        for (auto &block : item.Blocks) {
            if (block->Type != MarkdownBlockType::ListItemBuilder)
                continue;
            const auto &builder = static_cast<ListItemBuilder &>(*block);
            auto paragraph = std::make_unique<ParagraphBlock>();
            // A one-line text splits the same in place as copied out: the characters before
            // an item's text (marker, space) never take part in a match.
            if (builder.source) {
                paragraph->Inlines =
                    Common::ParseInlineChildren(*builder.source, builder.sourceStart, builder.sourceEnd, false);
            } else {
                paragraph->Inlines =
                    Common::ParseInlineChildren(builder.Builder, 0, int(builder.Builder.size()), false);
            }
            block = std::move(paragraph);
        }
        return false;
    }
    bool usedBlockParser = false;
    BlockList replaced;
    replaced.reserve(item.Blocks.size());
    for (auto &block : item.Blocks) {
        if (block->Type != MarkdownBlockType::ListItemBuilder) {
            replaced.push_back(std::move(block));
            continue;
        }
        // Held in a local so that the text exists for the whole parse. One builder may yield
        // several blocks, which is why a new list is filled in order instead of replacing blocks
        // in place.
        const QString text = static_cast<ListItemBuilder &>(*block).Text();
        ++t_itemParseDepth;
        int actualEnd = 0;
        BlockList parsed = MarkdownDocument::Parse(text, 0, int(text.size()), 0, actualEnd);
        --t_itemParseDepth;
        for (auto &child : parsed)
            replaced.push_back(std::move(child));
        usedBlockParser = true;
    }
    item.Blocks = std::move(replaced);
    return usedBlockParser;
}

} // namespace Markdown::Parse::Elements
