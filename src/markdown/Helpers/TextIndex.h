#pragma once
#include <QString>
#include <optional>
#include <vector>

namespace Markdown::Helpers {

// Lookup tables over one text, each built in one pass the first time a recognizer needs it.
// Without them a run of unclosed openers ("[[[[", "^(^(^(", "http://http://") would rescan the
// rest of the text once per opener. Results equal a plain forward search.
class TextIndex
{
public:
    explicit TextIndex(const QString &text) : m_text(text) {}

    // The ']' that closes the '[' at open (first ']' where the bracket depth drops below zero), or -1.
    int MatchingBracket(int open);
    // First ')' at or after from whose preceding character is not a backslash; the text length if none.
    int NextUnescapedCloseParen(int from) { return Next(m_unescapedParen, &TextIndex::IsUnescapedParen, from); }
    int NextCloseParen(int from) { return Next(m_paren, &TextIndex::IsParen, from); }
    int NextDot(int from) { return Next(m_dot, &TextIndex::IsDot, from); }
    // First space, tab, CR, LF or '>'.
    int NextAngleStop(int from) { return Next(m_angleStop, &TextIndex::IsAngleStop, from); }
    // First Unicode white-space character.
    int NextUnicodeSpace(int from) { return Next(m_space, &TextIndex::IsUnicodeSpace, from); }

    // The index of the innermost open scope over this exact text, or null.
    static TextIndex *Find(const QString &text);

private:
    using Predicate = bool (TextIndex::*)(int) const;
    int Next(std::vector<int> &table, Predicate predicate, int from);
    bool IsUnescapedParen(int i) const;
    bool IsParen(int i) const { return m_text.at(i) == u')'; }
    bool IsDot(int i) const { return m_text.at(i) == u'.'; }
    bool IsAngleStop(int i) const;
    bool IsUnicodeSpace(int i) const { return m_text.at(i).isSpace(); }

    const QString &m_text;
    std::vector<int> m_brackets;
    std::vector<int> m_unescapedParen, m_paren, m_dot, m_angleStop, m_space;
};

// Makes a TextIndex available to the recognizers while one text is parsed; reuses an index that an
// outer scope already opened for the same text. The text must outlive the scope.
class TextIndexScope
{
public:
    explicit TextIndexScope(const QString &text);
    ~TextIndexScope();
    TextIndexScope(const TextIndexScope &) = delete;
    TextIndexScope &operator=(const TextIndexScope &) = delete;

private:
    friend class TextIndex;
    const QString *m_text = nullptr;
    TextIndexScope *m_previous = nullptr;
    std::optional<TextIndex> m_index; // empty when an outer scope already indexes this text
};

} // namespace Markdown::Helpers
