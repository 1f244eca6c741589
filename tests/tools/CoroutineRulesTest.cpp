// g++ 12 destroys some temporaries of an expression holding co_await twice: the result of ?: when
// it is a new object, a lambda capturing by value, and a member of an aggregate initialised in
// braces around the co_await (`Page p{co_await read(), n}`; a constructor called with braces is
// fine, but reads the same here). Each took a reference from a shared string or pointer and freed
// it while its owner still held it. This test keeps all three out of such expressions in our
// sources: name the awaited value in a statement of its own first.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Comments, string and character literals blanked, line breaks kept.
std::string Stripped(const std::string &src)
{
    // Text is overwritten in place and never removed, so an offset in the result is the same
    // offset in the source. Findings relies on this for its line numbers.
    std::string out = src;
    const size_t n = src.size();
    auto blank = [&](size_t from, size_t to) {
        for (size_t k = from; k < to && k < n; ++k)
            if (out[k] != '\n')
                out[k] = ' ';
    };
    for (size_t i = 0; i < n;) {
        if (src.compare(i, 2, "//") == 0) {
            const size_t end = src.find('\n', i);
            blank(i, end == std::string::npos ? n : end);
            i = end == std::string::npos ? n : end;
        } else if (src.compare(i, 2, "/*") == 0) {
            const size_t end = src.find("*/", i + 2);
            blank(i, end == std::string::npos ? n : end + 2);
            // A raw string ends only at its own delimiter, so quotes and backslashes inside mean
            // nothing. For R"x(a)x" the text between the quote and the parenthesis is "x", which
            // makes the closing mark )x". The check of the character before keeps a name that ends
            // in R from being taken for a prefix.
            i = end == std::string::npos ? n : end + 2;
        } else if (src.compare(i, 2, "R\"") == 0 && (i == 0 || !std::isalnum(static_cast<unsigned char>(src[i - 1])))) {
            const size_t open = src.find('(', i);
            const std::string close = ")" + src.substr(i + 2, open - i - 2) + "\"";
            const size_t end = src.find(close, open);
            blank(i + 1, end == std::string::npos ? n : end + close.size() - 1);
            // An apostrophe after a hex digit is taken as a digit separator, as in 30'000, and not
            // as the start of a character literal.
            i = end == std::string::npos ? n : end + close.size();
        } else if (src[i] == '"' || (src[i] == '\'' && !(i > 0 && std::isxdigit(static_cast<unsigned char>(src[i - 1]))))) {
            const char quote = src[i];
            size_t j = i + 1;
            // A backslash takes the next character with it, so an escaped quote does not end the
            // literal. A line break does end it, which keeps a stray quote from swallowing the
            // lines below.
            while (j < n && src[j] != quote && src[j] != '\n')
                j += src[j] == '\\' ? 2 : 1;
            // The quotes themselves stay, so a blanked literal still stands as an operand in the
            // expression.
            blank(i + 1, j);
            i = j + 1;
        } else {
            ++i;
        }
    }
    return out;
}

// Finds the partner of the bracket at `at`, forwards with step 1 from an opening one, backwards
// with step -1 from a closing one. The starting bracket is counted too, so the depth goes back to
// 0 exactly at its partner: in "{a{b}}" from 0 it runs 1, 2, 1, 0 and the result is 5. Without a
// partner the result is the end of the text in that direction, s.size() or 0.
size_t Matching(const std::string &s, size_t at, char open, char close, int step)
{
    int depth = 0;
    for (long long i = static_cast<long long>(at); i >= 0 && i < static_cast<long long>(s.size()); i += step) {
        if (s[size_t(i)] == (step > 0 ? open : close))
            ++depth;
        else if (s[size_t(i)] == (step > 0 ? close : open) && --depth == 0)
            return size_t(i);
    }
    return step > 0 ? s.size() : 0;
}

// The text just before a brace at `at`.
std::string Before(const std::string &s, size_t at)
{
    // The patterns run on this text are anchored at its end, so a window of 300 characters is
    // enough for ordinary headers and bounds the cost of each search.
    const size_t from = at > 300 ? at - 300 : 0;
    return s.substr(from, at - from);
}

