// The render tree, printed: blocks, margins, sharing, inlines, links, and the table layout.
#include "markdown/Display/RenderTreePrinter.h"
#include "markdown/Display/TableLayout.h"
#include "markdown/Display/XamlRenderer.h"
#include "markdown/Parse/Elements/Inlines.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Markdown::Display;
using Markdown::Parse::MarkdownDocument;

namespace {

class RecordingRegister : public ILinkRegister
{
public:
    void RegisterNewHyperLink(Hyperlink &link, const QString &url) override
    {
        link.Url = url;
        link.Index = qint64(urls.size());
        urls.push_back(url.toStdString());
    }
    std::vector<std::string> urls;
};

std::string Render(MarkdownDocument &document, const RenderStyle &style, RecordingRegister *links = nullptr)
{
    RecordingRegister own;
    auto tree = XamlRenderer(document, links ? *links : own, style).Render();
    return RenderTreePrinter::Print(*tree, style).toStdString();
}

std::string Render(const char *markdown, const RenderStyle &style = DefaultRenderStyle(),
                   RecordingRegister *links = nullptr)
{
    MarkdownDocument document;
    document.Parse(QString::fromUtf8(markdown));
    return Render(document, style, links);
}

struct RenderCase
{
    const char *markdown;
    const char *tree;
};

template <size_t N>
void RunCases(const RenderCase (&cases)[N], const RenderStyle &style = DefaultRenderStyle())
{
    for (const RenderCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "markdown: " << testing::PrintToString(std::string(c.markdown)));
        EXPECT_EQ(Render(c.markdown, style), c.tree);
    }
}

// Plain paragraphs, so the inline cases show only what they are about.
RenderStyle FlatStyle()
{
    RenderStyle style = DefaultRenderStyle();
    style.ParagraphMargin = Thickness();
    return style;
}

} // namespace

TEST(RenderTest, SharingAndMarginCollapsing)
{
    RenderStyle style = DefaultRenderStyle();
    style.CodeMargin = Thickness(0, 3, 0, 5);
    style.HorizontalRuleMargin = Thickness(0, 7, 0, 2);
    const RenderCase cases[] = {
        // paragraphs and headers share one block, each its own paragraph with its margins
        {"a\n\nb\n\n# h\n\nc", "Stack{RTB{P[m=0,5,0,5](\"a\") P[m=0,5,0,5](\"b\") P[m=0,15,0,15,size=20,bold](\"h\") "
                               "P[m=0,5,0,5](\"c\")}}"},
        // any other block ends the run: three children; the first starts flush; bottom 5, top 7 give 0 and 7
        {"a\n\n    x\n\nb", "Stack{RTB{P[m=0,5,0,5](\"a\")} Border[m=0,3,0,0,left,bg=#1E1E1E,bb=#282828,bt=2,2,2,2,"
                            "pad=10,6,10,6]{TB[font=monospace,lh=21]\"x\"} RTB[m=0,5,0,0]{P[m=0,5,0,5](\"b\")}}"},
        {"    x\n\n---", "Stack{Border[left,bg=#1E1E1E,bb=#282828,bt=2,2,2,2,pad=10,6,10,6]{TB[font="
                         "monospace,lh=21]\"x\"} Rule[m=0,7,0,2,h=2,fill=#404040]}"},
        // a quote's panel and a list item's panel collapse their own children
        {"> ---\n>\n> ---", "Stack{Border[m=7,0,0,5,bg=#1E1E1E,bb=#505050,bt=2,0,0,0,pad=7,2,0,4]{Stack{Rule[h=2,fill="
                           "#404040] Rule[m=0,7,0,2,h=2,fill=#404040]}}}"},
        {"* ---\n\n  ---", "Stack{Grid[m=0,0,0,5,gutter=32]{TB[m=0,0,8,0,right]\"•\" Stack[rc=0,1]{Rule[h=2,"
                          "fill=#404040] Rule[m=0,7,0,2,h=2,fill=#404040]}}}"},
    };
    RunCases(cases, style);
    // An empty document still carries the root's own styles.
    style.Background = Argb(255, 1, 2, 3);
    style.Padding = Thickness(4);
    EXPECT_EQ(Render("", style), "Stack[bg=#010203,pad=4,4,4,4]{}");
}

