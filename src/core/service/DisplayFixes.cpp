#include "core/service/DisplayFixes.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace service {

namespace {
struct Rewrite {
    std::string_view from;
    std::string_view to;
};
// None of these patterns overlaps itself, and every one starts with '&', '[' or '*' (AnyRewriteAt spells
// the three-byte ones out).
constexpr std::array<Rewrite, 4> kRewrites{{{"&amp;#x200B;", " "}, {"[**", "["}, {"**]", "]"}, {"[ ]", "[LINK]"}}};

inline bool IsTrigger(char c)
{
    return c == '&' || c == '[' || c == '*';
}

// The first byte at or after p where a rewrite could start, or end.
const char *NextTrigger(const char *p, const char *end)
{
#if defined(__SSE2__)
    const __m128i amp = _mm_set1_epi8('&'), open = _mm_set1_epi8('['), star = _mm_set1_epi8('*');
    const auto hits = [&](const char *at) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(at));
        return _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, amp), _mm_cmpeq_epi8(v, open)), _mm_cmpeq_epi8(v, star));
    };
    for (; p + 32 <= end; p += 32) {
        const unsigned low = unsigned(_mm_movemask_epi8(hits(p)));
        const unsigned high = unsigned(_mm_movemask_epi8(hits(p + 16)));
        if (low | high)
            return p + __builtin_ctz(low | (high << 16));
    }
#endif
    while (p < end && !IsTrigger(*p))
        ++p;
    return p;
}

// Whether the pattern of any rewrite starts at p (a trigger byte).
inline bool AnyRewriteAt(const char *p, const char *end)
{
    const std::ptrdiff_t left = end - p;
    if (left < 3)
        return false;
    switch (p[0]) {
    case '&': {
        // Compared as two words: a call to memcmp for every '&' of escaped text cost more than the scan.
        static_assert(kRewrites[0].from.size() == 12);
        if (left < 12)
            return false;
        uint64_t head, wantHead;
        uint32_t tail, wantTail;
        std::memcpy(&head, p, 8);
        std::memcpy(&tail, p + 8, 4);
        std::memcpy(&wantHead, "&amp;#x2", 8);
        std::memcpy(&wantTail, "00B;", 4);
        return head == wantHead && tail == wantTail;
    }
    case '[':
        return (p[1] == '*' && p[2] == '*') || (p[1] == ' ' && p[2] == ']');
    case '*':
        return p[1] == '*' && p[2] == ']';
    default:
        return false;
    }
}

// The vector looks below match each pattern by its bytes at a few offsets (all of the three-byte
// ones; '&', '#' and ';' of the long one) and confirm with AnyRewriteAt: escaped text has an '&'
// every few words, and stopping at each of them was most of the scan's time. Their loads reach
// kReach bytes past the step's last byte.
constexpr std::ptrdiff_t kReach = 11;
static_assert(kRewrites[0].from[5] == '#' && kRewrites[0].from[11] == ';');

#if defined(__x86_64__)
__attribute__((target("avx2"))) inline __m256i At(const char *q)
{
    return _mm256_loadu_si256(reinterpret_cast<const __m256i *>(q));
}
__attribute__((target("avx2"))) inline __m256i Is(__m256i v, char c)
{
    return _mm256_cmpeq_epi8(v, _mm256_set1_epi8(c));
}

