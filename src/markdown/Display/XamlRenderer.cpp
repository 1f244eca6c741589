/*
 * Turns a parsed Markdown document into a tree of display elements, with the looks taken from a
 * RenderStyle. Render walks the blocks, and the block methods append elements to the collection
 * they are given; those with inline text hand it to RenderInline, which recurses through nested
 * spans. A RenderContext goes along by reference with the foreground, the link flag and the trim
 * flag, so text rendered earlier affects what follows. InlineParent carries the font values in
 * force, which superscripts need for a block of their own. Link references are resolved, and
 * superscripts in links flattened, in the parsed tree itself, so the elements are not const.
 */
#include "markdown/Display/XamlRenderer.h"

#include "markdown/Helpers/Common.h"
#include "markdown/Parse/Elements/Inlines.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Markdown::Display {

using namespace Parse;
using namespace Parse::Elements;

// Fields not set here keep the defaults of RenderStyle. Text in a quote starts 16 from the left:
// margin 7, border 2 and padding 7.
RenderStyle DefaultRenderStyle()
{
    RenderStyle s;
    s.FontFamily = QStringLiteral("sans-serif");
    s.FontSize = 15;
    s.Foreground = Argb(255, 255, 255, 255);
    s.IsTextSelectionEnabled = true;
    s.CodeBackground = Argb(255, 30, 30, 30);
    s.CodeBorderBrush = Argb(255, 40, 40, 40);
    s.CodeBorderThickness = Thickness(2);
    s.CodeFontFamily = MonospaceFamily();
    s.CodeMargin = Thickness(0, 7, 0, 7);
    s.CodePadding = Thickness(10, 6, 10, 6);
    s.Headers[0] = {FontWeights::Bold, 20, Thickness(0, 15, 0, 15)};
    s.Headers[1] = {FontWeights::Normal, 20, Thickness(0, 15, 0, 15)};
    s.Headers[2] = {FontWeights::Bold, 17, Thickness(0, 10, 0, 10)};
    s.Headers[3] = {FontWeights::Normal, 17, Thickness(0, 10, 0, 10)};
    s.Headers[4] = {FontWeights::Bold, 15, Thickness(0, 10, 0, 5)};
    // Level 6 has the body's size of 15 and normal weight; the underline from RenderHeader sets it
    // apart.
    s.Headers[5] = {FontWeights::Normal, 15, Thickness(0, 10, 0, 0)};
    s.HorizontalRuleBrush = Argb(255, 64, 64, 64);
    s.HorizontalRuleMargin = Thickness(0, 7, 0, 7);
    s.HorizontalRuleThickness = 2;
    s.ListMargin = Thickness(0, 5, 0, 5);
    s.ListGutterWidth = 32;
    s.ListBulletSpacing = 8;
    s.ParagraphMargin = Thickness(0, 5, 0, 5);
    s.QuoteBackground = Argb(255, 30, 30, 30);
    s.QuoteBorderBrush = Argb(255, 80, 80, 80);
    s.QuoteBorderThickness = Thickness(2, 0, 0, 0);
    s.QuoteForeground = Argb(255, 180, 180, 180);
    s.QuoteMargin = Thickness(7, 5, 0, 5);
    s.QuotePadding = Thickness(7, 2, 0, 4);
    s.TableBorderBrush = Argb(255, 48, 48, 48);
    s.TableBorderThickness = 1;
    s.TableCellPadding = Thickness(9, 4, 9, 4);
    s.TableMargin = Thickness(0, 5, 0, 5);
    s.TextWrapping = TextWrapping::Wrap;
    return s;
}

std::unique_ptr<StackPanel> XamlRenderer::Render()
{
    auto panel = std::make_unique<StackPanel>();
    // One context serves the whole document; quotes with a colour of their own, and links, work on
    // copies of it.
    RenderContext context{style.Foreground, false, false};
    RenderBlocks(document.Blocks, panel->Children, context);
    panel->Background = style.Background;
    panel->BorderBrush = style.BorderBrush;
    panel->BorderThickness = style.BorderThickness;
    panel->Padding = style.Padding;
    return panel;
}