TEST(RenderTest, Blocks)
{
    const RenderCase cases[] = {
        {"###### six\n\n## two", "Stack{RTB{P[m=0,10,0,0,size=15,w=400](U(\"six\")) P[m=0,15,0,15,size=20,w=400]"
                                 "(\"two\")}}"},
        // the quote foreground reaches its text and border; a reused block keeps its creator's
        {"> q\n\n> > deep", "Stack{Border[m=7,0,0,5,bg=#1E1E1E,bb=#505050,bt=2,0,0,0,pad=7,2,0,4]{Stack{RTB[fg="
                           "#B4B4B4]{P[m=0,5,0,5](\"q\")} Border[m=7,5,0,5,bg=#1E1E1E,bb=#505050,bt=2,0,0,0,pad=7,2,"
                           "0,4]{Stack{RTB[fg=#B4B4B4]{P[m=0,5,0,5](\"deep\")}}}}}}"},
        // code is verbatim: spaces, tabs and markup kept
        {"    a   b  **c**", "Stack{Border[m=0,0,0,7,left,bg=#1E1E1E,bb=#282828,bt=2,2,2,2,pad=10,6,10,6]{TB[font="
                             "monospace,lh=21]\"a   b  **c**\"}}"},
        // written 3 and 7: shown 1 and 2; nested bullets
        {"3. a\n7. b\n\n   * y", "Stack{Grid[m=0,0,0,5,gutter=32]{TB[m=0,0,8,0,right]\"1.\" Stack[rc=0,1]{RTB{P[m="
                                 "0,5,0,5](\"a\")}} TB[rc=1,0,m=0,0,8,0,right]\"2.\" Stack[rc=1,1]{RTB{P[m=0,5,0,5]("
                                 "\"b\")} Grid[m=0,5,0,5,gutter=32]{TB[m=0,0,8,0,right]\"•\" Stack[rc=0,1]{RTB{P[m=0,"
                                 "5,0,5](\"y\")}}}}}}"},
        {"---", "Stack{Rule[m=0,0,0,7,h=2,fill=#404040]}"},
    };
    RunCases(cases);

    // Empty quote styles fall back to the surrounding foreground; code takes the quote's.
    RenderStyle style = FlatStyle();
    style.Foreground = Argb(255, 9, 9, 9);
    style.QuoteForeground.reset();
    style.QuoteBorderBrush.reset();
    EXPECT_EQ(Render("> q", style), "Stack{Border[m=7,0,0,5,bg=#1E1E1E,bb=#090909,bt=2,0,0,0,pad=7,2,0,4]{Stack{RTB{"
                                    "P(\"q\")}}}}");
    style.QuoteForeground = Argb(255, 7, 7, 7);
    style.CodeForeground.reset();
    EXPECT_EQ(Render(">     c", style), "Stack{Border[m=7,0,0,5,bg=#1E1E1E,bb=#070707,bt=2,0,0,0,pad=7,2,0,4]{Stack{"
                                        "Border[m=0,0,0,7,left,bg=#1E1E1E,bb=#282828,bt=2,2,2,2,pad=10,6,10,6]{TB["
                                        "fg=#070707,font=monospace,lh=21]\"c\"}}}}");
}

TEST(RenderTest, Tables)
{
    const RenderCase cases[] = {
        // five cells in three columns: three rendered; header bold; alignment in every row; a short row
        {"|a|b|c|\n|:-|:-:|-:|\n|1|2|3|4|5\n|x",
         "Stack{Table[3x3,m=0,0,0,5,left,line=1,bb=#303030]{RTB[m=9,4,9,4,bold]{P(\"a\")} RTB[rc=0,1,m=9,4,9,4,bold,"
         "center]{P(\"b\")} RTB[rc=0,2,m=9,4,9,4,bold,alignright]{P(\"c\")} RTB[rc=1,0,m=9,4,9,4]{P(\"1\")} RTB[rc=1,"
         "1,m=9,4,9,4,center]{P(\"2\")} RTB[rc=1,2,m=9,4,9,4,alignright]{P(\"3\")} RTB[rc=2,0,m=9,4,9,4]{P(\"x\")}}}"},
        // each cell trims its own leading spaces
        {"|  a|  b\n|-|-", "Stack{Table[2x1,m=0,0,0,5,left,line=1,bb=#303030]{RTB[m=9,4,9,4,bold]{P(\"a\")} RTB[rc=0,"
                           "1,m=9,4,9,4,bold]{P(\"b\")}}}"},
    };
    RunCases(cases);
}