// Thirty-two bytes a step on processors that have AVX2.
__attribute__((target("avx2"))) const char *NextOccurrenceWide(const char *p, const char *end)
{
    for (; end - p >= 32 + kReach; p += 32) {
        // First the rarest bytes, which every pattern has at a fixed place: ']' or '*' third, '#' sixth.
        const __m256i c2 = At(p + 2), c5 = At(p + 5);
        const __m256i close2 = Is(c2, ']'), star2 = Is(c2, '*'), hash5 = Is(c5, '#');
        if (_mm256_testz_si256(_mm256_or_si256(_mm256_or_si256(close2, star2), hash5), _mm256_set1_epi8(-1)))
            continue;
        const __m256i c0 = At(p), c1 = At(p + 1);
        const __m256i open = Is(c0, '['), star = Is(c0, '*'), amp = Is(c0, '&');
        const __m256i star1 = Is(c1, '*');
        const __m256i afterOpen = _mm256_or_si256(_mm256_and_si256(star1, star2), _mm256_and_si256(Is(c1, ' '), close2));
        const __m256i longOne = _mm256_and_si256(amp, _mm256_and_si256(hash5, Is(At(p + 11), ';')));
        const __m256i hits = _mm256_or_si256(_mm256_or_si256(_mm256_and_si256(open, afterOpen),
                                                             _mm256_and_si256(star, _mm256_and_si256(star1, close2))),
                                             longOne);
        for (unsigned mask = unsigned(_mm256_movemask_epi8(hits)); mask; mask &= mask - 1) {
            const char *found = p + __builtin_ctz(mask);
            if (AnyRewriteAt(found, end))
                return found;
        }
    }
    for (; p < end; ++p) {
        if (IsTrigger(*p) && AnyRewriteAt(p, end))
            return p;
    }
    return end;
}

// Sixty-four bytes a step on processors that have AVX-512BW, the matches as bit masks.
__attribute__((target("avx512f,avx512bw"))) inline __mmask64 Is64(const char *q, char c)
{
    return _mm512_cmpeq_epi8_mask(_mm512_loadu_si512(q), _mm512_set1_epi8(c));
}

__attribute__((target("avx512f,avx512bw"))) const char *NextOccurrenceWidest(const char *p, const char *end)
{
    for (; end - p >= 64 + kReach; p += 64) {
        const __m512i c2 = _mm512_loadu_si512(p + 2);
        const uint64_t close2 = _mm512_cmpeq_epi8_mask(c2, _mm512_set1_epi8(']'));
        const uint64_t star2 = _mm512_cmpeq_epi8_mask(c2, _mm512_set1_epi8('*'));
        const uint64_t hash5 = Is64(p + 5, '#');
        if ((close2 | star2 | hash5) == 0)
            continue;
        const __m512i c0 = _mm512_loadu_si512(p), c1 = _mm512_loadu_si512(p + 1);
        const uint64_t open = _mm512_cmpeq_epi8_mask(c0, _mm512_set1_epi8('['));
        const uint64_t star = _mm512_cmpeq_epi8_mask(c0, _mm512_set1_epi8('*'));
        const uint64_t amp = _mm512_cmpeq_epi8_mask(c0, _mm512_set1_epi8('&'));
        const uint64_t star1 = _mm512_cmpeq_epi8_mask(c1, _mm512_set1_epi8('*'));
        const uint64_t space1 = _mm512_cmpeq_epi8_mask(c1, _mm512_set1_epi8(' '));
        const uint64_t hits = (open & ((star1 & star2) | (space1 & close2))) | (star & star1 & close2)
                              | (amp & hash5 & Is64(p + 11, ';'));
        for (uint64_t mask = hits; mask; mask &= mask - 1) {
            const char *found = p + __builtin_ctzll(mask);
            if (AnyRewriteAt(found, end))
                return found;
        }
    }
    return NextOccurrenceWide(p, end);
}

// The processor's widest vectors, or fewer where the tests ask for them.
std::atomic<DisplayFixVectors> g_allowed{DisplayFixVectors::Widest};