void XamlRenderer::RenderBlocks(BlockList &blocks, Elements &collection, RenderContext &context)
{
    // The margin pass below goes over the collection, not the blocks, because neighbouring
    // paragraphs share one element and some blocks add none. It adjusts whatever the collection
    // holds, so the callers pass one that is still empty.
    for (auto &block : blocks)
        RenderBlock(*block, collection, context);
    // Gaps between direct children are the larger of the two margins, never their sum.
    UIElement *previous = nullptr;
    for (size_t i = 0; i < collection.size(); ++i) {
        UIElement &child = *collection[i];
        // The first child sits flush with the top of its container, while the last one keeps its
        // bottom margin.
        if (i == 0)
            child.Margin.Top = 0;
        else if (previous) {
            // A code block with bottom margin 7 before a list with top margin 5 gives a gap of 7,
            // held entirely by the list.
            child.Margin.Top = std::max(child.Margin.Top, previous->Margin.Bottom);
            previous->Margin.Bottom = 0;
        }
        previous = &child;
    }
}

void XamlRenderer::RenderBlock(MarkdownBlock &element, Elements &collection, RenderContext &context)
{
    // The casts below are unchecked, so Type must match the element's real class.
    switch (element.Type) {
    case MarkdownBlockType::Paragraph:
        return RenderParagraph(static_cast<ParagraphBlock &>(element), collection, context);
    case MarkdownBlockType::Quote:
        return RenderQuote(static_cast<QuoteBlock &>(element), collection, context);
    case MarkdownBlockType::Code:
        return RenderCode(static_cast<CodeBlock &>(element), collection, context);
    case MarkdownBlockType::Header:
        return RenderHeader(static_cast<HeaderBlock &>(element), collection, context);
    case MarkdownBlockType::List:
        return RenderListElement(static_cast<ListBlock &>(element), collection, context);
    case MarkdownBlockType::HorizontalRule:
        return RenderHorizontalRule(collection, context);
    case MarkdownBlockType::Table:
        return RenderTable(static_cast<TableBlock &>(element), collection, context);
    // These kinds add no element to the collection.
    case MarkdownBlockType::Root:
    case MarkdownBlockType::ListItemBuilder:
    case MarkdownBlockType::LinkReference:
        return;
    }
}

TextSettings XamlRenderer::StandardSettings(const RenderContext &context) const
{
    TextSettings settings;
    settings.CharacterSpacing = style.CharacterSpacing;
    settings.FontFamily = style.FontFamily;
    settings.FontSize = style.FontSize;
    settings.FontStretch = style.FontStretch;
    settings.FontStyle = style.FontStyle;
    settings.FontWeight = style.FontWeight;
    settings.IsTextSelectionEnabled = style.IsTextSelectionEnabled;
    settings.TextWrapping = style.TextWrapping;
    // Taken from the context, not the style, so that text inside a quote gets the quote's colour.
    settings.Foreground = context.Foreground;
    return settings;
}

std::unique_ptr<RichTextBlock> XamlRenderer::CreateRichTextBlock(const RenderContext &context) const
{
    auto block = std::make_unique<RichTextBlock>();
    block->Settings = StandardSettings(context);
    return block;
}

std::unique_ptr<TextBlock> XamlRenderer::CreateTextBlock(const RenderContext &context) const
{
    auto block = std::make_unique<TextBlock>();
    block->Settings = StandardSettings(context);
    return block;
}

// Paragraphs and headers that follow each other share one block, which keeps the foreground
// of the context that made it.
RichTextBlock &XamlRenderer::CreateOrReuseRichTextBlock(Elements &collection, RenderContext &context)
{
    // Only the last element counts: a code block, list or table in between leads to a new text
    // block.
    if (!collection.empty() && collection.back()->Kind == ElementKind::RichTextBlock)
        return static_cast<RichTextBlock &>(*collection.back());
    // The reference returned is to the element, not to its slot, so it stays good when the
    // collection grows.
    collection.push_back(CreateRichTextBlock(context));
    return static_cast<RichTextBlock &>(*collection.back());
}

// Fills what the paragraph leaves unset from the style, so that superscripts have a definite size
// to scale and definite fonts to copy.
XamlRenderer::InlineParent XamlRenderer::ParentOf(const Paragraph &paragraph) const
{
    return {paragraph.FontSize.value_or(style.FontSize), paragraph.FontFamily.value_or(style.FontFamily),
            paragraph.Style.value_or(style.FontStyle), paragraph.FontWeight.value_or(style.FontWeight)};
}

