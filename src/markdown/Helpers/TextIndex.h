#pragma once
#include <QString>
#include <optional>
#include <vector>

namespace Markdown::Helpers {

// Forward searches with a bounded cost. A search first scans a short stretch directly; only when
// that does not settle it does it fall back to a table over the whole text, built once in one
// pass. So a run of unclosed openers ("[[[[", "^(^(^(", "http://http://") costs linear time
// instead of one rescan of the rest per opener, while ordinary short searches build nothing.
// Results equal a plain forward search.
class TextIndex
{
public:
    enum class Kind {
        UnescapedCloseParen, // ')' not preceded by a backslash
        CloseParen,
        Dot,
        AngleStop,    // space, tab, CR, LF or '>'
        UnicodeSpace, // QChar::isSpace
        Count
    };

    // First position in [from, limit) of the kind, or -1. Uses the open index of this text if any.
    static int Search(const QString &text, Kind kind, int from, int limit);
    // The ']' closing the '[' at open (where the bracket depth counted from open + 1 drops below
    // zero), if it lies before limit; otherwise -1.
    static int MatchingBracket(const QString &text, int open, int limit);

    // The index of an open scope over this exact text, or null.
    static TextIndex *Find(const QString &text);

    explicit TextIndex(const QString &text) : m_text(text) {}

private:
    static constexpr int DirectScanLength = 128;
    static bool Matches(const QString &text, Kind kind, int i);
    int TableNext(Kind kind, int from);
    int TableBracket(int open);

    const QString &m_text;
    std::vector<int> m_brackets;
    std::vector<int> m_next[int(Kind::Count)];
};

// Makes a TextIndex available while one text is parsed; reuses an index that an outer scope
// already opened for the same text. The text must outlive the scope.
class TextIndexScope
{
public:
    // Inline: every table cell and span opens one, nearly always over the text the scope above
    // already indexes.
    explicit TextIndexScope(const QString &text) : m_text(&text), m_previous(t_top)
    {
        if (m_previous && m_previous->m_text == &text)
            m_active = m_previous->m_active;
        else
            Open();
        t_top = this;
    }
    ~TextIndexScope() { t_top = m_previous; }
    TextIndexScope(const TextIndexScope &) = delete;
    TextIndexScope &operator=(const TextIndexScope &) = delete;

private:
    friend class TextIndex;
    void Open();

    static inline thread_local TextIndexScope *t_top = nullptr;
    const QString *m_text = nullptr;
    TextIndexScope *m_previous = nullptr;
    std::optional<TextIndex> m_index; // empty when an outer scope already indexes this text
    // This scope's index or the outer one it reuses: nested scopes over one text (a level per
    // quote or list) find it at the top instead of walking down to the scope that owns it.
    TextIndex *m_active = nullptr;
};

} // namespace Markdown::Helpers
