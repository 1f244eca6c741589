/*
 * Finds the next character of a kind, or the bracket that closes another, by a short direct scan
 * first and then through tables filled on first need. Find walks this thread's chain of open
 * scopes and knows a text by the address of its QString, so an equal copy finds no index. The
 * tables cover the whole text and ignore limits, which are applied to each answer afterwards, so
 * calls with different limits share them. They are not refreshed, so the text must stay unchanged
 * while its scope is open.
 */
#include "markdown/Helpers/TextIndex.h"

#include <algorithm>

namespace Markdown::Helpers {

void TextIndexScope::Open()
{
    // The constructor calls this before t_top points here, so Find sees outer scopes only;
    // otherwise it would stop at this one, whose m_active is still null.
    m_active = TextIndex::Find(*m_text);
    if (!m_active)
        m_active = &m_index.emplace(*m_text);
}

TextIndex *TextIndex::Find(const QString &text)
{
    for (TextIndexScope *scope = TextIndexScope::t_top; scope; scope = scope->m_previous) {
        if (scope->m_text == &text)
            return scope->m_active;
    }
    return nullptr;
}

bool TextIndex::Matches(const QString &text, Kind kind, int i)
{
    const QChar c = text.at(i);
    switch (kind) {
    case Kind::UnescapedCloseParen:
        // The character before i counts even when it lies before the search's start, so the answer
        // depends on i alone and can be tabled.
        return c == u')' && (i == 0 || text.at(i - 1) != u'\\');
    case Kind::CloseParen:
        return c == u')';
    case Kind::Dot:
        return c == u'.';
    case Kind::AngleStop:
        return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'>';
    case Kind::UnicodeSpace:
        return c.isSpace();
    case Kind::Count:
        break;
    }
    return false;
}

int TextIndex::Search(const QString &text, Kind kind, int from, int limit)
{
    // Clamping keeps text.at() in range; an empty or inverted range then gives -1.
    limit = std::min(limit, int(text.size()));
    from = std::max(from, 0);
    if (from >= limit)
        return -1;
    TextIndex *index = Find(text);
    if (index && !index->m_next[int(kind)].empty()) {
        // Once a long search has built the table, every later one uses it.
        const int found = index->TableNext(kind, from);
        // The table answers n when nothing follows; limit is at most n, so that becomes -1 too.
        return found < limit ? found : -1;
    }
    // With from 10 and limit 1000 this scans 10 to 137; with limit 50 it covers the whole range
    // and no table is needed.
    const int direct = std::min(limit, from + DirectScanLength);
    for (int i = from; i < direct; ++i) {
        if (Matches(text, kind, i))
            return i;
    }
    if (direct >= limit)
        return -1;
    if (index) {
        const int found = index->TableNext(kind, direct);
        return found < limit ? found : -1;
    }
    for (int i = direct; i < limit; ++i) {
        if (Matches(text, kind, i))
            return i;
    }
    return -1;
}

int TextIndex::TableNext(Kind kind, int from)
{
    std::vector<int> &table = m_next[int(kind)];
    const int n = int(m_text.size());
    if (table.empty()) {
        // The extra entry ends the backward fill and keeps the table non-empty for an empty text,
        // since empty means not built. For CloseParen, "a)b)" gives 1, 1, 3, 3, 4.
        table.resize(size_t(n) + 1);
        table[size_t(n)] = n;
        for (int i = n - 1; i >= 0; --i)
            table[size_t(i)] = Matches(m_text, kind, i) ? i : table[size_t(i) + 1];
    }
    return from >= n ? n : table[size_t(from)];
}

// open must be at a '[': the scan starts after it without checking, while the table holds -1 for
// other characters.
int TextIndex::MatchingBracket(const QString &text, int open, int limit)
{
    limit = std::min(limit, int(text.size()));
    TextIndex *index = Find(text);
    if (index && !index->m_brackets.empty()) {
        const int close = index->TableBracket(open);
        return close >= 0 && close < limit ? close : -1;
    }
    const int direct = std::min(limit, open + 1 + DirectScanLength);
    int depth = 0;
    int i = open + 1;
    for (; i < direct; ++i) {
        const QChar c = text.at(i);
        if (c == u'[') {
            ++depth;
        } else if (c == u']') {
            // In "[a[b]c]" from 0, the ']' at 4 only undoes the '[' at 2, and the one at 6 is
            // returned.
            if (depth == 0)
                return i;
            --depth;
        }
    }
    if (direct >= limit)
        return -1;
    if (index) {
        const int close = index->TableBracket(open);
        return close >= 0 && close < limit ? close : -1;
    }
    // Without an index the scan goes on with the same i and depth, so nothing is read twice.
    for (; i < limit; ++i) {
        const QChar c = text.at(i);
        if (c == u'[') {
            ++depth;
        } else if (c == u']') {
            if (depth == 0)
                return i;
            --depth;
        }
    }
    return -1;
}

int TextIndex::TableBracket(int open)
{
    if (m_brackets.empty()) {
        // One stack pass: the ']' that pops a '[' is the first position where the depth counted
        // from just after that '[' drops below zero.
        const int n = int(m_text.size());
        // Unclosed brackets keep -1: "[[a]" stores 3 for position 1 and leaves position 0 at -1.
        m_brackets.assign(size_t(n) + 1, -1);
        std::vector<int> stack;
        for (int i = 0; i < n; ++i) {
            const QChar c = m_text.at(i);
            if (c == u'[') {
                stack.push_back(i);
            } else if (c == u']' && !stack.empty()) {
                m_brackets[size_t(stack.back())] = i;
                stack.pop_back();
            }
        }
    }
    return open >= 0 && open < int(m_text.size()) ? m_brackets[size_t(open)] : -1;
}

} // namespace Markdown::Helpers