DisplayFixVectors Usable()
{
    static const DisplayFixVectors own = [] {
        __builtin_cpu_init();
        if (__builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512f"))
            return DisplayFixVectors::Widest;
        return __builtin_cpu_supports("avx2") ? DisplayFixVectors::Wide : DisplayFixVectors::Narrow;
    }();
    return std::min(own, g_allowed.load(std::memory_order_relaxed));
}

bool HasWidestVectors()
{
    return Usable() == DisplayFixVectors::Widest;
}

bool HasWideVectors()
{
    return Usable() >= DisplayFixVectors::Wide;
}
#endif

// Where the next pattern of any rewrite starts in the bytes as they came, or end.
const char *NextOccurrence(const char *p, const char *end)
{
#if defined(__x86_64__)
    if (HasWidestVectors())
        return NextOccurrenceWidest(p, end);
    if (HasWideVectors())
        return NextOccurrenceWide(p, end);
#endif
#if defined(__SSE2__)
    const auto at = [](const char *q) { return _mm_loadu_si128(reinterpret_cast<const __m128i *>(q)); };
    const auto is = [](__m128i v, char c) { return _mm_cmpeq_epi8(v, _mm_set1_epi8(c)); };
    for (; end - p >= 16 + kReach; p += 16) {
        const __m128i c2 = at(p + 2), c5 = at(p + 5);
        const __m128i close2 = is(c2, ']'), star2 = is(c2, '*'), hash5 = is(c5, '#');
        if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(close2, star2), hash5)) == 0)
            continue;
        const __m128i c0 = at(p), c1 = at(p + 1);
        const __m128i open = is(c0, '['), star = is(c0, '*'), amp = is(c0, '&');
        const __m128i star1 = is(c1, '*');
        const __m128i afterOpen = _mm_or_si128(_mm_and_si128(star1, star2), _mm_and_si128(is(c1, ' '), close2));
        const __m128i longOne = _mm_and_si128(amp, _mm_and_si128(hash5, is(at(p + 11), ';')));
        const __m128i hits =
            _mm_or_si128(_mm_or_si128(_mm_and_si128(open, afterOpen), _mm_and_si128(star, _mm_and_si128(star1, close2))), longOne);
        for (unsigned mask = unsigned(_mm_movemask_epi8(hits)); mask; mask &= mask - 1) {
            const char *found = p + __builtin_ctz(mask);
            if (AnyRewriteAt(found, end))
                return found;
        }
    }
#endif
    for (; p < end; ++p) {
        if (IsTrigger(*p) && AnyRewriteAt(p, end))
            return p;
    }
    return end;
}

// One step of sixty-four bytes read as the byte loop of StringState reads them, from bit masks of
// its quotes and backslashes; false, and nothing read, when a backslash stands outside a string
// (the byte loop does not count those as escapes, the masks would). `escapes`: the step's first
// byte is escaped.
inline bool ReadStep(uint64_t quotes, uint64_t slashes, bool &inside, bool &escapes)
{
    // Most steps hold no backslash: then only the count of their quotes matters.
    if (slashes == 0 && !escapes) {
        inside ^= (__builtin_popcountll(quotes) & 1) != 0;
        return true;
    }
    const uint64_t carried = escapes ? 1 : 0;
    uint64_t escaped = carried;
    bool escapesNext = false;
    slashes &= ~carried;
    if (slashes) {
        // Every second byte after a backslash, counted from each run's start, is escaped. Runs
        // starting at odd places are cleared by adding their first bit (the carry lands past the run).
        constexpr uint64_t even = 0x5555555555555555ull;
        const uint64_t follows = (slashes << 1) | carried;
        const uint64_t oddStarts = slashes & ~even & ~follows;
        uint64_t evenRuns = 0;
        escapesNext = __builtin_add_overflow(oddStarts, slashes, &evenRuns);
        escaped = (even ^ (evenRuns << 1)) & follows;
    }
    // Bit i: inside a string after byte i.
    uint64_t within = quotes & ~escaped;
    within ^= within << 1;
    within ^= within << 2;
    within ^= within << 4;
    within ^= within << 8;
    within ^= within << 16;
    within ^= within << 32;
    if (inside)
        within = ~within;
    if (slashes & ~escaped & ~within)
        return false;
    inside = (within >> 63) != 0;
    escapes = escapesNext;
    return true;
}

#if defined(__x86_64__)
__attribute__((target("avx2"))) inline uint64_t Mask64(const char *at, char c)
{
    const uint32_t low = uint32_t(_mm256_movemask_epi8(Is(At(at), c)));
    const uint32_t high = uint32_t(_mm256_movemask_epi8(Is(At(at + 32), c)));
    return low | (uint64_t(high) << 32);
}

