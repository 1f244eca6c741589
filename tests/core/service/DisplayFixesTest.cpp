#include "core/service/DisplayFixes.h"

#include <QList>

#include <gtest/gtest.h>
#include <random>

namespace {
// The rewrites as whole-text replaces, one after another.
QByteArray Replaced(QByteArray text)
{
    text.replace("&amp;#x200B;", " ");
    text.replace("[**", "[");
    text.replace("**]", "]");
    text.replace("[ ]", "[LINK]");
    return text;
}

// What the one pass must equal: no pattern holds a quote, so each stretch between quotes is replaced
// on its own; outside the strings a "[ ]" as it came stays, and the stretches around it are replaced.
QByteArray OneAfterAnother(const QByteArray &text)
{
    QByteArray out, stretch;
    bool inside = false;
    const auto flush = [&] {
        if (inside) {
            out += Replaced(stretch);
        } else {
            const QList<QByteArray> pieces = stretch.split('\0');
            for (qsizetype i = 0; i < pieces.size(); ++i)
                out += (i ? QByteArray("[ ]") : QByteArray()) + Replaced(pieces[i]);
        }
        stretch.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            flush();
            out += c;
            inside = !inside;
        } else if (inside && c == '\\' && i + 1 < text.size()) {
            // An escaped byte: a quote here does not end the string.
            stretch += text.mid(i, 2);
            ++i;
        } else if (!inside && text.mid(i, 3) == "[ ]") {
            stretch += '\0'; // no piece holds a NUL
            i += 2;
        } else {
            stretch += c;
        }
    }
    flush();
    return out;
}

// The scans read many bytes a step with the widest vectors the processor has: each check runs at
// every width it has, down to the plain one.
template <typename Check>
void AtEveryWidth(Check check)
{
    for (const auto width : {service::DisplayFixVectors::Narrow, service::DisplayFixVectors::Wide, service::DisplayFixVectors::Widest}) {
        SCOPED_TRACE(int(width));
        service::LimitDisplayFixVectors(width);
        check();
        if (::testing::Test::HasFatalFailure())
            break;
    }
    service::LimitDisplayFixVectors(service::DisplayFixVectors::Widest);
}

// Texts of up to `most` pieces glued at random, each fixed as the whole-text replaces fix it.
template <size_t N>
void EqualsOnGluedPieces(const char *const (&pieces)[N], unsigned seed, int rounds, int most)
{
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> pick(0, int(N) - 1), length(0, most);
    for (int round = 0; round < rounds; ++round) {
        QByteArray text;
        for (int n = length(rng); n > 0; --n)
            text += pieces[pick(rng)];
        ASSERT_EQ(service::ApplyDisplayFixes(text), OneAfterAnother(text)) << text.constData();
    }
}

TEST(DisplayFixesTest, EachRewriteReadsWhatTheOnesBeforeItWrote)
{
    const struct {
        const char *in;
        const char *out;
    } cases[] = {
        {"", ""},
        {"no pattern [] * & ]", "no pattern [] * & ]"},
        {"[**bold link**](x)", "[bold link](x)"},
        {"[&amp;#x200B;]", "[LINK]"},    // the space written first makes an empty link
        {"[** ]", "[LINK]"},             // so does the dropped "**"
        {"[ **]", "[LINK]"},
        {"[****]", "[]"},                // the second step's result is not read again by it
        {"[[**", "[["},
        {"***]]", "*]]"},
        {"&amp;&amp;#x200B;x", "&amp; x"},
        {"[[ ]][ ] [ ]", "[[LINK]][LINK] [LINK]"},
        {"tail [", "tail ["},
        {"tail **", "tail **"},
        {"tail &amp;#x200", "tail &amp;#x200"},
        {"\xc3\xa9[ ]\xc3\xa9", "\xc3\xa9[LINK]\xc3\xa9"},
    };
    // Each as the text of a string value, where the rewrites apply.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.in);
        const QByteArray in = '"' + QByteArray(c.in) + '"', out = '"' + QByteArray(c.out) + '"';
        EXPECT_EQ(service::ApplyDisplayFixes(in), out);
        EXPECT_EQ(OneAfterAnother(in), out);
    }
}

