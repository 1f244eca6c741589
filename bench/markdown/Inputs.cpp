/*
 * Builds Markdown texts for timing parsers and rendering: random prose with light markup, one long
 * structured page, and repeated or nested fragments that strain a parser. The random texts come
 * from a generator with a fixed seed, and every draw moves its state on, so adding, removing or
 * reordering a draw changes all the text after it. The strained inputs use no randomness and grow
 * to a size in bytes. The nested list and the table each have a flat counterpart with similar
 * short texts, so the cost of the structure can be told from the cost of the text.
 */
#include "Inputs.h"

#include <random>

namespace benchinputs {

namespace {

// The words hold no Markdown characters, so markup in the random texts comes only from the code
// that joins them, and a word can go into a link address without escaping.
const char *kWords[] = {
    "the", "a", "this", "that", "is", "was", "it", "I", "you", "they", "we", "not", "just", "really", "think",
    "people", "game", "post", "comment", "thread", "time", "good", "bad", "great", "actually", "because", "and",
    "but", "or", "so", "if", "when", "what", "why", "how", "like", "know", "get", "got", "make", "made", "see",
    "one", "two", "first", "last", "new", "old", "year", "day", "thing", "way", "lot", "much", "more", "less",
    "very", "pretty", "sure", "never", "always", "still", "even", "only", "also", "right", "wrong", "here",
    "there", "with", "without", "about", "from", "into", "over", "after", "before", "work", "play", "read",
    "love", "hate", "need", "want", "use", "using", "world", "city", "car", "dog", "cat", "phone", "money",
    "team", "season", "episode", "movie", "book", "song", "code", "bug", "update", "patch", "version", "mod",
    "server", "account", "link", "source", "edit", "lol", "yeah", "nope", "honestly", "literally", "basically",
};
// Taken from the array, so the list can be edited freely, but a new length changes which words a
// given seed picks.
constexpr int kWordCount = int(sizeof(kWords) / sizeof(kWords[0]));

// Random text source over one generator. Methods that draw share its state, so the order of calls
// is part of the result.
class Writer
{
public:
    // The same seed repeats the same text within one build. The standard fixes the numbers mt19937
    // yields but not how uniform_int_distribution maps them, so another standard library may give
    // other text.
    explicit Writer(unsigned seed) : m_rng(seed) {}
    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }
    // Both bounds of the draw are included, so 0 never passes, 100 always does, and 12 passes for
    // 12 of the 100 values.
    bool Chance(int percent) { return Int(1, 100) <= percent; }
    const char *Word() { return kWords[Int(0, kWordCount - 1)]; }

    std::string Sentence()
    {
        std::string s;
        const int words = Int(4, 18);
        for (int i = 0; i < words; ++i) {
            if (i)
                s += ' ';
            // One roll picks the form by cumulative limits in thousandths: 1 to 25 is bold (2.5%),
            // 51 to 58 a link (0.8%), and anything above 95 a plain word (90.5%). A new form must
            // go in with its limit in rising order, or an earlier branch takes its rolls.
            const int roll = Int(1, 1000);
            std::string w = Word();
            if (roll <= 25)
                s += "**" + w + ' ' + Word() + "**";
            else if (roll <= 50)
                s += '*' + w + '*';
            else if (roll <= 58)
                s += "[" + w + " " + Word() + "](https://www.example.com/" + w + "/" + std::to_string(Int(1, 99999)) + ")";
            else if (roll <= 64)
                s += "https://i.example.org/" + std::to_string(Int(1000, 99999)) + ".jpg";
            else if (roll <= 72)
                s += "r/" + w + Word();
            else if (roll <= 76)
                s += "/u/" + w + "_" + std::to_string(Int(1, 999));
            else if (roll <= 80)
                s += '`' + w + "()`";
            else if (roll <= 83)
                s += "~~" + w + "~~";
            else if (roll <= 86)
                s += '^' + w;
            else if (roll <= 90)
                s += w + " &amp;";
            else if (roll <= 93)
                s += w + "'s";
            else if (roll <= 95)
                s += "www." + w + ".com";
            else
                s += w;
        }
        s[0] = char(std::toupper(static_cast<unsigned char>(s[0])));
        // The second draw happens only when the first fails, which gives about 80% full stops, 10%
        // question marks and 10% exclamation marks.
        s += Chance(80) ? "." : (Chance(50) ? "?" : "!");
        return s;
    }

