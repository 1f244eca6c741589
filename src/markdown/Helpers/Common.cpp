/*
 * Splits a range of text into inline elements and provides the bounded scans for lines, quote
 * markers and substrings. ParseInlineChildren walks the range, asking FindNextInlineElement for
 * one element at a time; that jumps from trigger to trigger with FindTrigger and offers each one
 * to the recognizers registered for its character. The trigger tables are built on first use and
 * only read afterwards, while the nesting depth is counted per thread. Searches return absolute
 * positions in the text, not offsets into the range.
 */
#include "markdown/Helpers/Common.h"

#include "markdown/Parse/Elements/Inlines.h"
#include "markdown/Helpers/TextIndex.h"

#include <algorithm>
#include <array>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Markdown::Helpers {

using namespace Markdown::Parse;
using namespace Markdown::Parse::Elements;

namespace {

// Three views of the same registrations: triggerList keeps every entry in order, tripCharacters
// holds each character once, and the two arrays allow direct lookup by character code.
struct TriggerTables
{
    std::vector<Common::InlineTripCharHelper> triggerList;
    QString tripCharacters;
    // Methods of each ASCII trigger character, in list order; all triggers are ASCII.
    std::array<std::vector<Common::InlineParseMethod>, 128> methodsByChar;
    std::array<bool, 128> isTrip{};
};

const TriggerTables &Tables()
{
    static const TriggerTables tables = [] {
        TriggerTables t;
        // The order of these calls is the precedence between recognizers that share a character:
        // methodsByChar preserves it and FindNextInlineElement takes the first acceptable match.
        BoldTextInline::AddTripChars(t.triggerList);
        ItalicTextInline::AddTripChars(t.triggerList);
        MarkdownLinkInline::AddTripChars(t.triggerList);
        HyperlinkInline::AddTripChars(t.triggerList);
        StrikethroughTextInline::AddTripChars(t.triggerList);
        SuperscriptTextInline::AddTripChars(t.triggerList);
        CodeInline::AddTripChars(t.triggerList);
        for (const auto &helper : t.triggerList) {
            const char16_t c = helper.FirstChar.unicode();
            if (!t.tripCharacters.contains(helper.FirstChar))
                t.tripCharacters.append(helper.FirstChar);
            if (c < 128) {
                t.isTrip[c] = true;
                t.methodsByChar[c].push_back(helper.Method);
            }
        }
        return t;
    }();
    return tables;
}

// Selects the methods that are left out when the caller asks for ignoreLinks; a new kind of link
// has to be listed here to be left out too.
bool IsLinkMethod(Common::InlineParseMethod method)
{
    switch (method) {
    case Common::InlineParseMethod::MarkdownLink:
    case Common::InlineParseMethod::AngleBracketLink:
    case Common::InlineParseMethod::Url:
    case Common::InlineParseMethod::RedditLink:
    case Common::InlineParseMethod::PartialLink:
    case Common::InlineParseMethod::Email:
        return true;
    default:
        return false;
    }
}

// Maps a method to its recognizer, with pos on the trigger. A result may begin before pos, so the
// caller has to check its bounds.
ParseResult CallRecognizer(Common::InlineParseMethod method, const QString &markdown, int pos, int end, int start)
{
    switch (method) {
    case Common::InlineParseMethod::Bold:
        return BoldTextInline::Parse(markdown, pos, end);
    case Common::InlineParseMethod::Italic:
        return ItalicTextInline::Parse(markdown, pos, end);
    case Common::InlineParseMethod::MarkdownLink:
        return MarkdownLinkInline::Parse(markdown, pos, end);
    case Common::InlineParseMethod::AngleBracketLink:
        return HyperlinkInline::ParseAngleBracketLink(markdown, pos, end);
    case Common::InlineParseMethod::Url:
        return HyperlinkInline::ParseUrl(markdown, pos, end);
    case Common::InlineParseMethod::RedditLink:
        return HyperlinkInline::ParseRedditLink(markdown, pos, end);
    case Common::InlineParseMethod::PartialLink:
        return HyperlinkInline::ParsePartialLink(markdown, pos, end);
    case Common::InlineParseMethod::Email:
        return HyperlinkInline::ParseEmailAddress(markdown, start, pos, end);
    case Common::InlineParseMethod::Strikethrough:
        return StrikethroughTextInline::Parse(markdown, pos, end);
    case Common::InlineParseMethod::Superscript:
        return SuperscriptTextInline::Parse(markdown, pos, end);
    case Common::InlineParseMethod::Code:
        return CodeInline::Parse(markdown, pos, end);
    }
    return std::nullopt;
}

// First trigger character in [from, end), or end. Eight UTF-16 units at a time where SSE2 is
// there: the dispatcher spends most of its time looking for the next trigger.
int FindTrigger(const QChar *s, int from, int end, const std::array<bool, 128> &isTrip)
{
#if defined(__SSE2__)
    // These constants repeat the registered trigger characters by hand. A trigger registered but
    // missing here would be passed over inside a block of eight and found only by the scalar loop
    // below.
    const __m128i t0 = _mm_set1_epi16('*'), t1 = _mm_set1_epi16('_'), t2 = _mm_set1_epi16('['),
                  t3 = _mm_set1_epi16('<'), t4 = _mm_set1_epi16(':'), t5 = _mm_set1_epi16('/'),
                  t6 = _mm_set1_epi16('.'), t7 = _mm_set1_epi16('@'), t8 = _mm_set1_epi16('~'),
                  t9 = _mm_set1_epi16('^'), t10 = _mm_set1_epi16('`');
    // The block loop runs only while eight whole units remain, so the load never reads past end.
    for (; from + 8 <= end; from += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + from));
        __m128i m = _mm_or_si128(_mm_cmpeq_epi16(v, t0), _mm_cmpeq_epi16(v, t1));
        m = _mm_or_si128(m, _mm_or_si128(_mm_cmpeq_epi16(v, t2), _mm_cmpeq_epi16(v, t3)));
        m = _mm_or_si128(m, _mm_or_si128(_mm_cmpeq_epi16(v, t4), _mm_cmpeq_epi16(v, t5)));
        m = _mm_or_si128(m, _mm_or_si128(_mm_cmpeq_epi16(v, t6), _mm_cmpeq_epi16(v, t7)));
        m = _mm_or_si128(m, _mm_or_si128(_mm_cmpeq_epi16(v, t8), _mm_cmpeq_epi16(v, t9)));
        m = _mm_or_si128(m, _mm_cmpeq_epi16(v, t10));
        // The mask has one bit per byte, hence two per UTF-16 unit. A first match at unit 3 sets
        // bits 6 and 7; the lowest set bit is 6, and halving it gives 3.
        const int mask = _mm_movemask_epi8(m);
        if (mask)
            return from + (__builtin_ctz(unsigned(mask)) >> 1);
    }