// The whole steps from p that end before limit, while they read; where the next one starts.
__attribute__((target("avx2,popcnt"))) const char *ReadStepsWide(const char *p, const char *limit, bool &inside, bool &escapes)
{
    for (; limit - p >= 64 && ReadStep(Mask64(p, '"'), Mask64(p, '\\'), inside, escapes); p += 64) {
    }
    return p;
}

__attribute__((target("avx512f,avx512bw,popcnt"))) const char *ReadStepsWidest(const char *p, const char *limit, bool &inside,
                                                                                bool &escapes)
{
    for (; limit - p >= 64 && ReadStep(Is64(p, '"'), Is64(p, '\\'), inside, escapes); p += 64) {
    }
    return p;
}
#endif

const char *ReadSteps(const char *p, const char *limit, bool &inside, bool &escapes)
{
#if defined(__x86_64__)
    if (HasWidestVectors())
        return ReadStepsWidest(p, limit, inside, escapes);
    if (HasWideVectors())
        return ReadStepsWide(p, limit, inside, escapes);
#endif
#if defined(__SSE2__)
    const auto mask = [](const char *at, char c) {
        const __m128i want = _mm_set1_epi8(c);
        const auto one = [&](int i) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(at + 16 * i));
            return uint64_t(uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(v, want)))) << (16 * i);
        };
        return one(0) | one(1) | one(2) | one(3);
    };
    for (; limit - p >= 64 && ReadStep(mask(p, '"'), mask(p, '\\'), inside, escapes); p += 64) {
    }
#endif
    return p;
}

// Whether a byte lies inside a JSON string, read from the reply's start and asked at rising places
// only. Only a "[ ]" asks: no other pattern can stand outside a string of a well-formed reply.
class StringState
{
public:
    explicit StringState(const char *begin) : m_at(begin) {}

    bool Inside(const char *at)
    {
        // Sixty-four bytes a step while a whole step lies before `at`; the rest a byte at a time.
        m_at = ReadSteps(m_at, at, m_inside, m_escapes);
        if (m_escapes && m_at < at) {
            ++m_at;
            m_escapes = false;
        }
        while (m_at < at) {
            const char c = *m_at++;
            if (!m_inside)
                m_inside = c == '"';
            else if (c == '\\')
                ++m_at; // may step past `at`: then `at` is the escaped byte, inside the string
            else if (c == '"')
                m_inside = false;
        }
        return m_inside || m_escapes;
    }

private:
    const char *m_at;
    bool m_inside = false;
    bool m_escapes = false; // the byte at m_at is escaped
};

// The rewrites chained as streams: each stage holds the bytes that may still begin its pattern and
// hands every other byte, or its replacement, to the next stage. Replacing every occurrence from
// the left like this gives exactly what a whole-text replace per rewrite, one after another, gives.
class Chain
{
public:
    explicit Chain(QByteArray &out) : m_out(out) {}

    bool Idle() const
    {
        for (const Stage &s : m_stages) {
            if (s.held)
                return false;
        }
        return true;
    }

    void Push(size_t stage, char c)
    {
        if (stage == kRewrites.size()) {
            m_out.append(c);
            return;
        }
        Stage &s = m_stages[stage];
        const std::string_view from = kRewrites[stage].from;
        s.bytes[s.held++] = c;
        // Drop starts that can no longer match, oldest first.
        while (s.held && !Begins(s, from)) {
            const char first = s.bytes[0];
            std::memmove(s.bytes.data(), s.bytes.data() + 1, --s.held);
            Push(stage + 1, first);
        }
        if (s.held == from.size()) {
            s.held = 0;
            for (const char r : kRewrites[stage].to)
                Push(stage + 1, r);
        }
    }