    // Joins one to four sentences with spaces and no line break, so the result stays on one line.
    std::string Paragraph()
    {
        std::string p;
        const int sentences = Int(1, 4);
        for (int i = 0; i < sentences; ++i) {
            if (i)
                p += ' ';
            p += Sentence();
        }
        return p;
    }

private:
    std::mt19937 m_rng;
};

} // namespace

std::vector<std::string> CommentCorpus(int count)
{
    // One writer serves the whole corpus and the count takes no part in the draws, so a shorter
    // corpus is the beginning of a longer one: the first 500 texts of 3,000 equal a corpus of 500.
    Writer w(20261221);
    std::vector<std::string> corpus;
    corpus.reserve(size_t(count));
    for (int c = 0; c < count; ++c) {
        std::string text;
        // The blank line ends the quote. Without it the next paragraph would be read as a
        // continuation of the quoted one.
        if (w.Chance(12))
            text += "> " + w.Sentence() + "\n\n";
        const int paragraphs = w.Chance(60) ? 1 : w.Int(2, 5);
        for (int p = 0; p < paragraphs; ++p) {
            if (p)
                text += "\n\n";
            // Of 100 values, 6 give a list, 2 indented code, 2 a hard line break and the other 90
            // plain prose.
            const int kind = w.Int(1, 100);
            if (kind <= 6) {
                const int items = w.Int(2, 5);
                // The marker is drawn for each item, so bullets and numbers can mix in one run. A
                // number follows the item's position, so the second item is "2." even after a
                // bullet.
                for (int i = 0; i < items; ++i)
                    text += (w.Chance(50) ? "* " : std::to_string(i + 1) + ". ") + w.Sentence() + "\n";
            } else if (kind <= 8) {
                // Indented code cannot interrupt a paragraph, so this form relies on the blank
                // line written before it, or on being first in the text.
                text += "    " + std::string(w.Word()) + " = " + w.Word() + "(" + std::to_string(w.Int(1, 9)) + ");\n    return " + w.Word() + ";";
            } else if (kind <= 10) {
                // Two spaces before the newline make a hard break inside one paragraph.
                text += w.Sentence() + "  \n" + w.Sentence();
            } else {
                text += w.Paragraph();
            }
        }
        // A closing line like a bot's: an entity that stands alone as a paragraph, then words with
        // doubled carets.
        if (w.Chance(5))
            text += "\n\n&nbsp;\n\n^^" + std::string(w.Word()) + " ^^bot";
        corpus.push_back(std::move(text));
    }
    return corpus;
}

std::string SideBar()
{
    Writer w(7);
    std::string text;
    // Each of the 24 sections holds the same sequence of blocks, so the document's shape is fixed
    // and only its words and lengths vary.
    for (int section = 0; section < 24; ++section) {
        text += "# " + std::string(w.Word()) + " " + w.Word() + "\n\n";
        text += w.Paragraph() + "\n\n";
        for (int i = 0; i < 12; ++i)
            text += "* [" + std::string(w.Word()) + "](/r/" + w.Word() + w.Word() + ") - " + w.Sentence() + "\n";
        // The leading newline leaves a blank line after the list, which keeps the header row from
        // joining the last item. The second row sets left, centre and right alignment.
        text += "\n|" + std::string(w.Word()) + "|" + w.Word() + "|" + w.Word() + "|\n|:-|:-:|-:|\n";
        for (int r = 0; r < 10; ++r)
            text += "|[" + std::string(w.Word()) + "](https://www.example.com/" + w.Word() + ")|" + w.Word() + "|" +
                    std::to_string(w.Int(1, 9999)) + "|\n";
        text += "\n> " + w.Sentence() + "\n\n***\n\n";
        // A reference definition with a title. The links generated here carry their own addresses,
        // so this exercises the collecting of definitions rather than their use.
        text += "[" + std::string(w.Word()) + "]: https://www.example.com/ref/" + std::to_string(section) + " \"" + w.Word() + "\"\n\n";
    }
    return text;
}