void XamlRenderer::RenderParagraph(ParagraphBlock &element, Elements &collection, RenderContext &context)
{
    Paragraph paragraph;
    paragraph.Margin = style.ParagraphMargin;
    // Set anew for each paragraph: the first text rendered drops its leading blanks and clears the
    // flag.
    context.TrimLeadingWhitespace = true;
    RenderInlineChildren(paragraph.Children, element.Inlines, ParentOf(paragraph), context);
    CreateOrReuseRichTextBlock(collection, context).Blocks.push_back(std::move(paragraph));
}

void XamlRenderer::RenderHeader(HeaderBlock &element, Elements &collection, RenderContext &context)
{
    RichTextBlock &block = CreateOrReuseRichTextBlock(collection, context);
    Paragraph paragraph;
    const int level = element.HeaderLevel();
    Inlines *target = &paragraph.Children;
    // Guards the index into Headers. A header of another level gets none of the header styling and
    // looks like body text.
    if (level >= 1 && level <= 6) {
        const HeaderStyle &header = style.Headers[level - 1];
        paragraph.Margin = header.Margin;
        paragraph.FontSize = header.FontSize;
        paragraph.FontWeight = header.FontWeight;
        if (level == 6) {
            // The text has to go into the underline span, so target is switched before the inlines
            // are rendered.
            paragraph.Children.push_back(std::make_unique<Span>(InlineKind::Underline));
            target = &static_cast<Span &>(*paragraph.Children.back()).Children;
        }
    }
    context.TrimLeadingWhitespace = true;
    RenderInlineChildren(*target, element.Inlines, ParentOf(paragraph), context);
    block.Blocks.push_back(std::move(paragraph));
}

void XamlRenderer::RenderQuote(QuoteBlock &element, Elements &collection, RenderContext &context)
{
    // The quote's colour goes into a copy, so blocks after the quote still get the outer colour.
    // Without a quote colour the outer context itself is used, and text in the quote keeps the
    // colour around it.
    RenderContext quoteCopy;
    RenderContext *quoteContext = &context;
    if (style.QuoteForeground) {
        quoteCopy = context.Clone();
        quoteCopy.Foreground = style.QuoteForeground;
        quoteContext = &quoteCopy;
    }
    auto panel = std::make_unique<StackPanel>();
    RenderBlocks(element.Blocks, panel->Children, *quoteContext);
    auto border = std::make_unique<Border>();
    border->Margin = style.QuoteMargin;
    border->Background = style.QuoteBackground;
    // Falls back to the colour of the quote's text, not that of the text around the quote.
    border->BorderBrush = style.QuoteBorderBrush ? style.QuoteBorderBrush : quoteContext->Foreground;
    border->BorderThickness = style.QuoteBorderThickness;
    border->Padding = style.QuotePadding;
    border->Child = std::move(panel);
    collection.push_back(std::move(border));
}

void XamlRenderer::RenderCode(const CodeBlock &element, Elements &collection, RenderContext &context)
{
    auto text = CreateTextBlock(context);
    text->Settings.FontFamily = style.CodeFontFamily.value_or(style.FontFamily);
    text->Settings.Foreground = style.CodeForeground ? style.CodeForeground : context.Foreground;
    text->LineHeight = style.FontSize * 1.4;
    // Taken as it stands, without CollapseWhitespace, so indentation and repeated blanks survive.
    text->Text = element.Text;
    auto border = std::make_unique<Border>();
    border->Background = style.CodeBackground;
    border->BorderBrush = style.CodeBorderBrush;
    border->BorderThickness = style.CodeBorderThickness;
    border->Padding = style.CodePadding;
    border->Margin = style.CodeMargin;
    border->HorizontalAlignment = HorizontalAlignment::Left;
    border->Child = std::move(text);
    collection.push_back(std::move(border));
}

