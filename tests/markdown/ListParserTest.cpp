/*
 * Fixes how lines are gathered into lists, items and the blocks inside items. The tests go from
 * markers and nesting, through text that continues an item, to lists in quotes and items holding
 * several paragraphs. Indentation and blank lines together decide where a line goes: into the open
 * item, an outer one, or out of the list.
 */
#include "CaseTable.h"

// A marker needs white space after it and swallows just one, so "-  x" keeps a space. The first
// item sets the kind of list: "1. b" after "- a" joins the bullets.
TEST(ListParser, ItemsAndNesting)
{
    const ParseCase cases[] = {
        {"- a\n- b", R"~(UL{LI{P("a")} LI{P("b")}})~"},
        {"* a\n+ b", R"~(UL{LI{P("a")} LI{P("b")}})~"},
        {"1. a\n2. b", R"~(OL{LI{P("a")} LI{P("b")}})~"},
        {"10. x", R"~(OL{LI{P("x")}})~"},
        {"-a", R"~(P("-a"))~"},
        {"1)", R"~(P("1)"))~"},
        {"1.", R"~(P("1."))~"},
        {"1.x", R"~(P("1.x"))~"},
        {"- ", R"~(UL{LI{P()}})~"},
        {"-\tx", R"~(UL{LI{P("x")}})~"},
        {"-  x", R"~(UL{LI{P(" x")}})~"},
        {"- a\n  - b", R"~(UL{LI{P("a") UL{LI{P("b")}}}})~"},
        {"- a\n  - b\n- c", R"~(UL{LI{P("a") UL{LI{P("b")}}} LI{P("c")}})~"},
        {"- a\n  1. b\n  2. c", R"~(UL{LI{P("a") OL{LI{P("b")} LI{P("c")}}}})~"},
        {"- a\n1. b", R"~(UL{LI{P("a")} LI{P("b")}})~"},
        {"    - a", R"~(Code"- a")~"},
        {"- **a** [b](/c)", R"~(UL{LI{P(B("a") " " Link</c>("b"))}})~"},
    };
    RunCases(cases);
}

// Directly below an item even an unindented line joins its paragraph. After a blank line it must
// be indented to stay in the item, otherwise it ends the list.
TEST(ListParser, ContinuationsAndParagraphs)
{
    // For the deep indents, 9 spaces less 4 for the item and 4 for code leave the one in Code" b".
    // One level deeper, 13 less 8 and 4 again leaves one.
    const ParseCase cases[] = {
        {"- a\nb", R"~(UL{LI{P("a b")}})~"},
        {"- a  \n  b", R"~(UL{LI{P("a\r\nb")}})~"},
        {"- a\n\nb", R"~(UL{LI{P("a")}} P("b"))~"},
        {"- a\n\n  b", R"~(UL{LI{P("a") P("b")}})~"},
        {"- a\n\n- b", R"~(UL{LI{P("a")} LI{P("b")}})~"},
        {"- a\n\n  b\n\n  > q", R"~(UL{LI{P("a") P("b") Q{P("q")}}})~"},
        {"- a\n\n  # h", R"~(UL{LI{P("a") H1(" h")}})~"},
        // A paragraph indented less than the nested item's level goes to the outer item.
        {"- a\n  - b\n\n    c", R"~(UL{LI{P("a") UL{LI{P("b")}} P("c")}})~"},
        {"- a\n  - b\n\n             c", R"~(UL{LI{P("a") UL{LI{P("b") Code" c"}}}})~"},
        // After a blank line the nesting index can name a list that is not open; the paragraph
        // goes to the last item of the deepest open list.
        {"- a\n\n         b", R"~(UL{LI{P("a") Code" b"}})~"},
        {"- a\n         - b\n\n             c", R"~(UL{LI{P("a") UL{LI{P("b") Code" c"}}}})~"},
    };
    RunCases(cases);
}

// Unlike below a plain list, an unquoted line after a quoted list does not continue the item: it
// leaves the quote. A ">" straight after a list marker is text, since a quote inside an item needs
// a blank line before it.
TEST(ListParser, ListsInsideQuotes)
{
    const ParseCase cases[] = {
        {"> - a\n> - b", R"~(Q{UL{LI{P("a")} LI{P("b")}}})~"},
        {"> - a\n> - b\nc", R"~(Q{UL{LI{P("a")} LI{P("b")}}} P("c"))~"},
        {"> - a\n>\n>   b\n> - c", R"~(Q{UL{LI{P("a") P("b")} LI{P("c")}}})~"},
        {"> - a\n>   - b\n\nx", R"~(Q{UL{LI{P("a") UL{LI{P("b")}}}}} P("x"))~"},
        {"> > - a\n> > - b\n> c", R"~(Q{Q{UL{LI{P("a")} LI{P("b")}}} P("c")})~"},
        {"- > a\n  > b", R"~(UL{LI{P("> a > b")}})~"},
    };
    RunCases(cases);
}

// A paragraph after a nested list must find the right owner: "c", indented by four, belongs to the
// outer item "a" and follows the nested list there.
TEST(ListParser, ItemsOfParagraphs)
{
    // Each item is finished as soon as the next one starts; simple and block-parsed items mix.
    const ParseCase cases[] = {
        {"1. a\n\n2. b\n\n3. c", R"~(OL{LI{P("a")} LI{P("b")} LI{P("c")}})~"},
        {"* a\n\n* b\n\n  c\n\n* d", R"~(UL{LI{P("a")} LI{P("b") P("c")} LI{P("d")}})~"},
        {"1. a\n\n2. b\n\n   c\n\n   d\n3. e", R"~(OL{LI{P("a")} LI{P("b") P("c") P("d")} LI{P("e")}})~"},
        {"* a\n  * b\n\n    c\n* d\n\n  e", R"~(UL{LI{P("a") UL{LI{P("b")}} P("c")} LI{P("d") P("e")}})~"},
        {"- a\n\n  - b\n\n    c\n\n- d", R"~(UL{LI{P("a") UL{LI{P("b")}} P("c")} LI{P("d")}})~"},
        {"1. a\n   * b\n\n2. c\n\n   > q", R"~(OL{LI{P("a") UL{LI{P("b")}}} LI{P("c") Q{P("q")}}})~"},
        {"- a\n\n  > q\n\n- b", R"~(UL{LI{P("a") Q{P("q")}} LI{P("b")}})~"},
    };
    RunCases(cases);
}