TEST(RenderTest, Inlines)
{
    const RenderCase cases[] = {
        {"   a   b\t  c", "Stack{RTB{P(\"a b\\tc\")}}"},
        {"`a  b`", "Stack{RTB{P(font(monospace)\"a b\")}}"},
        // the mark follows each character, through nested bold and links, never into a raised superscript
        {"~~ab~~", "Stack{RTB{P(S(\"a\u0336b\u0336\"))}}"},
        {"~~a **b**~~ [~~c~~](http://x.org)", "Stack{RTB{P(S(\"a\u0336 \u0336\" B(\"b\u0336\")) \" \" "
                                              "Link#0<http://x.org>(S(\"c\u0336\")))}}"},
        {"~~a ^b~~", "Stack{RTB{P(S(\"a\u0336 \u0336\" Raise[pad=2.4]{RTB{P[size=12,w=400](\"b\")}}))}}"},
        // nested superscripts shrink and rise again
        {"x^^y", "Stack{RTB{P(\"x\" Raise[pad=2.4]{RTB{P[size=12,w=400](Raise[pad=1.92]{RTB{P[size=9.6,w=400](\"y\")"
                 "}})}})}}"},
        {"**x^y**", "Stack{RTB{P(B(\"x\" Raise[pad=2.4]{RTB{P[size=12,bold](\"y\")}}))}}"},
        // a link all superscript is raised whole; a raised word in a link is flattened after "^"
        {"[^a ^b](http://x.org)", "Stack{RTB{P(Raise[pad=2.4]{RTB{P[size=12,w=400](Link#0<http://x.org>(\"a\" \" \" "
                                  "\"b\"))}})}}"},
        {"[a ^b](http://x.org)", "Stack{RTB{P(Link#0<http://x.org>(\"a \" \"^\" \"b\"))}}"},
        // blank link text: one plain link, and the trim flag comes back from inside it
        {"[ ](http://x.org) z", "Stack{RTB{P(Link#0<http://x.org>(\"\") \" z\")}}"},
        {"[*a*](http://x.org) z", "Stack{RTB{P(Link#0<http://x.org>(I(\"a\")) \" z\")}}"},
    };
    RunCases(cases, FlatStyle());

    // Leading spaces inside bold at the start of a paragraph go, wherever the first run sits.
    using namespace Markdown::Parse::Elements;
    MarkdownDocument document;
    auto paragraph = std::make_unique<ParagraphBlock>();
    auto bold = std::make_unique<BoldTextInline>();
    auto run = std::make_unique<TextRunInline>();
    run->Text = QStringLiteral("   lead  x");
    bold->Inlines.push_back(std::move(run));
    paragraph->Inlines.push_back(std::move(bold));
    document.Blocks.push_back(std::move(paragraph));
    EXPECT_EQ(Render(document, FlatStyle()), "Stack{RTB{P(B(\"lead x\"))}}");
}

// The control drops the parsed document before it makes its items from the render tree: the tree's
// texts must not lean on the document, even once the next document has taken its memory.
TEST(RenderTest, TheTreeOutlivesItsDocument)
{
    const RenderStyle style = DefaultRenderStyle();
    RecordingRegister links;
    std::unique_ptr<StackPanel> tree;
    {
        MarkdownDocument document;
        document.Parse(QStringLiteral("|h|`c`|\n|-|-|\n|cell|x  y|\n\none `line` www.example.com/x"));
        tree = XamlRenderer(document, links, style).Render();
    }
    MarkdownDocument next;
    next.Parse(QStringLiteral("|~~~~|~~~~|\n|-|-|\n|~~~~|~~~~|\n\n~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~"));
    EXPECT_EQ(RenderTreePrinter::Print(*tree, style).toStdString(),
              "Stack{Table[2x2,left,line=1,bb=#303030]{RTB[m=9,4,9,4,bold]{P(\"h\")} "
              "RTB[rc=0,1,m=9,4,9,4,bold]{P(font(monospace)\"c\")} RTB[rc=1,0,m=9,4,9,4]{P(\"cell\")} "
              "RTB[rc=1,1,m=9,4,9,4]{P(\"x y\")}} RTB[m=0,5,0,0]{P[m=0,5,0,5](\"one \" font(monospace)\"line\" \" \" "
              "Link#0<http://www.example.com/x>(\"www.example.com/x\"))}}");
}

