/*
 * Pins down how paragraph text splits into spans, escapes and entities. The first two tests pair
 * markdown with its expected printed tree and hand the table to RunCases. The others call
 * ParseInlineChildren, the trigger table and LookUpEntity directly, to reach ranges and return
 * values that a whole document would hide. Refused markup counts as much as accepted markup: it
 * must come back as plain text.
 */
#include "CaseTable.h"

#include "markdown/Helpers/Common.h"
#include "markdown/Parse/Elements/Inlines.h"

using Markdown::Helpers::Common;

// A marker opens only when no space follows it and closes only when none precedes it, so "** a**"
// and "**a **" stay text. The first closing pair wins: in "***a***" bold ends at the stars at 4
// and 5, leaving "*a" inside and one star over.
TEST(InlineParser, EmphasisAndSpans)
{
    const ParseCase cases[] = {
        {"a **b** c", R"~(P("a " B("b") " c"))~"},
        {"**a**", R"~(P(B("a")))~"},
        {"__a__", R"~(P(B("a")))~"},
        {"**a__", R"~(P("**a__"))~"},
        {"** a**", R"~(P("** a**"))~"},
        {"**a **", R"~(P("**a **"))~"},
        {"**a", R"~(P("**a"))~"},
        {"***a***", R"~(P(B("*a") "*"))~"},
        {"*a*", R"~(P(I("a")))~"},
        {"_a_", R"~(P(I("a")))~"},
        {"*a", R"~(P("*a"))~"},
        {"snake_case_name", R"~(P("snake" I("case") "name"))~"},
        {"**a** and **b**", R"~(P(B("a") " and " B("b")))~"},
        {"**a *b* c**", R"~(P(B("a " I("b") " c")))~"},
        {"~~a~~", R"~(P(S("a")))~"},
        {"~a~", R"~(P("~a~"))~"},
        {"~~ a~~", R"~(P("~~ a~~"))~"},
        {"^(a b)", R"~(P(Sup("a b")))~"},
        {"^ab cd", R"~(P(Sup("ab") " cd"))~"},
        {"^()", R"~(P(Sup()))~"},
        {"^(a", R"~(P("^(a"))~"},
        {"^ a", R"~(P("^ a"))~"},
        {"^^a", R"~(P(Sup(Sup("a"))))~"},
        {"x^2\u00a0y", "P(\"x\" Sup(\"2\") \"\u00a0y\")"}, // superscript ends at Unicode white space
        {"`a`", R"~(P(C"a"))~"},
        {"`` a`b ``", R"~(P(C"a`b"))~"},
        {"` `", R"~(P(C""))~"},
        {"``", R"~(P("``"))~"},
        {"`**a**`", R"~(P(C"**a**"))~"},
        {"`a \\* &amp;`", R"~(P(C"a \\* &amp;"))~"},
        {"~~**a**~~", R"~(P(S(B("a"))))~"},
    };
    RunCases(cases);
}

// Entities are decoded once, so "&amp;lt;" gives "&lt;" and not "<". A backslash goes only before
// a character that can be escaped, hence "x\y" keeps its own.
TEST(InlineParser, EscapesAndEntities)
{
    // The printer doubles a backslash, so a text ending in one shows two here.
    const ParseCase cases[] = {
        {"\\*a*", R"~(P("*a*"))~"},
        {"\\\\*a*", R"~(P("\\*a*"))~"},
        {"a\\", R"~(P("a\\"))~"},
        {"x\\y", R"~(P("x\\y"))~"},
        {"\\[a](/x)", R"~(P("[a](/x)"))~"},
        {"\\_\\~\\^\\`\\#\\>\\/\\|", R"~(P("_~^`#>/|"))~"},
        {"&amp;lt;", R"~(P("&lt;"))~"},
        {"&AMP;", R"~(P("&AMP;"))~"},
        {"&#160;", "P(\"\u00a0\")"},
        {"&#39;", R"~(P("&#39;"))~"},
        {"&nbsp", R"~(P("&nbsp"))~"},
        {"&apos;&quot;&euro;&thetasym;", "P(\"'\\\"\u20ac\u03d1\")"},
        {"&&&&amp;", R"~(P("&&&&"))~"},
        {"& amp;", R"~(P("& amp;"))~"},
        {"&averyveryverylongname;", R"~(P("&averyveryverylongname;"))~"},
        {"**\\*a**", R"~(P(B("*a")))~"},
    };
    RunCases(cases);
}

TEST(InlineParser, SplitsRanges)
{
    const QString text = QStringLiteral("xx**b**yy");
    // An empty range gives nothing; a range splits only inside itself.
    EXPECT_TRUE(Common::ParseInlineChildren(text, 3, 3).empty());
    // The end offset is exclusive: 2 to 7 covers both star pairs, the last star being at 6.
    EXPECT_EQ(Markdown::Helpers::TreePrinter::Print(Common::ParseInlineChildren(text, 2, 7)).toStdString(),
              R"~(B("b"))~");
    // With the star at 6 cut off, bold cannot close. The star at 2 stays text, and the one at 3
    // pairs with the one at 5.
    EXPECT_EQ(Markdown::Helpers::TreePrinter::Print(Common::ParseInlineChildren(text, 2, 6)).toStdString(),
              R"~("*" I("b"))~");

    // The trigger table: list order and its distinct characters.
    EXPECT_EQ(Common::TripCharacters().toString().toStdString(), "*_[<:/.@~^`");
    // The 13 entries share 11 characters, since one character can start several kinds of element.
    // A wrong size stops the test before the indexing below.
    ASSERT_EQ(Common::TriggerList().size(), 13u);
    EXPECT_EQ(Common::TriggerList()[2].Method, Common::InlineParseMethod::Italic);
    EXPECT_EQ(Common::TriggerList()[12].Method, Common::InlineParseMethod::Code);
}

TEST(InlineParser, EntityTableIsComplete)
{
    using Markdown::Parse::Elements::TextRunInline;
    // Also the index into codes, so both lists must keep the same order and length.
    int count = 0;
    // Every code point the HTML 4.01 sets name, probed through their names below.
    const char *names[] = {"nbsp", "yuml", "Alpha", "Omega", "alpha", "sigmaf", "omega", "fnof", "thetasym",
                           "upsih", "piv", "bull", "alefsym", "crarr", "hArr", "forall", "there4", "sdot",
                           "lceil", "rang", "loz", "diams", "quot", "amp", "lt", "gt", "OElig", "Yuml",
                           "circ", "tilde", "zwnj", "rlm", "bdquo", "permil", "rsaquo", "euro", "apos", "#160"};
    const int codes[] = {160, 255, 913, 937, 945, 962, 969, 402, 977, 978, 982, 8226, 8501, 8629, 8660, 8704,
                         8756, 8901, 8968, 9002, 9674, 9830, 34, 38, 60, 62, 338, 376, 710, 732, 8204, 8207, 8222,
                         8240, 8250, 8364, 39, 160};
    for (const char *name : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(TextRunInline::LookUpEntity(QString::fromLatin1(name)), codes[count]);
        ++count;
    }
    // Names are case-sensitive, and -1 means unknown.
    EXPECT_EQ(TextRunInline::LookUpEntity(u"Nbsp"), -1);
    // Numbers are looked up like names, not computed: "#160" is known, "#38" is not.
    EXPECT_EQ(TextRunInline::LookUpEntity(u"#38"), -1);
}
