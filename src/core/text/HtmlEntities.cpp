/*
 * Replaces HTML character references in a text with their characters. Decode finds each ampersand
 * and hands the name before the semicolon to the numeric parser or the table search; both answer
 * -1 for an unknown name, which then stays as written. Output is not scanned again, so "&#38;lt;"
 * becomes "&lt;" and goes no further.
 */
#include "core/text/HtmlEntities.h"

#include <algorithm>
#include <iterator>

namespace HtmlEntities {

namespace {
struct Entity
{
    QStringView name;
    int codePoint;
};

// Must stay sorted by QStringView::compare, which is case-sensitive, or the binary search in
// LookUp misses names.
constexpr Entity kEntities[] = {
#include "core/text/EntityTable.inc"
};

// "#38", "#x26", "#X26": the code point, or -1 for anything else (or a value no character has).
int NumericReference(QStringView name)
{
    if (name.size() < 2 || name[0] != u'#')
        return -1;
    const bool hex = name[1] == u'x' || name[1] == u'X';
    const QStringView digits = name.mid(hex ? 2 : 1);
    // Seven digits cannot overflow a uint. Leading zeros count, so "#00000038" is refused.
    if (digits.isEmpty() || digits.size() > 7)
        return -1;
    bool ok = false;
    const uint value = digits.toUInt(&ok, hex ? 16 : 10);
    // 0xD800 to 0xDFFF are halves of UTF-16 pairs, not characters.
    if (!ok || value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return -1;
    return int(value);
}
} // namespace

int LookUp(QStringView name)
{
    const auto *it = std::lower_bound(std::begin(kEntities), std::end(kEntities), name,
                                      [](const Entity &e, QStringView n) { return e.name.compare(n) < 0; });
    if (it != std::end(kEntities) && it->name == name)
        return it->codePoint;
    return -1;
}

QString Decode(const QString &text)
{
    qsizetype amp = text.indexOf(u'&');
    if (amp < 0)
        return text;
    QString out;
    out.reserve(text.size());
    qsizetype copied = 0;
    const qsizetype size = text.size();
    while (amp >= 0) {
        // Numeric references may be longer than any name ("&#x10FFFF;"), hence the extra room.
        const qsizetype searchEnd = std::min(size, amp + 2 + std::max(kLongestName, 9));
        qsizetype semicolon = -1;
        for (qsizetype j = amp + 1; j < searchEnd; ++j) {
            if (text[j] == u';') {
                semicolon = j;
                break;
            }
            // A new ampersand ends the search: in "A&B&#38;" the first stays literal and the
            // second is decoded.
            if (text[j] == u'&')
                break;
        }
        int codePoint = -1;
        // Also rejects "&;", so name[0] below is never read from an empty view.
        if (semicolon > amp + 1) {
            const QStringView name(text.constData() + amp + 1, semicolon - amp - 1);
            codePoint = name[0] == u'#' ? NumericReference(name) : LookUp(name);
        }
        if (codePoint < 0) {
            // Leaves copied where it is, so the skipped text goes out with the next append.
            amp = text.indexOf(u'&', amp + 1);
            continue;
        }
        out.append(QStringView(text.constData() + copied, amp - copied));
        const char32_t c = char32_t(codePoint);
        // Code points above 0xFFFF need two UTF-16 units, which a single QChar cannot hold.
        out.append(QString::fromUcs4(&c, 1));
        copied = semicolon + 1;
        amp = text.indexOf(u'&', copied);
    }
    out.append(QStringView(text.constData() + copied, size - copied));
    return out;
}

} // namespace HtmlEntities