void XamlRenderer::RenderListElement(ListBlock &element, Elements &collection, RenderContext &context)
{
    // Written as a negated test so that NaN, which fails the comparison, is refused too. It comes
    // first, so nothing has been added to the collection when it throws.
    if (!(style.ListGutterWidth >= 0) || std::isinf(style.ListGutterWidth))
        throw std::invalid_argument("The list gutter width must be a finite, non-negative number of pixels.");
    auto grid = std::make_unique<Grid>();
    grid->Margin = style.ListMargin;
    grid->GutterWidth = style.ListGutterWidth;
    // An item becomes one grid row with two children: the bullet, and a panel in column 1 with the
    // item's blocks. A list nested in an item comes back here through RenderBlocks and gets its
    // own grid, numbered from 1 again.
    for (size_t i = 0; i < element.Items.size(); ++i) {
        ++grid->RowCount;
        auto bullet = CreateTextBlock(context);
        bullet->Text = element.Style == ListStyle::Bulleted ? QStringLiteral("•") : QStringLiteral("%1.").arg(i + 1);
        bullet->HorizontalAlignment = HorizontalAlignment::Right;
        // The default gutter of 32 less the spacing of 8 leaves 24 for the bullet. Aligned to the
        // right, numbers of different lengths end at the same place.
        bullet->Margin = Thickness(0, 0, style.ListBulletSpacing, 0);
        bullet->GridRow = int(i);
        grid->Children.push_back(std::move(bullet));
        auto panel = std::make_unique<StackPanel>();
        RenderBlocks(element.Items[i]->Blocks, panel->Children, context);
        panel->GridRow = int(i);
        panel->GridColumn = 1;
        grid->Children.push_back(std::move(panel));
    }
    collection.push_back(std::move(grid));
}

void XamlRenderer::RenderHorizontalRule(Elements &collection, RenderContext &context)
{
    auto rule = std::make_unique<Rectangle>();
    rule->Height = style.HorizontalRuleThickness;
    // Without a brush of its own the rule takes the text colour, which inside a quote can be the
    // quote's.
    rule->Fill = style.HorizontalRuleBrush ? style.HorizontalRuleBrush : context.Foreground;
    rule->Margin = style.HorizontalRuleMargin;
    collection.push_back(std::move(rule));
}

void XamlRenderer::RenderTable(TableBlock &element, Elements &collection, RenderContext &context)
{
    auto table = std::make_unique<TablePanel>();
    table->ColumnCount = int(element.ColumnDefinitions.size());
    table->RowCount = int(element.Rows.size());
    table->BorderThickness = style.TableBorderThickness;
    table->BorderBrush = style.TableBorderBrush;
    table->HorizontalAlignment = HorizontalAlignment::Left;
    table->Margin = style.TableMargin;
    for (size_t r = 0; r < element.Rows.size(); ++r) {
        TableRow &row = element.Rows[r];
        // Cells beyond the defined columns are dropped, and a short row yields fewer cells. The
        // Cells list may thus have gaps, so a cell's place must be read from GridRow and
        // GridColumn, not from its index.
        const size_t cells = std::min(element.ColumnDefinitions.size(), row.Cells.size());
        for (size_t c = 0; c < cells; ++c) {
            auto block = CreateRichTextBlock(context);
            // No border element surrounds a cell, so its padding is given as the margin of the
            // text block.
            block->Margin = style.TableCellPadding;
            block->GridRow = int(r);
            block->GridColumn = int(c);
            switch (element.ColumnDefinitions[c].Alignment) {
            case ColumnAlignment::Right: block->TextAlignment = TextAlignment::Right; break;
            case ColumnAlignment::Center: block->TextAlignment = TextAlignment::Center; break;
            default: break;
            }
            if (r == 0)
                block->Settings.FontWeight = FontWeights::Bold;
            Paragraph paragraph;
            context.TrimLeadingWhitespace = true;
            // The bold of row 0 is in the block's settings, where ParentOf does not look. Handing
            // it on here keeps superscripts in that row bold as well.
            InlineParent parent = ParentOf(paragraph);
            parent.FontWeight = block->Settings.FontWeight;
            RenderInlineChildren(paragraph.Children, row.Cells[c].Inlines, parent, context);
            block->Blocks.push_back(std::move(paragraph));
            table->Cells.push_back(std::move(block));
        }
    }
    collection.push_back(std::move(table));
}

// ---- inlines