#endif
    // Handles the last units, fewer than eight, or the whole range where SSE2 is not available.
    for (; from < end; ++from) {
        const char16_t c = s[from].unicode();
        if (c < 128 && isTrip[c])
            return from;
    }
    return end;
}

// Counts the ParseInlineChildren calls now active on this thread, so parses on different threads
// do not use up each other's nesting limit.
thread_local int t_inlineDepth = 0;

// Restores the depth on every way out, including early returns and exceptions; a missed decrement
// would shrink the limit for all later parses on the thread.
struct DepthGuard
{
    explicit DepthGuard(int &depth) : m_depth(depth) { ++m_depth; }
    ~DepthGuard() { --m_depth; }
    int &m_depth;
};

} // namespace

const std::vector<Common::InlineTripCharHelper> &Common::TriggerList()
{
    return Tables().triggerList;
}

QStringView Common::TripCharacters()
{
    return Tables().tripCharacters;
}

int Common::SkipLineBlanks(const QString &markdown, int pos, int end)
{
    const QChar *s = markdown.constData();
    while (pos < end) {
        const QChar c = s[pos];
        // A carriage return in the last position of the range counts as lone, even if a line feed
        // follows just outside it.
        if (c == u' ' || c == u'\t') {
            ++pos;
        } else if (c == u'\r' && !(pos + 1 < end && s[pos + 1] == u'\n')) {
            // A lone carriage return is not a line break here: treating it as one would make the
            // rest of its line look blank and drop it.
            ++pos;
        } else {
            break;
        }
    }
    return pos;
}

