// The editor's text rules, the form-value encoder and the reading of the composing replies.
#include "Views/EditorPanels/MarkdownEditing.h"
#include "core/service/ComposeReplies.h"
#include "core/service/FormBody.h"

#include <gtest/gtest.h>

using MarkdownEditing::Edit;
using MarkdownEditing::Operation;

// Checks the plain text functions behind the composing panels, without a window or a service. They
// format a selection, encode form values and read the service's replies. Most tests run a table of
// inputs through one or two functions, so a new rule usually means a new row. Characters outside
// ASCII are encoded byte by byte from UTF-8: "é" becomes the two escapes "%C3%A9".
TEST(FormBodyTest, EncodesAllButTheUnreservedCharacters)
{
    const struct {
        const char *text;
        const char *encoded;
    } cases[] = {
        {"&", "%26"}, {"+", "%2B"}, {"%", "%25"}, {"=", "%3D"}, {" ", "%20"}, {"~", "~"}, {"\r", "%0D"}, {"\n", "%0A"},
        {"é", "%C3%A9"}, {"😀", "%F0%9F%98%80"}, {"/r/x", "%2Fr%2Fx"}, {"Az09-._", "Az09-._"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FormBody::Value(QString::fromUtf8(c.text)), QLatin1String(c.encoded)) << c.text;
    // Only the values' own "&" and "=" are escaped; those that separate the fields stay as they
    // are, and the fields keep the order given.
    EXPECT_EQ(FormBody::Fields({{"text", "a&b=c"}, {"thing_id", "t1_x9"}}), QLatin1String("text=a%26b%3Dc&thing_id=t1_x9"));
}

TEST(MarkdownEditingTest, EachOperationAroundCaretWordLinesAndWords)
{
    // The four starting points: a caret mid-text, one word, three lines, three words.
    const struct {
        QString text;
        // Format takes a start and a length, not a start and an end: 4 and 5 select "hello".
        int start, length;
    } inputs[] = {{"ab cd", 2, 0}, {"say hello now", 4, 5}, {"one\ntwo\nthree", 0, 13}, {"x one two three y", 2, 13}};
    // Each result belongs to the input at the same index. Bold, italics and link wrap the
    // selection, while the others put a marker in front of it once, even across three lines.
    // Superscript marks each word but splits at spaces only, so "one\ntwo\nthree" gets a single
    // "^".
    const struct {
        Operation op;
        QString results[4];
    } table[] = {
        {Operation::Bold, {"ab**** cd", "say **hello** now", "**one\ntwo\nthree**", "x **one two three** y"}},
        {Operation::Italics, {"ab** cd", "say *hello* now", "*one\ntwo\nthree*", "x *one two three* y"}},
        {Operation::Quote, {"ab> cd", "say >hello now", ">one\ntwo\nthree", "x >one two three y"}},
        {Operation::Superscript, {"ab^ cd", "say ^hello now", "^one\ntwo\nthree", "x ^one ^two ^three y"}},
        {Operation::List, {"ab*  cd", "say * hello now", "* one\ntwo\nthree", "x * one two three y"}},
        {Operation::NumberedList, {"ab1.  cd", "say 1. hello now", "1. one\ntwo\nthree", "x 1. one two three y"}},
        {Operation::CodeBlock, {"ab     cd", "say     hello now", "    one\ntwo\nthree", "x     one two three y"}},
        {Operation::Link, {"ab[](link url) cd", "say [hello](link url) now", "[one\ntwo\nthree](link url)", "x [one two three](link url) y"}},
    };
    // The placeholder starts behind "[", the selected text and "](", which is start + length + 3:
    // for "hello", 4 + 5 + 3 = 12.
    const int linkSelections[4] = {5, 12, 16, 18};
    for (const auto &row : table) {
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(QStringLiteral("operation %1, input %2").arg(int(row.op)).arg(i).toStdString());
            const Edit edit = MarkdownEditing::Format(row.op, inputs[i].text, inputs[i].start, inputs[i].length);
            EXPECT_EQ(edit.text, row.results[i]);
            if (row.op == Operation::Link) {
                EXPECT_EQ(edit.selectionStart, linkSelections[i]);
                EXPECT_EQ(edit.text.mid(edit.selectionStart, edit.selectionLength), QLatin1String("link url"));
            } else {
                // The caret goes to the end, not between the markers.
                EXPECT_EQ(edit.selectionStart, edit.text.size());
                EXPECT_EQ(edit.selectionLength, 0);
            }
        }
    }
}

