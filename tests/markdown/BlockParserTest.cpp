#include "CaseTable.h"

TEST(BlockParser, Headers)
{
    const ParseCase cases[] = {
        {"# a #", R"~(H1(" a "))~"},
        {"####### x", R"~(H6("# x"))~"},
        {"#x", R"~(H1("x"))~"},
        {"## a ##\ntext", R"~(H2(" a ") P("text"))~"},
        {"  # x", R"~(P("  # x"))~"},
        {"> # x", R"~(Q{H1(" x")})~"},
        {">  # x", R"~(Q{P(" # x")})~"},
        {"a\n===", R"~(H1("a"))~"},
        {"a\n=", R"~(H1("a"))~"},
        {"a\n= x", R"~(P("a = x"))~"},
        {"a\nb\n---", R"~(P("a ") H2("b"))~"},
        {"a\n---  ", R"~(H2("a"))~"},
        {"# **b**", R"~(H1(" " B("b")))~"},
    };
    RunCases(cases);
}

TEST(BlockParser, RulesAndParagraphs)
{
    const ParseCase cases[] = {
        {"***", "HR"},
        {"* * *", "HR"},
        {" - - -", "HR"},
        {"___", "HR"},
        {"**", R"~(P("**"))~"},
        {"*-*", R"~(P(I("-")))~"},
        {"a\n---", R"~(H2("a"))~"},
        {"a\n\n---", R"~(P("a") HR)~"},
        {"a\n* b", R"~(P("a * b"))~"},
        {"a\n\n* b", R"~(P("a") UL{LI{P("b")}})~"},
        {"a\nb\nc", R"~(P("a b c"))~"},
        // Hard breaks: two trailing spaces become CR LF, one stays.
        {"a  \nb", R"~(P("a\r\nb"))~"},
        {"a \nb", R"~(P("a  b"))~"},
        {"", ""},
        {"\n\n  \n\t\n", ""},
    };
    RunCases(cases);
}

TEST(BlockParser, CodeBlocks)
{
    const ParseCase cases[] = {
        {"    code\n\n    more\n\nx", R"~(Code"code\r\n\r\nmore" P("x"))~"},
        {"\tcode", R"~(Code"code")~"},
        {"   x", R"~(P("   x"))~"},
        {"    a\tb", R"~(Code"a   b")~"},
        {"  \tx\n      y", R"~(Code"x\r\n  y")~"},
        {"    a\n\n\n", R"~(Code"a")~"},
        {"x\n    y", R"~(P("x     y"))~"}, // indentation continues a paragraph, it starts no block
        {"- a\n\n    code", R"~(UL{LI{P("a") P("code")}})~"},
    };
    RunCases(cases);
}

TEST(BlockParser, Quotes)
{
    const ParseCase cases[] = {
        {"> a\n\nb", R"~(Q{P("a")} P("b"))~"},
        {"> a\nb", R"~(Q{P("a b")})~"},
        {"> > a", R"~(Q{Q{P("a")}})~"},
        {">a\n>b", R"~(Q{P("a b")})~"},
        {"> a\n>\n> b", R"~(Q{P("a") P("b")})~"},
        {"> > a\n\n> b", R"~(Q{Q{P("a")} P("b")})~"},
        {"> > a\n> b", R"~(Q{Q{P("a b")}})~"},
        {"> > > a\n\n> > b\n\n> c\n\nd", R"~(Q{Q{Q{P("a")} P("b")} P("c")} P("d"))~"},
        // A quote whose last block spans several lines ends at the line that lacks its marker,
        // and that line is read once, at the outer depth.
        {"> - a\n> - b\nc", R"~(Q{UL{LI{P("a")} LI{P("b")}}} P("c"))~"},
        {">     code\n>     more\nc", R"~(Q{Code"code\r\nmore"} P("c"))~"},
        {"> > a\n>\nc", R"~(Q{Q{P("a")}} P("c"))~"},
        {"> a\n\n> b", R"~(Q{P("a") P("b")})~"},
        {"> # h\n> text", R"~(Q{H1(" h") P("text")})~"},
    };
    RunCases(cases);
}

TEST(BlockParser, QuoteInsideQuote)
{
    // The line that opens an inner quote is read on from where the outer level stopped.
    const ParseCase cases[] = {
        {"> > |a|b|\n> > |-|-|\n> > |1|2|", R"~(Q{Q{Table[-,-]{Row(Cell("a") Cell("b")) Row(Cell("1") Cell("2"))}}})~"},
        {"> a\n> > b|c\n> > -|-", R"~(Q{P("a") Q{Table[-,-]{Row(Cell("b") Cell("c"))}}})~"},
        {"> |a|\n> > |-|\n> > x", R"~(Q{P("|a|") Q{P("|-| x")}})~"},
        {"> |a|\n> |-|\n> > |b|\n> > |-|", R"~(Q{Table[-]{Row(Cell("a")) Row(Cell(">") Cell("b")) Row(Cell(">") Cell("-"))}})~"},
        {"> > > a\r\n> > > b\r\n", R"~(Q{Q{Q{P("a b")}}})~"},
        {">\t> a", R"~(Q{Code"> a"})~"},
        {">  > a", R"~(Q{Q{P("a")}})~"},
        {"> >     code\n> > b", R"~(Q{Q{Code"code" P("b")}})~"},
        {"> > a\n> > ---\n> > b", R"~(Q{Q{H2("a") P("b")}})~"},
    };
    RunCases(cases);
    // Past the nesting bound the markers stay text, table bars and all.
    const std::string quotes = "Q{Q{Q{Q{Q{Q{Q{Q{Q{Q{Q{Q{Q{Q{Q{Q{Q{Q{Q{Q{Q{Q{Q{Q{Q{Q{Q{Q{Q{Q{Q{";
    const std::string closes(quotes.size() / 2, '}');
    EXPECT_EQ(PrintParse(QStringLiteral("> ").repeated(31) + QStringLiteral("|a|")), quotes + R"(P("|a|"))" + closes);
    EXPECT_EQ(PrintParse(QStringLiteral("> ").repeated(33) + QStringLiteral("|a|")),
              quotes + R"(P("> > |a|"))" + closes);
}

TEST(BlockParser, References)
{
    const ParseCase cases[] = {
        {"[x]: http://a.b/c \"T\"", R"~(Refs{Ref("x" "http://a.b/c" "T")})~"},
        {"[x]: <http://a.b/c>", R"~(Refs{Ref("x" "http://a.b/c")})~"},
        {"[x]: /p 'T'", R"~(Refs{Ref("x" "/p" "T")})~"},
        {"[x]: /p (T t)", R"~(Refs{Ref("x" "/p" "T t")})~"},
        {"[x]: /a\\_b", R"~(Refs{Ref("x" "/a_b")})~"},
        {"[x]: http://a.b T", R"~(P("[x]: " Full<http://a.b> " T"))~"},
        {"[x]: /p \"T\" junk", R"~(P("[x]: /p \"T\" junk"))~"},
        {"[x]:", R"~(P("[x]:"))~"},
        // Ids compare ignoring case; the later definition wins.
        {"[X]: /one\n[x]: /two", R"~(Refs{Ref("x" "/two")})~"},
        {"a\n\n[r]: /x\n\nb", R"~(P("a") P("b") Refs{Ref("r" "/x")})~"},
        // Definitions inside quotes stay where they are.
        {"> [x]: /a", R"~(Q{Ref("x" "/a")})~"},
    };
    RunCases(cases);
}

TEST(BlockParser, LineEndings)
{
    // CR LF gives the same tree as LF.
    const ParseCase cases[] = {
        {"a\r\nb\r\n\r\nc", R"~(P("a b") P("c"))~"},
        {"a  \r\nb", R"~(P("a\r\nb"))~"},
        {"# h\r\n", R"~(H1(" h"))~"},
        {"    x\r\n    y\r\n", R"~(Code"x\r\ny")~"},
        {"> a\r\n> b\r\n\r\nc", R"~(Q{P("a b")} P("c"))~"},
        {"- a\r\n- b\r\n", R"~(UL{LI{P("a")} LI{P("b")}})~"},
        {"|a|b|\r\n|-|-|\r\n|1|2|\r\n", R"~(Table[-,-]{Row(Cell("a") Cell("b")) Row(Cell("1") Cell("2"))})~"},
        // A lone CR is no line break; a line starting with one keeps its text.
        {"a\rb", R"~(P("a\rb"))~"},
        {"x\n\rabc", R"~(P("x \rabc"))~"},
        {"\r\rabc", R"~(P("\r\rabc"))~"},
        {"a\n\r\nb", R"~(P("a") P("b"))~"},
        {"a\n\r", R"~(P("a"))~"},
    };
    RunCases(cases);
}
