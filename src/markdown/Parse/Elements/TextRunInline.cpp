/*
 * Turns a stretch of source into plain text by resolving backslash escapes and, in Parse,
 * character entities as well. Both functions walk the range from left to right and report each
 * replacement to LazyCopy, which builds a new string only if there is one. Replaced text is not
 * scanned again, so an escaped character cannot start another escape or entity.
 */
#include "markdown/Parse/Elements/Inlines.h"

#include "core/text/HtmlEntities.h"

#include <algorithm>
#include <iterator>

namespace Markdown::Parse::Elements {

namespace {

// A copy of text[start, end) with single characters put in place of some spans; nothing is
// copied until the first replacement, and a text without any is returned as it stands.
class LazyCopy
{
public:
    LazyCopy(const QString &text, int start, int end) : m_text(text), m_start(start), m_end(end), m_copied(start) {}

    // Spans must come in ascending order without overlap, because each call first copies the
    // source between the previous span and this one. For "a\*b" the call (1, 3, '*') appends "a"
    // and "*" and sets m_copied to 3; Finish then adds "b".
    void Replace(int from, int to, QChar with)
    {
        if (!m_replaced) {
            // The source length is enough: both callers replace at least two characters with one.
            m_out.reserve(m_end - m_start);
            m_replaced = true;
        }
        m_out.append(QStringView(m_text.constData() + m_copied, from - m_copied));
        m_out.append(with);
        m_copied = to;
    }

    QString Finish()
    {
        if (!m_replaced)
            return m_text.mid(m_start, m_end - m_start);
        m_out.append(QStringView(m_text.constData() + m_copied, m_end - m_copied));
        // Moves the buffer out, so this is the last call on the object.
        return std::move(m_out);
    }

private:
    // Held by reference, so the text must outlive the copy.
    const QString &m_text;
    int m_start;
    int m_end;
    int m_copied;
    bool m_replaced = false;
    QString m_out;
};

constexpr char16_t kEscapeCharacters[] = {u'\\', u'`', u'*', u'_', u'{', u'}', u'[', u']', u'(', u')', u'#', u'+',
                                          u'-',  u'.', u'!', u'|', u'~', u'^', u'&', u':', u'<', u'>', u'/'};

} // namespace

bool TextRunInline::IsEscapable(QChar c)
{
    // A backslash before a character that is not in the table is ordinary text, and both
    // characters stay.
    return std::find(std::begin(kEscapeCharacters), std::end(kEscapeCharacters), c.unicode()) !=
           std::end(kEscapeCharacters);
}

int TextRunInline::LookUpEntity(QStringView name)
{
    return HtmlEntities::LookUp(name);
}

std::unique_ptr<TextRunInline> TextRunInline::Parse(const QString &markdown, int start, int end)
{
    auto run = std::make_unique<TextRunInline>();
    if (start >= end) {
        run->Text = QStringLiteral(""); // empty, not absent
        return run;
    }
    const QChar *s = markdown.constData();
    // Most runs hold neither: a short run is checked in place, a long one with two vectorised
    // searches.
    const QStringView range(s + start, end - start);
    qsizetype firstBackslash = -1;
    qsizetype firstAmpersand = -1;
    if (range.size() < 64) {
        for (qsizetype i = 0; i < range.size(); ++i) {
            // Here firstBackslash takes the position of whichever character comes first and
            // firstAmpersand stays -1. The minimum below still gives the right starting point.
            if (range[i] == u'\\' || range[i] == u'&') {
                firstBackslash = i;
                break;
            }
        }
    } else {
        firstBackslash = range.indexOf(u'\\');
        firstAmpersand = range.indexOf(u'&');
    }
    if (firstBackslash < 0 && firstAmpersand < 0) {
        run->Text = range;
        return run;
    }
    LazyCopy out(markdown, start, end);
    int i = start + int(std::min<qsizetype>(firstBackslash < 0 ? range.size() : firstBackslash,
                                            firstAmpersand < 0 ? range.size() : firstAmpersand));
    while (i < end) {
        const QChar c = s[i];
        if (c == u'\\') {
            if (i + 1 >= end)
                break; // a final backslash stays
            if (IsEscapable(s[i + 1])) {
                out.Replace(i, i + 2, s[i + 1]);
                // Stepping over both characters keeps the second from being read as an opener:
                // "\&lt;" becomes the text "&lt;".
                i += 2;
                continue;
            }
            ++i;
        } else if (c == u'&') {
            // No name is longer than the longest entity, so the ';' is only looked for that far;
            // this keeps a run of '&' without ';' linear.
            const int searchEnd = std::min(end, i + 2 + HtmlEntities::kLongestName);
            int semicolon = -1;
            // A name of n characters has its ';' at i + 1 + n, so the limit still includes the ';'
            // after a name of the greatest length.
            for (int j = i + 1; j < searchEnd; ++j) {
                if (s[j] == u';') {
                    semicolon = j;
                    break;
                }
            }
            if (semicolon < 0) {
                ++i;
                continue;
            }
            const int codePoint = LookUpEntity(QStringView(s + i + 1, semicolon - i - 1));
            if (codePoint < 0) {
                // Moves on by one character, not past the ';', so that another '&' inside the
                // rejected name gets its own try.
                ++i;
                continue;
            }
            // The value must fit in one UTF-16 unit, as the cast keeps only the low 16 bits.
            out.Replace(i, semicolon + 1, QChar(char16_t(codePoint)));
            i = semicolon + 1;
        } else {
            ++i;
        }
    }
    run->Text = out.Finish();
    return run;
}

QString TextRunInline::ResolveEscapeSequences(const QString &markdown, int start, int end)
{
    if (start >= end)
        return QStringLiteral("");
    const QChar *s = markdown.constData();
    LazyCopy out(markdown, start, end);
    int i = start;
    while (i < end) {
        // The same rules as in Parse, but an '&' is copied as it stands.
        if (s[i] == u'\\') {
            if (i + 1 >= end)
                break;
            if (IsEscapable(s[i + 1])) {
                out.Replace(i, i + 2, s[i + 1]);
                i += 2;
                continue;
            }
        }
        ++i;
    }
    return out.Finish();
}

} // namespace Markdown::Parse::Elements