bool IsLambdaBody(const std::string &s, size_t at)
{
    // Read from the brace backwards: a closing square bracket, then optionally parameters with one
    // level of nested parentheses, mutable, noexcept and a return type. "[&]() -> Task<> " fits,
    // "if (x) " does not.
    static const std::regex lambda(R"(\]\s*(\((?:[^()]|\([^()]*\))*\))?\s*(mutable)?\s*(noexcept)?\s*(->\s*[\w:<>, *&]+)?\s*$)");
    return std::regex_search(Before(s, at), lambda);
}

// A brace at `at` that belongs to the expression: a lambda body or a braced initialiser.
bool InExpression(const std::string &s, size_t at)
{
    // A brace after a name, a template's ">", "(", "," or "=" looks like an initialiser, as in
    // "Page p{". Words such as else, do and const also end in a letter, so the second pattern
    // takes them out again: "else {" opens a block.
    static const std::regex init(R"((\w|>|\(|,|=)\s*$)");
    static const std::regex statement(R"((\b(else|do|try|const|override|noexcept|final)|\))\s*$)");
    if (IsLambdaBody(s, at))
        return true;
    const std::string before = Before(s, at);
    return std::regex_search(before, init) && !std::regex_search(before, statement);
}

// The full expression around the co_await at `at`.
std::pair<size_t, size_t> Statement(const std::string &s, size_t at)
{
    // Walks back to the nearest ";" or opening brace. A closing brace is jumped over with its
    // contents if it belongs to the expression, as in "g([&] { return 1; }, co_await h())", where
    // the ";" inside the lambda must not cut the expression short. A closing brace of a block ends
    // the walk just after it.
    size_t start = 0;
    for (long long i = static_cast<long long>(at) - 1; i >= 0; --i) {
        const char c = s[size_t(i)];
        if (c == '}') {
            const size_t open = Matching(s, size_t(i), '{', '}', -1);
            if (!InExpression(s, open)) {
                start = size_t(i) + 1;
                break;
            }
            i = static_cast<long long>(open);
        } else if (c == ';' || c == '{') {
            start = size_t(i) + 1;
            break;
        }
    }
    size_t end = s.size();
    // Counted from the co_await and not from the start of the expression, so it may fall below 0:
    // in "g(co_await h());" it goes 1, 0, -1 and the ";" ends the expression. A ";" at a positive
    // depth lies inside parentheses opened later and is passed over.
    int depth = 0;
    for (size_t j = at; j < s.size(); ++j) {
        const char c = s[j];
        if (c == '{') {
            // A block's brace ends the expression, so the condition of an if or a loop is looked
            // at without its body.
            if (!InExpression(s, j)) {
                end = j;
                break;
            }
            j = Matching(s, j, '{', '}', 1);
        } else if (c == '(') {
            ++depth;
        } else if (c == ')') {
            --depth;
        } else if ((c == ';' && depth <= 0) || c == '}') {
            end = j;
            break;
        }
    }
    return {start, end};
}

// The expression with lambda bodies blanked: they are functions of their own.
std::string WithoutLambdaBodies(const std::string &s, size_t start, size_t end)
{
    std::string out;
    for (size_t i = start; i < end; ++i) {
        if (s[i] == '{' && IsLambdaBody(s, i)) {
            i = Matching(s, i, '{', '}', 1);
            // The empty braces stand in for the body, so the capture pattern still sees a lambda
            // that has no parameter list, while a "?" inside the body no longer counts.
            out += "{}";
            continue;
        }
        out += s[i];
    }
    return out;
}

