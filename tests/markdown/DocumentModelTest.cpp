#include "CaseTable.h"

#include "markdown/Parse/Elements/Inlines.h"

#include <QStringList>
#include <optional>
#include <stdexcept>
#include <thread>

using namespace Markdown::Parse;
using namespace Markdown::Parse::Elements;

TEST(DocumentModel, HeaderLevelIsValidated)
{
    HeaderBlock header;
    header.SetHeaderLevel(6);
    EXPECT_THROW(header.SetHeaderLevel(0), std::out_of_range);
    EXPECT_THROW(header.SetHeaderLevel(7), std::out_of_range);
    EXPECT_EQ(header.HeaderLevel(), 6);
    header.SetHeaderLevel(1);
    EXPECT_EQ(header.HeaderLevel(), 1);
}

TEST(DocumentModel, BlocksCompareByIdentity)
{
    ParagraphBlock a;
    ParagraphBlock b;
    EXPECT_TRUE(a.Equals(&a));
    EXPECT_FALSE(a.Equals(&b));
    EXPECT_FALSE(a.Equals(nullptr));
    EXPECT_EQ(a.GetHashCode(), std::hash<const void *>()(&a) ^ std::size_t(MarkdownBlockType::Paragraph));
}

TEST(DocumentModel, ReferencesAreCollectedAndLookedUpIgnoringCase)
{
    MarkdownDocument fresh;
    EXPECT_EQ(fresh.Type, MarkdownBlockType::Root);
    EXPECT_TRUE(fresh.Blocks.empty());
    EXPECT_EQ(fresh.References(), nullptr);

    MarkdownDocument plain;
    plain.Parse(QStringLiteral("no definitions"));
    EXPECT_EQ(plain.References(), nullptr); // absent, not empty
    EXPECT_EQ(plain.LookUpReference(QStringLiteral("x")), nullptr);

    MarkdownDocument document;
    document.Parse(QStringLiteral("[Ab]: /first\n[aB]: /second \"T\"\ntext"));
    EXPECT_THROW(document.LookUpReference(QString()), std::invalid_argument);
    const LinkReferenceBlock *reference = document.LookUpReference(QStringLiteral("AB"));
    ASSERT_NE(reference, nullptr);
    EXPECT_EQ(reference->Url, QStringLiteral("/second"));
    EXPECT_EQ(reference->Tooltip.value_or(QString()), QStringLiteral("T"));
    EXPECT_EQ(document.LookUpReference(QStringLiteral("c")), nullptr);
    ASSERT_EQ(document.Blocks.size(), 1u);
    EXPECT_EQ(document.Blocks[0]->Type, MarkdownBlockType::Paragraph);
}

TEST(DocumentModel, ResolveReference)
{
    MarkdownDocument document;
    document.Parse(QStringLiteral("[a][r] [b][R] [c][bad] [d][none]\n\n[r]: http://x.y/z \"Tip\"\n[bad]: x.y"));
    auto &inlines = static_cast<ParagraphBlock &>(*document.Blocks[0]).Inlines;
    ASSERT_EQ(inlines.size(), 7u);
    auto link = [&](size_t i) { return static_cast<MarkdownLinkInline *>(inlines[i].get()); };
    for (size_t i : {0u, 2u, 4u, 6u})
        link(i)->ResolveReference(&document);

    EXPECT_EQ(link(0)->Url.value_or(QString()), QStringLiteral("http://x.y/z"));
    EXPECT_EQ(link(0)->Tooltip.value_or(QString()), QStringLiteral("Tip"));
    EXPECT_FALSE(link(0)->ReferenceId.has_value());
    EXPECT_TRUE(link(2)->Url.has_value()); // ids compare ignoring case
    EXPECT_FALSE(link(4)->Url.has_value()); // the definition's URL is not a valid link URL
    EXPECT_EQ(link(4)->ReferenceId.value_or(QString()), QStringLiteral("bad"));
    EXPECT_FALSE(link(6)->Url.has_value());
    EXPECT_THROW(link(6)->ResolveReference(nullptr), std::invalid_argument);
}