bool Common::LineSequence::Next(LineInfo &line)
{
    if (m_pos >= m_end)
        return false;
    const QChar *s = m_markdown.constData();
    // contentStart stays just behind the last marker while scan runs on over blanks, which
    // preserves the indentation. For ">   a" at depth 1, StartOfLine is 2 and
    // FirstNonWhitespaceChar is 4.
    int contentStart = m_pos;
    int scan = m_pos;
    int due = m_quoteDepth;
    for (;;) {
        scan = SkipLineBlanks(m_markdown, scan, m_end);
        // A carriage return seen here must belong to a CR LF pair, since SkipLineBlanks passes
        // lone ones. On a blank line the loop therefore ends even with markers still due.
        const bool hasFirst = scan < m_end && s[scan] != u'\n' && s[scan] != u'\r';
        if (due > 0 && hasFirst) {
            if (s[scan] != u'>') {
                m_pos = m_end; // a non-blank line without its markers ends the sequence
                return false;
            }
            --due;
            ++scan;
            if (scan < m_end && s[scan] == u' ')
                ++scan;
            contentStart = scan;
            continue;
        }
        break;
    }
    int next = 0;
    line.StartOfLine = contentStart;
    line.FirstNonWhitespaceChar = scan;
    // Searching from scan keeps EndOfLine equal to FirstNonWhitespaceChar on a blank line, which
    // IsLineBlank relies on. With CR LF, scan rests on the CR and the search steps back to it.
    line.EndOfLine = FindNextSingleNewLine(m_markdown, scan, m_end, next);
    line.StartOfNextLine = next;
    m_pos = next;
    return true;
}

// Only a line feed ends a line, and a CR right before it is left out of the content. For
// "ab\r\ncd" from 0 the result is 2 and startOfNextLine is 4. Without a line feed both are
// endingPos.
int Common::FindNextSingleNewLine(const QString &markdown, int startingPos, int endingPos, int &startOfNextLine)
{
    const int n = IndexOf(markdown, QChar(u'\n'), startingPos, endingPos);
    if (n < 0) {
        startOfNextLine = endingPos;
        return endingPos;
    }
    startOfNextLine = n + 1;
    if (n > startingPos && markdown.at(n - 1) == u'\r')
        return n - 1;
    return n;
}

// Clamps both bounds to the text and returns -1 for an empty range. A reverse search finds the
// last occurrence within the same range.
int Common::IndexOf(const QString &markdown, QChar search, int startingPos, int endingPos, bool reverseSearch)
{
    const int length = int(markdown.size());
    if (endingPos > length)
        endingPos = length;
    if (startingPos < 0)
        startingPos = 0;
    const int count = endingPos - startingPos;
    if (count <= 0)
        return -1;
    if (!reverseSearch) {
        // Closing delimiters are usually close: look at a few characters before paying for the
        // library's vectorised search.
        const QChar *s = markdown.constData();
        const int near = std::min(endingPos, startingPos + 16);
        for (int i = startingPos; i < near; ++i) {
            if (s[i] == search)
                return i;
        }
        if (near == endingPos)
            return -1;
        const qsizetype found = QStringView(s + near, endingPos - near).indexOf(search);
        return found < 0 ? -1 : near + int(found);
    }
    const QStringView range = QStringView(markdown).mid(startingPos, count);
    const qsizetype found = range.lastIndexOf(search);
    return found < 0 ? -1 : startingPos + int(found);
}

int Common::IndexOf(const QString &markdown, QStringView search, int startingPos, int endingPos, bool reverseSearch)
{
    const int length = int(markdown.size());
    if (endingPos > length)
        endingPos = length;
    if (startingPos < 0)
        startingPos = 0;
    const int count = endingPos - startingPos;
    // A match has to fit wholly inside the range. An empty search text passes this test even on an
    // empty range and is left to the library below.
    if (count < 0 || count < search.size())
        return -1;
    const QStringView range = QStringView(markdown).mid(startingPos, count);
    if (reverseSearch || search.isEmpty()) {
        const qsizetype found = reverseSearch ? range.lastIndexOf(search) : range.indexOf(search);
        return found < 0 ? -1 : startingPos + int(found);
    }
    // The needles here are two or three characters: a vectorised search for the first one and
    // a compare beats the general string search, which sets up a skip table on every call.
    const QChar first = search.front();
    const QStringView rest = search.mid(1);
    qsizetype from = 0;
    // The last offset at which the search text still fits: 7 for a range of 10 and a text of 3. A
    // first character found beyond it cannot start a match.
    const qsizetype last = range.size() - search.size();
    while (from <= last) {
        qsizetype found = -1;
        const qsizetype near = std::min(last + 1, from + 16);
        for (qsizetype i = from; i < near; ++i) {
            if (range[i] == first) {
                found = i;
                break;
            }
        }
        if (found < 0 && near <= last)
            found = range.indexOf(first, near);
        if (found < 0 || found > last)
            return -1;
        if (range.mid(found + 1, rest.size()) == rest)
            return startingPos + int(found);
        // Advances by one only, so overlapping candidates are kept: looking for "**a" in "***a"
        // fails at 0 and succeeds at 1.
        from = found + 1;
    }
    return -1;
}