TEST(MarkdownEditingTest, SuperscriptRaisesEveryWordAndLinkSelectsItsOwnPlaceholder)
{
    EXPECT_EQ(MarkdownEditing::Format(Operation::Superscript, "a b c", 0, 5).text, QLatin1String("^a ^b ^c"));
    // An empty selection has no words, yet the marker is still inserted once.
    EXPECT_EQ(MarkdownEditing::Format(Operation::Superscript, "", 0, 0).text, QLatin1String("^"));

    // An earlier link left unfinished keeps its placeholder; the new link's is selected.
    const QString earlier = QStringLiteral("[a](link url) b");
    // The caret is at 15, the end of the text, so the new placeholder starts at 15 + 0 + 3 = 18.
    // Searching for the first "link url" would select the old one at 4.
    const Edit edit = MarkdownEditing::Format(Operation::Link, earlier, int(earlier.size()), 0);
    EXPECT_EQ(edit.text, QLatin1String("[a](link url) b[](link url)"));
    EXPECT_EQ(edit.selectionStart, 18);
    EXPECT_EQ(edit.selectionLength, 8);

    // A selection past the end is clamped, not a crash.
    EXPECT_EQ(MarkdownEditing::Format(Operation::Bold, "ab", 5, 9).text, QLatin1String("ab****"));
}

TEST(MarkdownEditingTest, LineBreaksAndUploadedLinks)
{
    for (const char *text : {"a\r\nb", "a\rb", "a\nb"})
        EXPECT_EQ(MarkdownEditing::Normalise(QString::fromLatin1(text)), QLatin1String("a\nb")) << text;
    // Two breaks in a row stay two, so a blank line between paragraphs survives, and a "\r" at the
    // very end is converted too.
    EXPECT_EQ(MarkdownEditing::Normalise("a\r\n\r\nb\r"), QLatin1String("a\n\nb\n"));
    // The link follows the text directly, with no space or line break added.
    EXPECT_EQ(MarkdownEditing::AppendLink("body", "https://i.example/x.png"), QLatin1String("body[link](https://i.example/x.png)"));
}

TEST(ComposeRepliesTest, CommentReplies)
{
    // Acceptance and the name are read independently. A reply can be accepted without a usable
    // name, or carry a name and still be refused. A name counts only with "t1_" and an id after
    // it, and "t1_UPPER" is passed over.
    const struct {
        const char *reply;
        bool accepted;
        const char *name; // "" for none
    } cases[] = {
        // The service's shape: the new thing deep inside the jquery calls.
        {R"({"jquery": [[0, 1, "call", ["body"]], [3, 4, "call", [[{"kind": "t1", "data": {"parent_id": "t3_p1", "name": "t1_abc123"}}]]]], "success": true})",
         true, "t1_abc123"},
        {R"({"jquery": [[{"data": {"name": "t1_abcdefghi", "link": {"name": "t3_zz"}}}]], "success": true})", true, "t1_abcdefghi"},
        // A post's name, an odd value and no comment at all.
        {R"({"jquery": [{"name": "t3_post1"}, {"name": "t1_"}, {"name": "t1_UPPER"}], "success": true})", true, ""},
        {R"({"jquery": [], "success": false})", false, ""},
        {R"({"jquery": [[{"name": "t1_abc123"}]]})", false, "t1_abc123"},
        {"Failed", false, ""},
        {"Forbidden", false, ""},
        {"<html>busy</html>", false, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.reply);
        EXPECT_EQ(ComposeReplies::CommentAccepted(QString::fromUtf8(c.reply)), c.accepted);
        // A missing name is turned into an empty string so that it can be compared with the "" in
        // the table.
        EXPECT_EQ(ComposeReplies::NewCommentName(QString::fromUtf8(c.reply)).value_or(QString()), QLatin1String(c.name));
    }
}

TEST(ComposeRepliesTest, SubmitEditAndComposeReplies)
{
    // Either "success": true or an empty error list is enough. A listed error outweighs "success":
    // true, and a reply with neither sign, such as "{}" or plain text, is refused.
    const struct {
        const char *reply;
        bool accepted;
    } cases[] = {
        {R"({"jquery": [], "success": true})", true},
        {R"({"json": {"errors": []}})", true},
        {R"({"jquery": [], "success": false})", false},
        {R"({"json": {"errors": [["RATELIMIT", "you are doing that too much", "ratelimit"]]}})", false},
        {R"({"success": true, "json": {"errors": [["SUBREDDIT_NOEXIST", "that subreddit doesn't exist", "sr"]]}})", false},
        {"{}", false},
        {"[]", false},
        {"Failed", false},
        {"Forbidden", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ComposeReplies::Accepted(QString::fromUtf8(c.reply)), c.accepted) << c.reply;
}
