#include "TextIndex.h"

namespace Markdown::Helpers {

namespace {
thread_local TextIndexScope *t_topScope = nullptr;
}

TextIndexScope::TextIndexScope(const QString &text) : m_text(&text), m_previous(t_topScope)
{
    if (!TextIndex::Find(text))
        m_index.emplace(text);
    t_topScope = this;
}

TextIndexScope::~TextIndexScope()
{
    t_topScope = m_previous;
}

TextIndex *TextIndex::Find(const QString &text)
{
    for (TextIndexScope *scope = t_topScope; scope; scope = scope->m_previous) {
        if (scope->m_text == &text && scope->m_index)
            return &*scope->m_index;
    }
    return nullptr;
}

int TextIndex::MatchingBracket(int open)
{
    if (m_brackets.empty()) {
        // One stack pass: the ']' that pops a '[' is the first position where the depth counted
        // from just after that '[' would drop below zero.
        const int n = int(m_text.size());
        m_brackets.assign(size_t(n) + 1, -1);
        std::vector<int> stack;
        const QChar *s = m_text.constData();
        for (int i = 0; i < n; ++i) {
            if (s[i] == u'[') {
                stack.push_back(i);
            } else if (s[i] == u']' && !stack.empty()) {
                m_brackets[size_t(stack.back())] = i;
                stack.pop_back();
            }
        }
    }
    if (open < 0 || open >= int(m_text.size()))
        return -1;
    return m_brackets[size_t(open)];
}

int TextIndex::Next(std::vector<int> &table, Predicate predicate, int from)
{
    const int n = int(m_text.size());
    if (table.empty()) {
        table.resize(size_t(n) + 1);
        table[size_t(n)] = n;
        for (int i = n - 1; i >= 0; --i)
            table[size_t(i)] = (this->*predicate)(i) ? i : table[size_t(i) + 1];
    }
    if (from < 0)
        from = 0;
    if (from >= n)
        return n;
    return table[size_t(from)];
}

bool TextIndex::IsUnescapedParen(int i) const
{
    return m_text.at(i) == u')' && (i == 0 || m_text.at(i - 1) != u'\\');
}

bool TextIndex::IsAngleStop(int i) const
{
    const QChar c = m_text.at(i);
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'>';
}

} // namespace Markdown::Helpers
