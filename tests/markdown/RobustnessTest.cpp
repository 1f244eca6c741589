/*
 * Feeds the Markdown parser inputs that repeat one opener thousands of times. The first test
 * checks that nesting stops at the parser's limits while the text beyond them survives, the second
 * that parse time stays within a bound on long runs. Each test parses into a fresh document, and
 * the helpers then walk its finished tree: CollectText joins the text, QuoteDepth measures how
 * deep quotes go, and ParseMilliseconds times a single parse.
 */
#include "CaseTable.h"

#include "markdown/Parse/Elements/Inlines.h"

#include <QElapsedTimer>
#include <functional>

using namespace Markdown::Parse;
using namespace Markdown::Parse::Elements;

namespace {

// All text the tree keeps, in document order.
void CollectText(const InlineList &inlines, QString &out);
// Appends to out without clearing it, so callers start with an empty string. Quotes and list items
// recurse here, while paragraphs and headers go to the inline overload, which is why that one is
// declared first.
void CollectText(const BlockList &blocks, QString &out)
{
    for (const auto &block : blocks) {
        switch (block->Type) {
        case MarkdownBlockType::Paragraph:
            CollectText(static_cast<const ParagraphBlock &>(*block).Inlines, out);
            break;
        case MarkdownBlockType::Header:
            CollectText(static_cast<const HeaderBlock &>(*block).Inlines, out);
            break;
        case MarkdownBlockType::Quote:
            CollectText(static_cast<const QuoteBlock &>(*block).Blocks, out);
            break;
        case MarkdownBlockType::Code:
            out += static_cast<const CodeBlock &>(*block).Text;
            break;
        case MarkdownBlockType::List:
            for (const auto &item : static_cast<const ListBlock &>(*block).Items)
                CollectText(item->Blocks, out);
            break;
        // Any other block kind adds nothing, so exact text comparisons suit only inputs that parse
        // to the kinds above.
        default:
            break;
        }
    }
}

void CollectText(const InlineList &inlines, QString &out)
{
    for (const auto &element : inlines) {
        // Both casts are tried on each element, and each gives null when the element lacks that
        // interface. An element with both would give its own text before its children's.
        if (auto *leaf = dynamic_cast<const Markdown::Parse::IInlineLeaf *>(element.get()))
            out += leaf->Text;
        if (auto *container = dynamic_cast<const Markdown::Parse::IInlineContainer *>(element.get()))
            CollectText(container->Inlines, out);
    }
}

int QuoteDepth(const BlockList &blocks)
{
    int depth = 0;
    for (const auto &block : blocks) {
        // Counts quotes nested directly in quotes; one inside a list item is not seen. For two
        // levels the inner quote gives 1 + 0 and the outer 1 + 1 = 2.
        if (block->Type == MarkdownBlockType::Quote)
            depth = std::max(depth, 1 + QuoteDepth(static_cast<const QuoteBlock &>(*block).Blocks));
    }
    return depth;
}

qint64 ParseMilliseconds(const QString &text, MarkdownDocument &document)
{
    QElapsedTimer timer;
    timer.start();
    // The caller owns the document, so building and destroying it stay outside the measured time.
    document.Parse(text);
    return timer.elapsed();
}

} // namespace

TEST(Robustness, DeepNestingIsBoundedAndKeepsTheText)
{
    const int n = 20000;
    {
        MarkdownDocument document;
        document.Parse(QString(n, u'>') + QStringLiteral(" x"));
        const int depth = QuoteDepth(document.Blocks);
        EXPECT_EQ(depth, Markdown::Helpers::Common::MaxBlockNesting - 1);
        QString text;
        CollectText(document.Blocks, text);
        // Markers past the limit must come back as plain text: of n markers, depth became quotes
        // and n - depth remain in front of " x".
        EXPECT_EQ(text, QString(n - depth, u'>') + QStringLiteral(" x"));
    }
    {
        MarkdownDocument document;
        const QString input = QString(n, u'^') + u'a';
        document.Parse(input);
        QString text;
        CollectText(document.Blocks, text);
        // Each inline level used up one caret, so the carets left in the text plus the limit must
        // give n again.
        EXPECT_EQ(text.count(u'^') + Markdown::Helpers::Common::MaxInlineNesting, n);
        EXPECT_TRUE(text.endsWith(u'a'));
    }
    // For these mixed openers the exact tree is left open; parsing has to return and leave some
    // text.
    for (const QString &input : {QString(n, u'[') + QStringLiteral("a](/x)"), QStringLiteral("[a](x").repeated(n),
                                 QStringLiteral("**a ").repeated(n), QStringLiteral("<http://a").repeated(n),
                                 QStringLiteral("&").repeated(n) + u';'}) {
        MarkdownDocument document;
        document.Parse(input);
        QString text;
        CollectText(document.Blocks, text);
        EXPECT_FALSE(text.isEmpty());
    }
}

TEST(Robustness, RunsOfOpenersStayLinear)
{
    // Each would rescan the rest of the text once per opener with plain searches.
    const int n = 200000;
    // The divisors keep each input at or below 200000 characters. The last one has lines of 31 * 2
    // + 2 = 64 characters, and 200000 / 64 gives 3125 of them.
    const QString inputs[] = {
        QString(n, u'['),
        QStringLiteral("[a](x").repeated(n / 5),
        QStringLiteral("^(").repeated(n / 2),
        QStringLiteral("http://").repeated(n / 7),
        QStringLiteral("<http://a").repeated(n / 9),
        QStringLiteral("^a").repeated(n / 2),
        QStringLiteral("&").repeated(n),
        QStringLiteral("> ").repeated(n / 2),
        QStringLiteral(">\n>>\n").repeated(n / 6),
        QStringLiteral("- a\n  ").repeated(n / 6),
        QStringLiteral("1. a\n\n2. b\n\n").repeated(n / 12),
        (QStringLiteral("> ").repeated(31) + QStringLiteral("a\n")).repeated(n / 64),
    };
    for (const QString &input : inputs) {
        SCOPED_TRACE(input.left(12).toStdString());
        MarkdownDocument document;
        // A rescan per opener would take about 200000 * 200000 / 2 = 20 billion steps for the
        // first input, far beyond this limit, while linear work leaves ample room for slow
        // machines.
        EXPECT_LT(ParseMilliseconds(input, document), 5000);
    }
}