TEST(RenderTest, LinkRegistration)
{
    RecordingRegister links;
    EXPECT_EQ(Render("[t][missing] <http://a.b> /r/pics u/bob me@x.org [r][id] [](http://gone.org)\n\n"
                     "[id]: http://ref.org",
                     FlatStyle(), &links),
              "Stack{RTB{P(\"t\" \" \" Link#0<http://a.b>(\"http://a.b\") \" \" Link#1</r/pics>(\"/r/pics\") \" \" "
              "Link#2</u/bob>(\"u/bob\") \" \" Link#3<mailto:me@x.org>(\"me@x.org\") \" \" Link#4<http://ref.org>"
              "(\"r\") \" \")}}"); // an empty link text renders nothing
    // each made link once, in text order, with its URL as the parser gave it
    EXPECT_EQ(links.urls,
              (std::vector<std::string>{"http://a.b", "/r/pics", "/u/bob", "mailto:me@x.org", "http://ref.org"}));

    RecordingRegister none;
    EXPECT_EQ(Render("", FlatStyle(), &none), "Stack{}");
    EXPECT_TRUE(none.urls.empty());
}

TEST(RenderTest, HostileTextStaysText)
{
    const RenderCase cases[] = {
        {"<b>x</b> &lt;script&gt; <img src=x onerror=alert(1)>",
         "Stack{RTB{P(\"<b>x</b> <script> <img src=x onerror=alert(1)>\")}}"},
        {"<a href=\"javascript:alert(1)\">x</a>", "Stack{RTB{P(\"<a href=\\\"javascript:alert(1)\\\">x</a>\")}}"},
        {"[<i>x</i>](javascript:alert(1))", "Stack{RTB{P(\"[<i>x</i>](javascript:alert(1))\")}}"},
    };
    RunCases(cases, FlatStyle());
}

TEST(RenderTest, BadGutterWidthFailsAtTheFirstList)
{
    for (double width : {-1.0, std::numeric_limits<double>::infinity(), std::nan("")}) {
        RenderStyle style = DefaultRenderStyle();
        style.ListGutterWidth = width;
        EXPECT_EQ(Render("no list here", style), "Stack{RTB{P[m=0,5,0,5](\"no list here\")}}");
        EXPECT_THROW(Render("a\n\n* b", style), std::invalid_argument) << width;
    }
}

TEST(RenderTest, TableLayout)
{
    using namespace TableLayout;
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        std::vector<double> natural;
        double available; // lines of 1 around and between the columns take (n + 1)
        std::vector<double> widths;
    };
    const Case cases[] = {
        {{50, 300, 200}, 404, {50, 175, 175}}, // the worked example: 400 of content
        {{100, 100}, 203, {100, 100}},         // equal to the share: both open, both get it
        {{10, 20, 500}, 304, {10, 20, 270}},
        {{0, 80, 80}, 104, {0, 50, 50}}, // an empty column is fixed at 0 and stays so
        {{30, 40}, inf, {30, 40}},
        {{30, 40}, 2, {0, 0}}, // narrower than the lines: share 0
        {{}, 100, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "available " << c.available);
        EXPECT_EQ(ColumnWidths(c.natural, c.available, 1), c.widths);
    }

    EXPECT_EQ(DesiredSize(ColumnWidths({30, 40}, inf, 1), {10}, 1), QSizeF(73, 12));
    // No columns: one vertical line and the horizontal ones stacked without gaps.
    EXPECT_EQ(DesiredSize({}, {0, 0}, 2), QSizeF(2, 6));

    // A row takes its tallest cell; a row with no cells is 0 high and its lines touch.
    Measure m{{50, 175}, RowHeights(3, {{0, 20}, {0, 35}, {2, 10}}), true};
    EXPECT_EQ(m.RowHeights, (std::vector<double>{35, 0, 10}));
    const Edges edges = CellEdges(m, 1);
    EXPECT_EQ(CellRect(m, edges, 0, 0), QRectF(1, 1, 50, 35));
    EXPECT_EQ(CellRect(m, edges, 2, 1), QRectF(52, 38, 175, 10));
    const QSizeF arranged(300, 60); // lines span the arranged size, not the measured one
    EXPECT_EQ(VerticalLines(m, 1, arranged),
              (std::vector<QRectF>{{0, 0, 1, 60}, {51, 0, 1, 60}, {227, 0, 1, 60}}));
    EXPECT_EQ(HorizontalLines(m, 1, arranged),
              (std::vector<QRectF>{{0, 0, 300, 1}, {0, 36, 300, 1}, {0, 37, 300, 1}, {0, 48, 300, 1}}));

    const Measure never;
    try {
        VerticalLines(never, 1, arranged);
        ADD_FAILURE() << "arranged before a measure";
    } catch (const std::logic_error &e) {
        EXPECT_STREQ(e.what(), "Expected Measure to be called first.");
    }
    // A zero-column table that was measured arranges fine.
    const Measure empty{{}, {0}, true};
    EXPECT_EQ(VerticalLines(empty, 1, {1, 2}).size(), 1u);
}