std::vector<std::string> Findings(const std::string &path, const std::string &src)
{
    static const std::regex coAwait(R"(\bco_await\b)");
    static const std::regex captures(R"(\[([^\[\]]*)\]\s*(\(|\{|mutable|->))");
    // Each capture must fit as a whole: "&", "this" and "&x" pass, while "x", "=", "*this" and "s
    // = text" are captures by value.
    static const std::regex byReference(R"(\s*(&|this|&\s*\w+)\s*)");
    const std::string s = Stripped(src);
    std::vector<std::string> found;
    size_t lastEnd = 0;
    for (auto it = std::sregex_iterator(s.begin(), s.end(), coAwait); it != std::sregex_iterator(); ++it) {
        const size_t at = size_t(it->position());
        // A further co_await in an expression already examined is skipped, so "f(co_await a(),
        // co_await b())" is reported once.
        if (at < lastEnd)
            continue;
        const auto [start, end] = Statement(s, at);
        lastEnd = end;
        const std::string expression = WithoutLambdaBodies(s, start, end);
        // Names the line of the co_await, which in a long expression may not be the line of the
        // "?" or the lambda.
        const long line = 1 + std::count(s.begin(), s.begin() + long(at), '\n');
        const std::string where = path + ":" + std::to_string(line);
        // Statement stops right after an opening brace, so the character before the start tells
        // what kind it was. For "Page p{co_await Read(), 1}" it is an initialiser's brace and is
        // reported; a lambda's or a function's brace is just where a body begins.
        if (start > 0 && s[start - 1] == '{' && InExpression(s, start - 1) && !IsLambdaBody(s, start - 1))
            found.push_back(where + ": a braced initialiser holding co_await");
        if (expression.find('?') != std::string::npos)
            found.push_back(where + ": ?: inside a co_await expression");
        for (auto c = std::sregex_iterator(expression.begin(), expression.end(), captures); c != std::sregex_iterator(); ++c) {
            std::stringstream list((*c)[1].str());
            // Split at commas: "&, s = text" gives "&", which passes, and " s = text", which is
            // reported. Blank pieces are skipped, so an empty list captures nothing.
            for (std::string capture; std::getline(list, capture, ',');)
                if (capture.find_first_not_of(" \t\n") != std::string::npos && !std::regex_match(capture, byReference))
                    found.push_back(where + ": a lambda capturing by value inside a co_await expression");
        }
    }
    return found;
}

TEST(CoroutineRulesTest, TheScannerFindsEachShapeAndPassesTheirNamedForms)
{
    // The exact number of findings is compared, so a shape reported twice fails like one that was
    // missed. In the second row the "?" in the literal is blanked and the one between x and y
    // remains, which makes 1. In the row with "what?" both marks vanish, one with the literal and
    // one with the lambda body, which makes 0.
    struct Case {
        const char *source;
        size_t findings;
    } const cases[] = {
        {"Task<> f() { co_await g(b ? h() : QString()); }", 1},
        {"Task<> f() { co_await g(QStringLiteral(\"a ? b\").arg(x ? y : z)); }", 1},
        {"Task<> f() { co_await wait([x] { return x; }); }", 1},
        {"Task<> f() { co_await wait([&, s = text] { return s; }); }", 1},
        {"Task<> f() { const QString t = b ? h() : QString(); co_await g(t); }", 0},
        {"Task<> f() { co_await wait([&] { return b ? 1 : 2; }, \"what?\"); }", 0},
        {"Task<> f() { co_await wait([this, &x] { return x; }); /* a ? b : c */ }", 0},
        {"Task<> f() { if (b ? x : y) { g(); }\n co_await h(); }", 0},
        {"Task<> f() { auto r = Accepted(co_await Post(p, Body(a, b)));\n int n = c ? 1 : 2; }", 0},
        {"Task<> f() { Page p{co_await Read(), 1}; }", 1},
        {"Task<Page> f() { co_return Page{n, co_await Read()}; }", 1},
        {"Task<> f() { Use(Page{.bytes = Fix(co_await Read())}); }", 1},
        {"Task<> f() { auto bytes = co_await Read(); Page p{std::move(bytes), 1}; }", 0},
        {"Task<> f() { if (x) { co_await Read(); } else { co_await Write(); } }", 0},
        {"Task<> f() { auto g = [&]() -> Task<> { co_await Read(); }; }", 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Findings("case", c.source).size(), c.findings) << c.source;
}

TEST(CoroutineRulesTest, OurSourcesKeepTemporariesThatGcc12MishandlesOutOfCoAwait)
{
    std::vector<std::string> found;
    for (const char *dir : {"src", "tools", "tests", "bench"}) {
        const fs::path root = fs::path(BRINDLECAP_SOURCE_DIR) / dir;
        // The iterator throws when a folder does not exist, so a renamed source folder fails the
        // test and is not passed over in silence.
        for (const auto &entry : fs::recursive_directory_iterator(root)) {
            const auto ext = entry.path().extension();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h"))
                continue;
            if (entry.path().filename() == "CoroutineRulesTest.cpp")
                continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            for (std::string &f : Findings(fs::relative(entry.path(), BRINDLECAP_SOURCE_DIR).string(), text.str()))
                found.push_back(std::move(f));
        }
    }
    // Gathered into one message, so a failing run lists all findings with path and line, not just
    // the first.
    std::string all;
    for (const std::string &f : found)
        all += f + "\n";
    EXPECT_TRUE(found.empty()) << all;
}

} // namespace