// A reply's own "[ ]", written between its values by a pretty printer, is an empty array and stays
// one; the same three bytes inside a string are text and are rewritten.
TEST(DisplayFixesTest, RewritesTextInsideStringsOnly)
{
    const struct {
        const char *in;
        const char *out;
    } cases[] = {
        {R"({"a":[],"b":"[ ]"})", R"({"a":[],"b":"[LINK]"})"},
        {R"({"a": [ ], "b": "[ ]"})", R"({"a": [ ], "b": "[LINK]"})"},
        {"{\n  \"children\": [ ],\n  \"kids\": [[ ], [ ]]\n}", "{\n  \"children\": [ ],\n  \"kids\": [[ ], [ ]]\n}"},
        {R"([ ])", R"([ ])"},
        {R"(["[ ]", [ ], "x [ ] y"])", R"(["[LINK]", [ ], "x [LINK] y"])"},
        // Escaped quotes do not end a string; an escaped backslash before a quote does.
        {R"({"t":"say \"[ ]\" [ ]","u":[ ]})", R"({"t":"say \"[LINK]\" [LINK]","u":[ ]})"},
        {R"({"t":"a\\","u":[ ],"v":"[ ]"})", R"({"t":"a\\","u":[ ],"v":"[LINK]"})"},
        // An array beside text that is rewritten: the text's window does not reach into the array.
        {R"({"t":"[**b**]","a":[ ],"u":"&amp;#x200B;"})", R"({"t":"[b]","a":[ ],"u":" "})"},
        {R"({"a":[ ],"t":"[** ]"})", R"({"a":[ ],"t":"[LINK]"})"},
        {R"({"a":[[ ]],"t":"[ ]"})", R"({"a":[[ ]],"t":"[LINK]"})"},
        // Non-ASCII text before the array does not change where strings start.
        {"{\"t\":\"\xc3\xa9\\u00e9 \xe2\x80\x9c\",\"a\":[ ],\"u\":\"[ ]\"}",
         "{\"t\":\"\xc3\xa9\\u00e9 \xe2\x80\x9c\",\"a\":[ ],\"u\":\"[LINK]\"}"},
    };
    AtEveryWidth([&] {
        for (const auto &c : cases) {
            SCOPED_TRACE(c.in);
            EXPECT_EQ(service::ApplyDisplayFixes(QByteArray(c.in)), QByteArray(c.out));
            EXPECT_EQ(OneAfterAnother(QByteArray(c.in)), QByteArray(c.out));
        }
    });
    // An array far from any text that is rewritten, and one at the reply's very end.
    const QByteArray pad(100, ' ');
    const QByteArray far = "{\"t\":\"[ ]\"," + pad + "\"a\":[ ]," + pad + "\"b\":[ ]}";
    QByteArray expected = far;
    expected.replace(0, 11, "{\"t\":\"[LINK]\",");
    EXPECT_EQ(service::ApplyDisplayFixes(far), expected);
    EXPECT_EQ(service::ApplyDisplayFixes("{\"a\":\"[**x**]\"}[ ]"), QByteArray("{\"a\":\"[x]\"}[ ]"));
}

// Pieces of every pattern, glued at random, with stretches longer than one vector step between
// them: every way the patterns can meet, overlap or be cut off at the end.
TEST(DisplayFixesTest, EqualsTheWholeTextReplacesOnMixedPieces)
{
    const char *pieces[] = {"&", "&amp;", "#x200B;", "&amp;#x200B;", "[", "**", "*", "]", " ", "[ ]", "a",
                            "{\"body\":\"", "\\\"", "0123456789abcdefghijklmnopqrstuvwxyz0123456789"};
    AtEveryWidth([&] { EqualsOnGluedPieces(pieces, 35, 20000, 40); });
}
// The scan matches each pattern by a few of its bytes before it confirms the whole: near misses of
// every pattern, and the patterns themselves, at every place of a vector step and of the reply's
// end, must give what the whole-text replaces give.
TEST(DisplayFixesTest, NearMissesAndPatternsAtEveryOffset)
{
    const char *pieces[] = {"&amp;#x200B;", "&amp;#x200C;", "&amp;#y200B;", "&amp;#x200B:", "&amq;#x200B;", "&amp;#x200",
                            "&#x200B;",     "[**",          "[*",           "[* ",          "**]",          "*]",
                            "* ]",          "[ ]",          "[  ]",         "[ }",          "{ ]",          "#;;#"};
    const QByteArray filler(80, 'a');
    AtEveryWidth([&] {
        for (const char *piece : pieces) {
            for (int offset = 0; offset <= 70; ++offset) {
                for (int after : {0, 1, 5, 11, 12, 40}) {
                    // Outside a string and inside one.
                    for (const QByteArray &open : {QByteArray(), QByteArray("\"")}) {
                        const QByteArray text = open + filler.left(offset) + piece + filler.left(after);
                        ASSERT_EQ(service::ApplyDisplayFixes(text), OneAfterAnother(text)) << text.constData();
                    }
                }
            }
        }
    });
}

// Whether a "[ ]" stands in a string is read many bytes a step: runs of backslashes of every length
// across those steps, escaped and plain quotes, and backslashes outside strings (a malformed reply)
// before "[ ]" far into the reply. Whole steps without a backslash are read by their count of
// quotes alone: the long quoted run makes many of them, inside strings and out.
TEST(DisplayFixesTest, StringsReadAcrossLongRepliesWithBackslashRuns)
{
    const char *pieces[] = {"\"", "\\", "\\\\", "\\\\\\", "\\\"", "[ ]", "a", "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbb", "[**x**]", ": [ ],",
                            "\"cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc\""};
    AtEveryWidth([&] { EqualsOnGluedPieces(pieces, 3535, 5000, 120); });
}
} // namespace
