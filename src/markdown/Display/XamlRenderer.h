#pragma once
#include "markdown/Display/RenderTree.h"
#include "markdown/Parse/Elements/Inlines.h"
#include "markdown/Parse/MarkdownDocument.h"

#include <memory>

namespace Markdown::Display {

// Receives every hyperlink a render makes, before it is filled; sets its Url and Index.
class ILinkRegister
{
public:
    virtual ~ILinkRegister() = default;
    virtual void RegisterNewHyperLink(Hyperlink &newHyperlink, const QString &linkUrl) = 0;
};

// Gives each link the next index, as the control does; for tools and benches.
class CountingLinkRegister : public ILinkRegister
{
public:
    void RegisterNewHyperLink(Hyperlink &newHyperlink, const QString &linkUrl) override
    {
        newHyperlink.Url = linkUrl;
        newHyperlink.Index = Count++;
    }
    qint64 Count = 0;
};

// Turns one parsed document into a render tree. One renderer serves one render. Render may
// rewrite the superscripts inside link texts of the document in place.
class XamlRenderer
{
public:
    XamlRenderer(Parse::MarkdownDocument &document, ILinkRegister &linkRegister, RenderStyle style)
        : document(document), linkRegister(linkRegister), style(std::move(style))
    {
    }

    // Throws std::invalid_argument for a negative, infinite or NaN ListGutterWidth at the first list.
    std::unique_ptr<StackPanel> Render();

    struct RenderContext
    {
        Brush Foreground;
        bool TrimLeadingWhitespace = false;
        bool WithinHyperlink = false;
        RenderContext Clone() const { return *this; }
    };

    // The effective font of the text element that owns an inline collection.
    struct InlineParent
    {
        double FontSize;
        QString FontFamily;
        Display::FontStyle FontStyle;
        int FontWeight;
    };

    static QString CollapseWhitespace(RenderContext &context, QStringView text);
    static bool AllTextIsSuperscript(const Parse::IInlineContainer &container, int superscriptLevel = 0);
    static void RemoveSuperscriptRuns(Parse::IInlineContainer &container, bool insertCaret);

private:
    void RenderBlocks(Parse::BlockList &blocks, Elements &collection, RenderContext &context);
    void RenderBlock(Parse::MarkdownBlock &element, Elements &collection, RenderContext &context);
    void RenderParagraph(Parse::Elements::ParagraphBlock &element, Elements &collection, RenderContext &context);
    void RenderHeader(Parse::Elements::HeaderBlock &element, Elements &collection, RenderContext &context);
    void RenderListElement(Parse::Elements::ListBlock &element, Elements &collection, RenderContext &context);
    void RenderHorizontalRule(Elements &collection, RenderContext &context);
    void RenderQuote(Parse::Elements::QuoteBlock &element, Elements &collection, RenderContext &context);
    void RenderCode(const Parse::Elements::CodeBlock &element, Elements &collection, RenderContext &context);
    void RenderTable(Parse::Elements::TableBlock &element, Elements &collection, RenderContext &context);
    RichTextBlock &CreateOrReuseRichTextBlock(Elements &collection, RenderContext &context);
    std::unique_ptr<RichTextBlock> CreateRichTextBlock(const RenderContext &context) const;
    std::unique_ptr<TextBlock> CreateTextBlock(const RenderContext &context) const;
    TextSettings StandardSettings(const RenderContext &context) const;
    InlineParent ParentOf(const Paragraph &paragraph) const;

    void RenderInlineChildren(Inlines &collection, Parse::InlineList &elements, const InlineParent &parent,
                              RenderContext &context);
    void RenderInline(Inlines &collection, std::unique_ptr<Parse::MarkdownInline> &slot, const InlineParent &parent,
                      RenderContext &context);
    void RenderStrikethroughRun(Inlines &collection, Parse::IInlineContainer &element, const InlineParent &parent,
                                RenderContext &context);
    void RenderSuperscriptRun(Inlines &collection, Parse::IInlineContainer &element, const InlineParent &parent,
                              RenderContext &context);
    void RenderHyperlink(Inlines &collection, const Parse::Elements::HyperlinkInline &element, RenderContext &context);
    void RenderMarkdownLink(Inlines &collection, std::unique_ptr<Parse::MarkdownInline> &slot,
                            const InlineParent &parent, RenderContext &context);

    Parse::MarkdownDocument &document;
    ILinkRegister &linkRegister;
    RenderStyle style;
};

} // namespace Markdown::Display