    void Finish()
    {
        for (size_t stage = 0; stage < kRewrites.size(); ++stage) {
            Stage &s = m_stages[stage];
            const size_t held = std::exchange(s.held, 0);
            for (size_t i = 0; i < held; ++i)
                Push(stage + 1, s.bytes[i]);
        }
    }

private:
    struct Stage {
        std::array<char, 16> bytes{};
        size_t held = 0;
    };
    // A byte loop: the held bytes are a few at most, too few for a call to memcmp.
    static bool Begins(const Stage &s, std::string_view from)
    {
        for (size_t i = 0; i < s.held; ++i) {
            if (s.bytes[i] != from[i])
                return false;
        }
        return true;
    }
    std::array<Stage, kRewrites.size()> m_stages;
    QByteArray &m_out;
};


// A rewrite only ever happens where an earlier one wrote or where a pattern stood in the bytes as
// they came, and the three-byte patterns reach at most two bytes past what the step before wrote: so
// every change lies within a few bytes of a pattern as it came. Stretches farther than kMargin from
// any of them are copied as they are; the chain runs over the rest, each window on its own.
constexpr std::ptrdiff_t kMargin = 16;
constexpr std::ptrdiff_t kLongest = 12;

void RunChain(const char *p, const char *end, QByteArray &out)
{
    Chain chain(out);
    while (p < end) {
        if (chain.Idle()) {
            // Bytes no pattern starts with pass every stage unchanged.
            const char *next = NextTrigger(p, end);
            out.append(p, next - p);
            p = next;
            if (p == end)
                break;
        }
        chain.Push(0, *p++);
    }
    chain.Finish();
}
} // namespace

void LimitDisplayFixVectors(DisplayFixVectors widest)
{
#if defined(__x86_64__)
    g_allowed.store(widest, std::memory_order_relaxed);
#else
    (void)widest;
#endif
}

QByteArray ApplyDisplayFixes(QByteArray body)
{
    const char *const begin = body.constData();
    const char *const end = begin + body.size();
    // A "[ ]" as it came is never read into another rewrite: no other pattern holds '[' then ' ', or
    // ' ' then ']', and none begins with ']'. So each one stands on its own and splits the chain's
    // windows: inside a string it becomes "[LINK]"; between the reply's values it is an empty array
    // and stays as it is.
    struct Split {
        const char *at;
        bool text;
    };
    StringState strings(begin);
    std::vector<Split> splits;
    bool anyText = false;
    const auto nextOccurrence = [&](const char *p) {
        for (;;) {
            const char *at = NextOccurrence(p, end);
            if (at == end || at[0] != '[' || at[1] != ' ')
                return at;
            const bool text = strings.Inside(at);
            anyText = anyText || text;
            splits.push_back({at, text});
            p = at + 3;
        }
    };
    const char *found = nextOccurrence(begin);
    if (found == end && !anyText)
        return body; // most replies: nothing copied
    QByteArray out;
    out.reserve(body.size() + 128); // room for the parser's padding too: no copy before the parse
    // Every byte before `pos` is written; the splits before `split` too.
    const char *pos = begin;
    size_t split = 0;
    const auto advance = [&](const char *to, bool chained) {
        const auto piece = [&](const char *stop) {
            if (chained)
                RunChain(pos, stop, out);
            else
                out.append(pos, stop - pos);
        };
        for (; split < splits.size() && splits[split].at < to; ++split) {
            const Split &s = splits[split];
            piece(s.at);
            if (s.text)
                out.append("[LINK]", 6);
            else
                out.append(s.at, 3);
            pos = s.at + 3;
        }
        if (pos < to) {
            piece(to);
            pos = to;
        }
    };
    while (found < end) {
        const char *from = found - std::min(kMargin, found - begin);
        const char *to = found + std::min(kLongest + kMargin, end - found);
        found = nextOccurrence(found + 1);
        while (found < end && found - to < kMargin) {
            to = found + std::min(kLongest + kMargin, end - found);
            found = nextOccurrence(found + 1);
        }
        advance(from, false);
        advance(to, true);
    }
    advance(end, false);
    return out;
}

} // namespace service