// The search limit is clamped to the text, but the fallback is endingPos exactly as passed.
int Common::FindNextWhiteSpace(const QString &markdown, int startingPos, int endingPos, bool ifNotFoundReturnLength)
{
    const int limit = std::min(endingPos, int(markdown.size()));
    const int pos = TextIndex::Search(markdown, TextIndex::Kind::UnicodeSpace, startingPos, limit);
    if (pos >= 0)
        return pos;
    return ifNotFoundReturnLength ? endingPos : -1;
}

// True for an empty view. Only the four characters of IsWhiteSpace count, so a no-break space
// makes the text non-blank.
bool Common::IsBlankOrWhiteSpace(QStringView str)
{
    return std::all_of(str.begin(), str.end(), [](QChar c) { return IsWhiteSpace(c); });
}

// Consumes up to quoteDepth markers, each with one following space, and tolerates missing ones,
// unlike LineSequence::Next. For "> a" at depth 2 it returns 2. If no marker is found, start comes
// back with leading blanks unskipped.
int Common::SkipQuoteCharacters(const QString &markdown, int start, int end, int quoteDepth)
{
    if (quoteDepth <= 0)
        return start;
    const QChar *s = markdown.constData();
    int pos = start;
    int contentStart = start;
    int due = quoteDepth;
    while (due > 0) {
        pos = SkipLineBlanks(markdown, pos, end);
        if (pos >= end || s[pos] != u'>')
            break;
        --due;
        ++pos;
        if (pos < end && s[pos] == u' ')
            ++pos;
        contentStart = pos;
    }
    return contentStart;
}

// Covers the range without gaps, filling the space before each element with a text run. If "a *b*
// c" yields an element over [2,5), the list is text [0,2), that element, then text [5,7).
InlineList Common::ParseInlineChildren(const QString &markdown, int startingPos, int maxEndingPos, bool ignoreLinks)
{
    InlineList inlines;
    maxEndingPos = std::min(maxEndingPos, int(markdown.size()));
    if (startingPos >= maxEndingPos)
        return inlines;
    DepthGuard depth(t_inlineDepth);
    // The guard has already counted this call, so 32 nested calls still split their range and the
    // 33rd emits plain text.
    if (t_inlineDepth > MaxInlineNesting) {
        // Too deep to nest further: the rest stays text.
        inlines.push_back(TextRunInline::Parse(markdown, startingPos, maxEndingPos));
        return inlines;
    }
    TextIndexScope indexScope(markdown);
    inlines.reserve(4); // most ranges split into a few elements: one allocation instead of three
    int pos = startingPos;
    while (pos < maxEndingPos) {
        // The result starts at or after pos and ends after its own start, so each round moves pos
        // forward and the loop ends.
        InlineParseResult r = FindNextInlineElement(markdown, pos, maxEndingPos, ignoreLinks);
        if (r.Start != pos)
            inlines.push_back(TextRunInline::Parse(markdown, pos, r.Start));
        inlines.push_back(std::move(r.ParsedElement));
        pos = r.End;
    }
    return inlines;
}

// The earliest trigger with an acceptable match wins, then list order. If none matches, the whole
// range comes back as one text run, which finishes the caller's loop.
Common::InlineParseResult Common::FindNextInlineElement(const QString &markdown, int start, int end, bool ignoreLinks)
{
    const TriggerTables &tables = Tables();
    const QChar *s = markdown.constData();
    end = std::min(end, int(markdown.size()));
    for (int p = FindTrigger(s, start, end, tables.isTrip); p < end; p = FindTrigger(s, p + 1, end, tables.isTrip)) {
        const char16_t c = s[p].unicode();
        // A backslash just before start lies outside the range and escapes nothing.
        if (p > start && s[p - 1] == u'\\')
            continue; // escaped trigger: every row is skipped
        for (InlineParseMethod method : tables.methodsByChar[c]) {
            if (ignoreLinks && IsLinkMethod(method))
                continue;
            ParseResult r = CallRecognizer(method, markdown, p, end, start);
            // A bare URL's scheme or a single-slash link's letter can lie before the search
            // start (inside the element just emitted). Such a match is refused like a non-match,
            // so the split never produces a negative-length run and the text stays as it was.
            if (r && r->Start >= start && r->End > r->Start && r->End <= end)
                return std::move(*r);
        }
    }
    return InlineParseResult(TextRunInline::Parse(markdown, start, end), start, end);
}

} // namespace Markdown::Helpers