QString XamlRenderer::CollapseWhitespace(RenderContext &context, QStringView text)
{
    // While skip is true, a blank is dropped. The trim flag lasts for one call, even when the text
    // is empty. Runs are collapsed one by one: a blank at the end of one and a blank at the start
    // of the next both stay.
    bool skip = context.TrimLeadingWhitespace;
    context.TrimLeadingWhitespace = false;
    const auto *chars = text.utf16();
    const qsizetype size = text.size();
    const auto blank = [](char16_t c) { return c == u' ' || c == u'\t'; };
    // A blank after a blank (or first, when told to trim) goes; the rest is copied once, not
    // appended character by character.
    qsizetype i = 0;
    // Looks for the first blank to drop. Most of the work is saved when there is none, as the text
    // is then returned unchanged.
    for (; i < size; ++i) {
        if (blank(chars[i]) && skip)
            break;
        skip = blank(chars[i]);
    }
    if (i == size)
        return text.toString();
    // Dropping blanks only shortens the text, so its full size is enough room. For a, two blanks,
    // b, a blank and c, 6 characters in all, the first loop stops at i = 2, two characters are
    // copied at once, and the length ends at 5.
    QString kept(size, Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(kept.data());
    std::copy(chars, chars + i, out);
    qsizetype length = i;
    // Starts behind the blank that stopped the first loop. skip is still true at this point, so
    // further blanks of the same stretch go too.
    for (++i; i < size; ++i) {
        if (blank(chars[i]) && skip)
            continue;
        skip = blank(chars[i]);
        out[length++] = chars[i];
    }
    kept.resize(length);
    return kept;
}

void XamlRenderer::RenderInlineChildren(Inlines &collection, InlineList &elements, const InlineParent &parent,
                                        RenderContext &context)
{
    for (auto &slot : elements)
        RenderInline(collection, slot, parent, context);
}

// Takes the owning slot, not just the element, because RenderMarkdownLink may move the element out
// for a while before putting it back.
void XamlRenderer::RenderInline(Inlines &collection, std::unique_ptr<MarkdownInline> &slot, const InlineParent &parent,
                                RenderContext &context)
{
    MarkdownInline &element = *slot;
    switch (element.Type) {
    case MarkdownInlineType::TextRun: {
        auto run = std::make_unique<Run>();
        run->Text = CollapseWhitespace(context, static_cast<TextRunInline &>(element).Text);
        collection.push_back(std::move(run));
        return;
    }
    case MarkdownInlineType::Bold:
    case MarkdownInlineType::Italic: {
        auto span = std::make_unique<Span>();
        // The span styles the runs below it, while inner passes the same change down to
        // superscripts, which set their fonts from the parent.
        InlineParent inner = parent;
        if (element.Type == MarkdownInlineType::Bold)
            span->FontWeight = inner.FontWeight = FontWeights::Bold;
        else
            span->Style = inner.FontStyle = FontStyle::Italic;
        // The cast throws std::bad_cast if the element is no container.
        RenderInlineChildren(span->Children, dynamic_cast<IInlineContainer &>(element).Inlines, inner, context);
        collection.push_back(std::move(span));
        return;
    }
    case MarkdownInlineType::MarkdownLink:
        return RenderMarkdownLink(collection, slot, parent, context);
    case MarkdownInlineType::RawHyperlink:
        return RenderHyperlink(collection, static_cast<HyperlinkInline &>(element), context);
    case MarkdownInlineType::Strikethrough:
        return RenderStrikethroughRun(collection, static_cast<StrikethroughTextInline &>(element), parent, context);
    case MarkdownInlineType::Superscript:
        return RenderSuperscriptRun(collection, static_cast<SuperscriptTextInline &>(element), parent, context);
    case MarkdownInlineType::Code: {
        auto run = std::make_unique<Run>();
        // Inline code changes only the font. Unlike the text of a code block, its blanks are
        // collapsed, and it uses up the trim flag.
        run->FontFamily = style.CodeFontFamily.value_or(style.FontFamily);
        run->Text = CollapseWhitespace(context, static_cast<CodeInline &>(element).Text);
        collection.push_back(std::move(run));
        return;
    }
    // Adds nothing and leaves the trim flag as it was.
    case MarkdownInlineType::RawSubreddit:
        return;
    }
}

namespace {
// Every run under the span, through nested spans; raised superscripts are skipped.
template <typename Action>
void AlterChildRuns(Span &parentSpan, const Action &action)
{
    // Whatever is neither a run nor raised is cast to Span unchecked, so an inline kind that is no
    // Span needs a case of its own here.
    for (auto &child : parentSpan.Children) {
        if (child->Kind == InlineKind::Run)
            action(parentSpan, static_cast<Run &>(*child));
        else if (child->Kind != InlineKind::Raised)
            AlterChildRuns(static_cast<Span &>(*child), action);
    }
}
} // namespace

void XamlRenderer::RenderStrikethroughRun(Inlines &collection, IInlineContainer &element, const InlineParent &parent,
                                          RenderContext &context)
{
    auto span = std::make_unique<Span>();
    span->FontFamily = MonospaceFamily();
    InlineParent inner = parent;
    // Also handed to the children, so that a superscript inside gets the monospace font, although
    // its text is not struck.
    inner.FontFamily = *span->FontFamily;
    // The children come first because the strokes go into finished runs. Put in earlier, a stroke
    // would separate two blanks, and CollapseWhitespace would no longer see them as neighbours.
    RenderInlineChildren(span->Children, element.Inlines, inner, context);
    // The combining stroke goes after each character: it overlays the character before it.
    AlterChildRuns(*span, [](Span &, Run &run) {
        QString struck;
        // The text doubles in length: ab becomes a, stroke, b, stroke.
        struck.reserve(run.Text.size() * 2);
        for (QChar c : run.Text) {
            struck.append(c);
            struck.append(QChar(0x0336));
        }
        run.Text = struck;
    });
    collection.push_back(std::move(span));
}

void XamlRenderer::RenderSuperscriptRun(Inlines &collection, IInlineContainer &element, const InlineParent &parent,
                                        RenderContext &context)
{
    // Within a link the children join the link's own inlines at the parent's size instead of being
    // raised.
    if (context.WithinHyperlink)
        return RenderInlineChildren(collection, element.Inlines, parent, context);
    Paragraph paragraph;
    // Each level is a fifth smaller than its parent: 15 gives 12 and then 9.6, with bottom
    // paddings of 2.4 and 1.92. All four font values are set because the raised block starts from
    // the style's settings and would otherwise lose a surrounding header size, bold or italic.
    paragraph.FontSize = parent.FontSize * 0.8;
    paragraph.FontFamily = parent.FontFamily;
    paragraph.Style = parent.FontStyle;
    paragraph.FontWeight = parent.FontWeight;
    RenderInlineChildren(paragraph.Children, element.Inlines, ParentOf(paragraph), context);
    auto raised = std::make_unique<Raised>();
    raised->BottomPadding = *paragraph.FontSize * 0.2;
    raised->Block = CreateRichTextBlock(context);
    raised->Block->Blocks.push_back(std::move(paragraph));
    collection.push_back(std::move(raised));
}

// The text is a single run with no inlines below it, so no InlineParent is needed. It still obeys
// and clears the trim flag.
void XamlRenderer::RenderHyperlink(Inlines &collection, const HyperlinkInline &element, RenderContext &context)
{
    auto link = std::make_unique<Hyperlink>();
    linkRegister.RegisterNewHyperLink(*link, element.Url);
    auto run = std::make_unique<Run>();
    run->Text = CollapseWhitespace(context, element.Text);
    link->Children.push_back(std::move(run));
    collection.push_back(std::move(link));
}

namespace {
// Whether any text of the container is visible (not blank) at any depth.
bool HasVisibleText(const IInlineContainer &container)
{
    // An element that is neither container nor leaf does not count as visible, and an empty
    // container gives false.
    for (const auto &element : container.Inlines) {
        if (auto *inner = dynamic_cast<const IInlineContainer *>(element.get())) {
            if (HasVisibleText(*inner))
                return true;
        } else if (auto *leaf = dynamic_cast<const IInlineLeaf *>(element.get())) {
            if (!Helpers::Common::IsBlankOrWhiteSpace(leaf->Text))
                return true;
        }
    }
    return false;
}
} // namespace

void XamlRenderer::RenderMarkdownLink(Inlines &collection, std::unique_ptr<MarkdownInline> &slot,
                                      const InlineParent &parent, RenderContext &context)
{
    auto &element = static_cast<MarkdownLinkInline &>(*slot);
    if (element.Inlines.empty())
        return;
    // Has to come before Url is read, since the choice below depends on the resolved target. With
    // no URL the text is shown as ordinary inlines, superscripts included.
    element.ResolveReference(&document);
    if (!element.Url || element.Url->isEmpty())
        return RenderInlineChildren(collection, element.Inlines, parent, context);
    // A link of blank text only would pass the superscript test forever: it stays a plain link.
    if (!AllTextIsSuperscript(element) || !HasVisibleText(element)) {
        auto link = std::make_unique<Hyperlink>();
        linkRegister.RegisterNewHyperLink(*link, *element.Url);
        // Superscripts in a link that mixes them with other text are written out: a followed by a
        // raised b reads a^b.
        RemoveSuperscriptRuns(element, true);
        // The link flag is set on a copy so that it ends with the link. The trim flag is copied
        // back because the link's text has used it up: otherwise a link at the start of a
        // paragraph would cost the text after it its leading blank.
        RenderContext copy = context.Clone();
        copy.WithinHyperlink = true;
        RenderInlineChildren(link->Children, element.Inlines, parent, copy);
        context.TrimLeadingWhitespace = copy.TrimLeadingWhitespace;
        collection.push_back(std::move(link));
        return;
    }
    // All visible text is raised: raise the link as a whole, its inner superscripts flattened.
    auto superscript = std::make_unique<SuperscriptTextInline>();
    // The temporary superscript owns the link during the call. Only the owner changes, not the
    // object, so element stays a good reference.
    superscript->Inlines.push_back(std::move(slot));
    // Rendering the superscript leads back into this method for the same link. With its inner
    // superscripts gone, the visible text fails AllTextIsSuperscript, so that second call makes
    // the plain link and the recursion ends.
    RemoveSuperscriptRuns(element, false);
    RenderSuperscriptRun(collection, *superscript, parent, context);
    // Gives the link back to the parsed tree, whose slot was empty during the call, before the
    // temporary superscript is destroyed.
    slot = std::move(superscript->Inlines.front());
}

// superscriptLevel counts the superscripts around the container. Visible text must be at level 1
// exactly, so plain text and text raised twice both give false. Blank text is passed over and an
// empty container gives true, which is why the caller asks HasVisibleText too.
bool XamlRenderer::AllTextIsSuperscript(const IInlineContainer &container, int superscriptLevel)
{
    for (const auto &element : container.Inlines) {
        if (element->Type == MarkdownInlineType::Superscript) {
            if (!AllTextIsSuperscript(dynamic_cast<const IInlineContainer &>(*element), superscriptLevel + 1))
                return false;
        } else if (auto *inner = dynamic_cast<const IInlineContainer *>(element.get())) {
            if (!AllTextIsSuperscript(*inner, superscriptLevel))
                return false;
        } else if (auto *leaf = dynamic_cast<const IInlineLeaf *>(element.get())) {
            if (!Helpers::Common::IsBlankOrWhiteSpace(leaf->Text) && superscriptLevel != 1)
                return false;
        }
    }
    return true;
}

// Puts the children of each superscript in its place, at any depth. With the caret, the list a,
// superscript(b, c), d becomes a, ^, b, c, d.
void XamlRenderer::RemoveSuperscriptRuns(IInlineContainer &container, bool insertCaret)
{
    InlineList &list = container.Inlines;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i]->Type == MarkdownInlineType::Superscript) {
            auto &superscript = dynamic_cast<IInlineContainer &>(*list[i]);
            // Inner superscripts are dissolved first, so the children moved up here contain none
            // and need no second visit.
            RemoveSuperscriptRuns(superscript, insertCaret);
            // Taking ownership keeps the superscript and its children alive across the erase.
            std::unique_ptr<MarkdownInline> removed = std::move(list[i]);
            list.erase(list.begin() + std::ptrdiff_t(i));
            if (insertCaret) {
                auto caret = std::make_unique<TextRunInline>();
                caret->Text = QStringLiteral("^");
                list.insert(list.begin() + std::ptrdiff_t(i), std::move(caret));
                ++i;
            }
            InlineList &children = dynamic_cast<IInlineContainer &>(*removed).Inlines;
            // In the example above i is 2 after the caret, b and c go to 2 and 3, and i ends at 3,
            // so the loop continues with d at 4. With no children and no caret at i = 0, --i wraps
            // around and the loop's ++i brings it back to 0.
            const size_t count = children.size();
            for (size_t k = 0; k < count; ++k)
                list.insert(list.begin() + std::ptrdiff_t(i + k), std::move(children[k]));
            // Stay on the last inserted element; the loop then steps past it.
            if (count > 0)
                i += count - 1;
            else
                --i; // nothing inserted: the next element (or the caret's successor) sits at i
        } else if (auto *inner = dynamic_cast<IInlineContainer *>(list[i].get())) {
            RemoveSuperscriptRuns(*inner, insertCaret);
        }
    }
}

} // namespace Markdown::Display