TEST(DocumentModel, TextForms)
{
    MarkdownDocument document;
    document.Parse(QStringLiteral("a **b** *c* ~~d~~ ^e `f` [g](/h) [i][j] www.k\n\n- x\n- y\n\np\n\n1. z\n\n---\n\n> q\n\n# t #"));
    const QStringList parts = document.ToString().split(QStringLiteral("\r\n"));
    const QStringList expected = {
        QStringLiteral("a **b** *c* ~~d~~ ^(e) `f` [g](/h) Markdown::Parse::Elements::MarkdownLinkInline www.k"),
        QStringLiteral("*  x"),
        QStringLiteral("*  y"),
        QStringLiteral("p"),
        QStringLiteral("1. z"),
        QStringLiteral("---"),
        QStringLiteral("Markdown::Parse::Elements::QuoteBlock"),
        QStringLiteral(" t "),
    };
    EXPECT_EQ(parts, expected);

    LinkReferenceBlock reference;
    reference.Id = QStringLiteral("x");
    reference.Url = QStringLiteral("/u");
    reference.Tooltip = QStringLiteral("t");
    EXPECT_EQ(reference.ToString(), QStringLiteral("[x]: /u t"));
}

// Parsed elements and their lists share their document's memory, yet any of them may outlive the
// document, grow or be dropped on another thread, or be built outside any document.
TEST(DocumentModel, ElementsOutliveTheirDocumentOnAnyThread)
{
    BlockList kept;
    std::thread builder([&kept] {
        MarkdownDocument document;
        document.Parse(QStringLiteral("|a|b|\n|-|-|\n|c|`d`|\n\nplain **bold** text"));
        kept = std::move(document.Blocks);
        MarkdownDocument other; // parsed and dropped meanwhile
        other.Parse(QStringLiteral("x\n\n* y"));
    });
    builder.join();
    ASSERT_EQ(kept.size(), 2u);
    auto *table = dynamic_cast<TableBlock *>(kept[0].get());
    ASSERT_TRUE(table);
    ASSERT_EQ(table->Rows.size(), 2u);
    EXPECT_EQ(JoinInlines(table->Rows[1].Cells[1].Inlines), QStringLiteral("`d`"));
    InlineList &cell = table->Rows[1].Cells[0].Inlines;
    for (int i = 0; i < 20; ++i)
        cell.push_back(TextRunInline::Parse(QStringLiteral("e"), 0, 1));
    EXPECT_EQ(JoinInlines(cell), QStringLiteral("c") + QString(20, u'e'));
    table->Rows.push_back(std::move(table->Rows[0]));
    EXPECT_EQ(JoinInlines(table->Rows[2].Cells[1].Inlines), QStringLiteral("b"));
    EXPECT_EQ(kept[1]->ToString(), QStringLiteral("plain **bold** text"));
    kept.erase(kept.begin()); // one block gone, the other still readable
    EXPECT_EQ(kept[0]->ToString(), QStringLiteral("plain **bold** text"));
    kept.clear();

    auto loose = TextRunInline::Parse(QStringLiteral("a &amp; b"), 0, 9);
    EXPECT_EQ(loose->Text, QStringLiteral("a & b"));
}

// A dropped document's memory is taken again by the next ones on the thread, never while any of its
// elements lives; a document dropping elements of other documents gives each its own back.
TEST(DocumentModel, DroppedDocumentsLendTheirMemoryOnlyOnceEmpty)
{
    QString table = QStringLiteral("|a|b|\n|-|-|\n");
    for (int i = 0; i < 3000; ++i)
        table += QStringLiteral("|r%1|`c%1` **d**|\n").arg(i);
    const QString text = table + QStringLiteral("\nafter *the* table");
    const auto printed = [](const BlockList &blocks) {
        QStringList out;
        for (const auto &block : blocks)
            out << block->ToString();
        return out;
    };

    BlockList kept;
    QStringList expected;
    {
        MarkdownDocument first;
        first.Parse(text);
        expected = printed(first.Blocks);
        kept = std::move(first.Blocks);
    }
    for (int round = 0; round < 3; ++round) {
        MarkdownDocument next;
        next.Parse(text);
        ASSERT_EQ(printed(next.Blocks), expected);
        // Its memory may be what the first document held: that must still read the same.
        ASSERT_EQ(printed(kept), expected);
    }
    {
        MarkdownDocument mixed;
        mixed.Parse(QStringLiteral("x\n\n* y"));
        for (auto &block : kept)
            mixed.Blocks.push_back(std::move(block));
        kept.clear();
        std::thread([] {
            MarkdownDocument elsewhere; // another thread's arena while this one drops
            elsewhere.Parse(QStringLiteral("| a |\n|-|\n| b |"));
        }).join();
    }
    MarkdownDocument last;
    last.Parse(text);
    EXPECT_EQ(printed(last.Blocks), expected);
}

