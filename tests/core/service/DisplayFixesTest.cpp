#include "core/service/DisplayFixes.h"

#include <gtest/gtest.h>
#include <random>

namespace {
// The rewrites as whole-text replaces, one after another: what the one pass must equal.
QByteArray OneAfterAnother(QByteArray text)
{
    text.replace("&amp;#x200B;", " ");
    text.replace("[**", "[");
    text.replace("**]", "]");
    text.replace("[ ]", "[LINK]");
    return text;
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
    for (const auto &c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(service::ApplyDisplayFixes(QByteArray(c.in)), QByteArray(c.out));
        EXPECT_EQ(OneAfterAnother(QByteArray(c.in)), QByteArray(c.out));
    }
}

// Pieces of every pattern, glued at random, with stretches longer than one vector step between
// them: every way the patterns can meet, overlap or be cut off at the end.
TEST(DisplayFixesTest, EqualsTheWholeTextReplacesOnMixedPieces)
{
    const char *pieces[] = {"&", "&amp;", "#x200B;", "&amp;#x200B;", "[", "**", "*", "]", " ", "[ ]", "a",
                            "{\"body\":\"", "\\\"", "0123456789abcdefghijklmnopqrstuvwxyz0123456789"};
    std::mt19937 rng(35);
    std::uniform_int_distribution<int> pick(0, int(std::size(pieces)) - 1), length(0, 40);
    for (int round = 0; round < 20000; ++round) {
        QByteArray text;
        for (int n = length(rng); n > 0; --n)
            text += pieces[pick(rng)];
        const QByteArray expected = OneAfterAnother(text);
        ASSERT_EQ(service::ApplyDisplayFixes(text), expected) << text.constData();
    }
}
} // namespace