std::vector<std::pair<std::string, std::string>> Pathological(int size)
{
    // Appends whole units until the size is reached, so the result overshoots by less than one
    // unit: for 10,000 bytes the 3-byte "``a" is repeated 3,334 times, giving 10,002.
    auto repeat = [size](const std::string &unit) {
        std::string s;
        s.reserve(size_t(size) + unit.size());
        while (int(s.size()) < size)
            s += unit;
        return s;
    };
    std::string nestedList;
    for (int depth = 0; int(nestedList.size()) < size; ++depth)
        nestedList += std::string(size_t(depth % 200) * 2, ' ') + "- a\n";
    // Many lines at the deepest quote level, and every depth up to it in turn.
    std::string deepQuote;
    for (int i = 0; i < 31; ++i)
        deepQuote += "> ";
    std::string quoteDepths;
    for (int depth = 0; int(quoteDepths.size()) < size; ++depth)
        quoteDepths += deepQuote.substr(0, size_t(depth % 31 + 1) * 2) + "a\n";
    // Paragraphs that step between the deepest level and the first: each step closes or opens
    // thirty quotes on one line.
    std::string quoteSteps;
    // The blank lines matter: without them the shallow line would continue the deep paragraph and
    // no quote would close.
    while (int(quoteSteps.size()) < size)
        quoteSteps += deepQuote + "a\n\n> b\n\n";
    // The first member of each pair names the input in the benchmark output, so names must stay
    // distinct.
    return {
        {"quotes", std::string(size_t(size), '>') + " x"},
        {"quote_lines", repeat("> > > > > > > > > > > > > > > > a\n")},
        {"list_markers", repeat("- ") + "a"},
        {"nested_lists", nestedList},
        {"list_paragraphs", repeat("- a\n\n  b\n\n")},
        {"paragraphs", repeat("a\n\nb\n\n")}, // the floor for the paragraph items: as many blocks
        {"numbered_paragraph_items", repeat("1. a\n\n2. b\n\n")},
        {"bulleted_paragraph_items", repeat("* a\n\n* b\n\n")},
        {"spaced_quotes", repeat("> ") + "x"},
        {"deep_quote_lines", repeat(deepQuote + "a\n")},
        {"quote_depths", quoteDepths},
        {"quote_steps", quoteSteps},
        {"stars", std::string(size_t(size), '*')},
        {"open_bold", repeat("**a ")},
        {"open_italic", repeat("_a ")},
        {"open_strike", repeat("~~a ")},
        {"carets", std::string(size_t(size), '^') + "a"},
        {"brackets", std::string(size_t(size), '[')},
        {"close_brackets", std::string(size_t(size), ']')},
        {"link_openers", repeat("[a](x")},
        {"nested_links", std::string(size_t(size / 2), '[') + std::string(size_t(size / 2), ']')},
        {"backticks", repeat("``a")},
        {"code_spans", repeat("`a` b ")},
        {"tables", "|a|b|c|d|\n|:-|:-:|-:|-|\n" + repeat("|cell|x y|12|`c`|\n")},
        {"entities", std::string(size_t(size), '&')},
        {"url_schemes", repeat("http://")},
        {"angle_links", repeat("<http://a")},
    };
}

std::string NestedList(int depth)
{
    // Level i is indented by 4 * i spaces, so the indentation alone grows with the square of the
    // depth: 60 levels hold 7,080 such spaces, which the flat list lacks.
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += std::string(size_t(4 * i), ' ') + "* level " + std::to_string(i) + "\n\n";
    return text;
}

std::string FlatList(int items)
{
    std::string text;
    for (int i = 0; i < items; ++i)
        text += "* level " + std::to_string(i) + "\n\n";
    return text;
}

namespace {
// The length is tested only between rows, so a row is never cut short. The result is the head
// alone when that already reaches the requested size.
template <typename Cell>
std::string TableRows(int bytes, const char *head, Cell cell)
{
    std::string text = head;
    for (int row = 0; int(text.size()) < bytes; ++row)
        for (int column = 0; column < 4; ++column)
            text += cell(row, column);
    return text;
}
} // namespace

std::string Table(int bytes)
{
    // Each cell writes its opening bar and only the last one closes the row, so row 0 reads "|r0
    // c0|r0 c1|r0 c2|r0 c3|".
    return TableRows(bytes, "|one|two|three|four|\n|-|-|-|-|\n", [](int row, int column) {
        return "|r" + std::to_string(row) + " c" + std::to_string(column) + (column == 3 ? "|\n" : "");
    });
}

std::string TableCellsAsParagraphs(int bytes)
{
    // As many rows of the same texts as the table, so the anchor grows with it.
    return TableRows(bytes, "one\n\ntwo\n\nthree\n\nfour\n\n", [](int row, int column) {
        return "r" + std::to_string(row) + " c" + std::to_string(column) + "\n\n";
    });
}

} // namespace benchinputs