// A leaf's text is its own: the text it was parsed from may be overwritten in place or dropped and
// the tree reads the same; a string taken from a leaf stays right once the leaf, its document and
// its document's memory are gone.
TEST(DocumentModel, LeafTextsDependOnNothingTheyWereParsedFrom)
{
    const ParseCase cases[] = {
        {"one `line` &amp; \\*x\\* end", "P(\"one \" C\"line\" \" & *x* end\")"},
        {"two\nlines `joined`", "P(\"two lines \" C\"joined\")"}, // parsed from a joined copy
        {"|h|`c`|\n|-|-|\n|cell|x y|", "Table[-,-]{Row(Cell(\"h\") Cell(C\"c\")) Row(Cell(\"cell\") Cell(\"x y\"))}"},
        {"* item `i`\n* two", "UL{LI{P(\"item \" C\"i\")} LI{P(\"two\")}}"}, // items parse a copy of their lines
        {"> quoted `q`", "Q{P(\"quoted \" C\"q\")}"},
        {"see www.example.com/x", "P(\"see \" Partial<http://www.example.com/x>\"www.example.com/x\")"},
    };
    for (const ParseCase &c : cases) {
        SCOPED_TRACE(c.markdown);
        QString source = QString::fromUtf8(c.markdown);
        const qsizetype length = source.size();
        MarkdownDocument document;
        document.Parse(source);
        std::fill(source.begin(), source.end(), u'#');
        EXPECT_EQ(Markdown::Helpers::TreePrinter::Print(document).toStdString(), c.tree);
        source = QString();
        const QString reusing(length, u'~'); // likely the dropped text's memory
        EXPECT_EQ(Markdown::Helpers::TreePrinter::Print(document).toStdString(), c.tree);
        EXPECT_EQ(reusing.count(u'~'), length);
    }

    QString taken;
    QString empty;
    {
        MarkdownDocument document;
        document.Parse(QStringLiteral("|x|``|\n|-|-|\n|cell|y|"));
        const auto &rows = static_cast<const TableBlock &>(*document.Blocks.at(0)).Rows;
        taken = static_cast<const TextRunInline &>(*rows.at(1).Cells.at(0).Inlines.at(0)).Text.ToString();
        empty = TextRunInline::Parse(QStringLiteral("x"), 0, 0)->Text.ToString();
    }
    MarkdownDocument next; // takes the dropped document's memory
    next.Parse(QStringLiteral("|~~~~|~~~~|\n|-|-|\n|~~~~|~~~~|"));
    EXPECT_EQ(taken, QStringLiteral("cell"));
    EXPECT_TRUE(empty.isEmpty() && !empty.isNull()); // empty, not absent
}

// A leaf's text held in place or in tree memory, on either side of the boundary, inside a
// document's arena or not: copies, moves and reassignments each keep their own characters.
TEST(DocumentModel, LeafTextsCopyAndMoveWhole)
{
    for (const bool inArena : {false, true}) {
        std::optional<ElementArenaScope> arena;
        if (inArena)
            arena.emplace();
        for (const qsizetype length : {0, 1, 5, 6, 7, 40}) {
            SCOPED_TRACE(testing::Message() << "length " << length << (inArena ? " in an arena" : ""));
            QString source = QStringLiteral("");
            for (qsizetype i = 0; i < length; ++i)
                source += QChar(char16_t(u'a' + i % 26));
            TreeText text(source);
            TreeText copy(text);
            TreeText moved(std::move(copy));
            TreeText assigned = QStringLiteral("something longer than the rest");
            assigned = moved;
            TreeText reassigned = QStringLiteral("x");
            reassigned = std::move(assigned);
            reassigned = reassigned.View(); // itself, through a view of its own characters
            std::fill(source.begin(), source.end(), u'#');
            const QString expected = text.ToString();
            EXPECT_EQ(expected.size(), length);
            EXPECT_FALSE(expected.isNull()); // empty, not absent
            EXPECT_TRUE(expected.count(u'#') == 0);
            for (const TreeText *t : {&moved, &reassigned})
                EXPECT_TRUE(*t == expected && t->size() == length && t->ToString() == expected);
        }
    }
    EXPECT_TRUE(TreeText().ToString().isNull());
    EXPECT_TRUE(TreeText(QStringView()).View().isNull());
}
