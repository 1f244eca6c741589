/*
 * Parses small pipe tables and compares each tree with its expected text dump. In the dump,
 * Table[...] holds one alignment per column, L, R, C or - for none, followed by the header row and
 * then the body rows. The first test covers what makes a table at all, the second where its body
 * ends and what its cells may hold.
 */
#include "CaseTable.h"

TEST(TableParser, HeadersAndAlignment)
{
    // Colons alone set the alignment: ":" is left and "::" centre, with no dash needed. A blank
    // inside an alignment text, an empty one or another character leaves plain text. Surplus
    // alignment texts are dropped, so five for three header cells give three columns.
    const ParseCase cases[] = {
        {"a|b\n-|-", R"~(Table[-,-]{Row(Cell("a") Cell("b"))})~"},
        {"|a|b|\n|--|--|", R"~(Table[-,-]{Row(Cell("a") Cell("b"))})~"},
        // One alignment text for two header cells: no table, and "---" underlines the line.
        {"a|b\n---", R"~(H2("a|b"))~"},
        {"|a|\n---", R"~(Table[-]{Row(Cell("a"))})~"},
        {"a|b|c\n:-|-:|:-:", R"~(Table[L,R,C]{Row(Cell("a") Cell("b") Cell("c"))})~"},
        {"|a|b|c|d|\n|:|-|::|:--:|", R"~(Table[L,-,C,C]{Row(Cell("a") Cell("b") Cell("c") Cell("d"))})~"},
        {"a|b\n: -|-", R"~(P("a|b : -|-"))~"},
        {"a|b\n||-", R"~(P("a|b ||-"))~"},
        {"a|b\n-|x", R"~(P("a|b -|x"))~"},
        {"|a|  |b|\n-|-|-", R"~(Table[-,-,-]{Row(Cell("a") Cell() Cell("b"))})~"},
        {"a|b|c\n-|-|-|-|-", R"~(Table[-,-,-]{Row(Cell("a") Cell("b") Cell("c"))})~"},
        // A header line without any cell is no table: the lines stay text.
        {"|\nhello\nworld", R"~(P("| hello world"))~"},
        {"|\n-", R"~(H2("|"))~"},
        {"| |\n-", R"~(Table[-]{Row(Cell())})~"},
    };
    RunCases(cases);
}

TEST(TableParser, BodyRows)
{
    // Body rows keep their own cell count: under three columns one row has five cells and the next
    // has one. A line without a pipe, such as "7", or an empty line ends the table. A lone "|"
    // adds no row and leaves no text behind.
    const ParseCase cases[] = {
        {"a|b\n-|-\n1|2\nplain", R"~(Table[-,-]{Row(Cell("a") Cell("b")) Row(Cell("1") Cell("2"))} P("plain"))~"},
        {"a|b\n-|-\n|\nplain", R"~(Table[-,-]{Row(Cell("a") Cell("b"))} P("plain"))~"},
        {"a|b\n-|-\n\n1|2", R"~(Table[-,-]{Row(Cell("a") Cell("b"))} P("1|2"))~"},
        {"a|b|c\n-|-|-\n1|2|3|4|5\n|6|\n7",
         R"~(Table[-,-,-]{Row(Cell("a") Cell("b") Cell("c")) Row(Cell("1") Cell("2") Cell("3") Cell("4") Cell("5")) )~"
         R"~(Row(Cell("6"))} P("7"))~"},
        {"a|b\n-|-\n  **x**  |y", R"~(Table[-,-]{Row(Cell("a") Cell("b")) Row(Cell(B("x")) Cell("y"))})~"},
        {"[a](/x)|r/pics\n-|-", R"~(Table[-,-]{Row(Cell(Link</x>("a")) Cell(Sub</r/pics>"r/pics"))})~"},
        {"> a|b\n> -|-\n> 1|2", R"~(Q{Table[-,-]{Row(Cell("a") Cell("b")) Row(Cell("1") Cell("2"))}})~"},
        {"text\na|b\n-|-", R"~(P("text a|b -|-"))~"}, // tables start only a new paragraph
        {"x\n\na|b\n-|-\n", R"~(P("x") Table[-,-]{Row(Cell("a") Cell("b"))})~"},
    };
    RunCases(cases);
}
