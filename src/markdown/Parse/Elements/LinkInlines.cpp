/*
 * Recognises links in a range of Markdown text and builds nodes for them. Bracketed links are read
 * forwards from '[' and either get a checked URL or keep a reference id that ResolveReference
 * later looks up in the document. Raw links are found from a character that may lie in their
 * middle, such as ':', '.' or '@', so those parsers also look backwards and can return a start
 * before the position they were given. Parsing keeps no state between calls: a failed match
 * returns nullopt and leaves nothing to undo.
 */
#include "markdown/Helpers/TextIndex.h"
#include "markdown/Parse/Elements/Inlines.h"
#include "markdown/Parse/MarkdownDocument.h"

#include <stdexcept>

namespace Markdown::Parse::Elements {

using Markdown::Helpers::TextIndex;

// ParseUrl relies on each entry ending in "://" to work back from the ':' to the start. IsUrlValid
// compares case-sensitively, so the spelling here is the one it accepts. No entry is a prefix of
// another, so the order does not affect which one matches.
const std::array<QStringView, 8> HyperlinkInline::KnownSchemes = {
    u"http://", u"https://", u"ftp://", u"steam://", u"irc://", u"news://", u"mumble://", u"ssh://"};

namespace {

// Accepts ASCII only, unlike QChar::isLetter, so an accented letter ends an email address or a
// subreddit name.
bool IsAsciiLetterOrDigit(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9');
}

// Case-insensitive means each unit upper-cased on its own, as an ordinal comparison ignoring case
// does (so U+017F matches 's'); ASCII takes the short way.
bool MatchesAt(const QString &markdown, int pos, QStringView text, Qt::CaseSensitivity cs)
{
    // The pointer reads below have no bounds checks of their own. This guards only the ends of the
    // whole string; a caller with a narrower range must check maxEnd itself.
    if (pos < 0 || pos + text.size() > markdown.size())
        return false;
    const QChar *s = markdown.constData() + pos;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char16_t a = s[i].unicode();
        char16_t b = text[i].unicode();
        if (cs == Qt::CaseInsensitive && a != b) {
            a = a < 128 ? (a >= u'a' && a <= u'z' ? char16_t(a - 32) : a) : char16_t(QChar::toUpper(a));
            b = b < 128 ? (b >= u'a' && b <= u'z' ? char16_t(b - 32) : b) : char16_t(QChar::toUpper(b));
        }
        if (a != b)
            return false;
    }
    return true;
}

// The '[' at start's closing ']' within the range, or -1.
int FindLinkTextEnd(const QString &markdown, int start, int maxEnd)
{
    return TextIndex::MatchingBracket(markdown, start, maxEnd);
}

int FindUnescapedCloseParen(const QString &markdown, int from, int maxEnd)
{
    return TextIndex::Search(markdown, TextIndex::Kind::UnescapedCloseParen, from, maxEnd);
}

// Whether the URL could pass IsUrlValid, judged from its first resolved characters only. The URL
// finally taken is a prefix of the resolved part, so a part that fails this fails the full check;
// rejecting early keeps a run of "[a](x" openers from resolving the same long tail each time.
bool MayBeValidUrl(const QString &markdown, int start, int end)
{
    char16_t head[16];
    int length = 0;
    for (int i = start; i < end && length < 16;) {
        // An escape counts as one resolved character: "\/a" gives "/a", which passes as a relative
        // URL. The i + 1 < end test keeps a backslash at the end of the part from pairing with the
        // closing parenthesis.
        if (markdown.at(i) == u'\\' && i + 1 < end && TextRunInline::IsEscapable(markdown.at(i + 1))) {
            head[length++] = markdown.at(i + 1).unicode();
            i += 2;
        } else {
            head[length++] = markdown.at(i).unicode();
            ++i;
        }
    }
    return MarkdownLinkInline::IsUrlValid(QStringView(head, length));
}

// Characters that more likely end the sentence around a URL than the URL itself. FindUrlEnd strips
// them from the end only; inside a URL they stay.
bool IsUrlPunctuation(QChar c)
{
    return c == u')' || c == u'}' || c == u']' || c == u'!' || c == u';' || c == u'.' || c == u'?' || c == u',';
}

std::unique_ptr<HyperlinkInline> MakeHyperlink(QString text, QString url, HyperlinkType type)
{
    auto link = std::make_unique<HyperlinkInline>();
    link->Text = std::move(text);
    link->Url = std::move(url);
    link->LinkType = type;
    return link;
}

} // namespace

// ---- Markdown links ----

void MarkdownLinkInline::AddTripChars(std::vector<Common::InlineTripCharHelper> &tripCharHelpers)
{
    tripCharHelpers.push_back({u'[', Common::InlineParseMethod::MarkdownLink});
}

bool MarkdownLinkInline::IsUrlValid(QStringView url)
{
    if (url.startsWith(u'/') || url.startsWith(u'#'))
        return true;
    for (QStringView scheme : HyperlinkInline::KnownSchemes) {
        if (url.startsWith(scheme, Qt::CaseSensitive))
            return true;
    }
    return false;
}

// Finds the end of the link text first, then lets the next character that is not whitespace choose
// the form: '(' for an inline URL, '[' for a reference. Once a form is chosen, a failure inside it
// ends the attempt; the other form is not tried.
ParseResult MarkdownLinkInline::Parse(const QString &markdown, int start, int maxEnd)
{
    if (start >= maxEnd || markdown.at(start) != u'[')
        return std::nullopt;
    const int linkTextEnd = FindLinkTextEnd(markdown, start, maxEnd);
    if (linkTextEnd < 0)
        return std::nullopt;
    int pos = linkTextEnd + 1;
    while (pos < maxEnd && Common::IsWhiteSpace(markdown.at(pos)))
        ++pos;
    if (pos >= maxEnd)
        return std::nullopt;

    if (markdown.at(pos) == u'(') {
        ++pos;
        while (pos < maxEnd && Common::IsWhiteSpace(markdown.at(pos)))
            ++pos;
        if (pos >= maxEnd)
            return std::nullopt;
        const int urlStart = pos;
        const int close = FindUnescapedCloseParen(markdown, urlStart, maxEnd);
        if (close < 0)
            return std::nullopt;
        if (close == urlStart) // urlStart is not whitespace, so only this leaves the part empty
            return std::nullopt;
        if (!MayBeValidUrl(markdown, urlStart, close))
            return std::nullopt;
        // Cannot run past urlStart: the character there is not whitespace and the part is not
        // empty. So urlEnd - 1 below is a valid index.
        int urlEnd = close;
        while (urlEnd > urlStart && Common::IsWhiteSpace(markdown.at(urlEnd - 1)))
            --urlEnd;

        QString url;
        std::optional<QString> tooltip;
        int titleStart = -1;
        if (markdown.at(urlEnd - 1) == u'"')
            titleStart = Common::IndexOf(markdown, u" \"", urlStart, urlEnd - 1);
        if (titleStart >= 0) {
            url = TextRunInline::ResolveEscapeSequences(markdown, urlStart, titleStart);
            // Whitespace can remain before the title when more than one space separates it from
            // the URL, since the search matches just one space and the quote.
            qsizetype n = url.size();
            while (n > 0 && Common::IsWhiteSpace(url.at(n - 1)))
                --n;
            url.truncate(n);
            // The title is copied as written; unlike the URL, its backslash escapes are not
            // resolved.
            tooltip = markdown.mid(titleStart + 2, (urlEnd - 1) - (titleStart + 2));
        } else {
            url = TextRunInline::ResolveEscapeSequences(markdown, urlStart, urlEnd);
        }
        // The early check saw only the first characters of the whole part, so the final URL is
        // checked again, before the child inlines are parsed.
        if (!IsUrlValid(url))
            return std::nullopt;
        auto link = std::make_unique<MarkdownLinkInline>();
        link->Inlines = Common::ParseInlineChildren(markdown, start + 1, linkTextEnd, true);
        // The spaces are replaced after the check, and the link's range below ends at close + 1 so
        // that the ')' is consumed.
        link->Url = url.replace(u' ', QStringLiteral("%20"));
        link->Tooltip = tooltip;
        return Common::InlineParseResult(std::move(link), start, close + 1);
    }

    if (markdown.at(pos) == u'[') {
        const int idEnd = Common::IndexOf(markdown, QChar(u']'), pos + 1, maxEnd);
        if (idEnd < 0)
            return std::nullopt;
        QString id = markdown.mid(pos + 1, idEnd - pos - 1);
        // An empty second pair, as in [text][], uses the link text itself as the id.
        if (id.isEmpty())
            id = markdown.mid(start + 1, linkTextEnd - start - 1);
        auto link = std::make_unique<MarkdownLinkInline>();
        link->Inlines = Common::ParseInlineChildren(markdown, start + 1, linkTextEnd, true);
        // Url stays unset here because the definition may come later in the document than the
        // link.
        link->ReferenceId = id;
        return Common::InlineParseResult(std::move(link), start, idEnd + 1);
    }
    return std::nullopt;
}

// Can be called again without harm: an unknown id or an invalid URL leaves the link untouched,
// with its ReferenceId, and a resolved link returns early.
void MarkdownLinkInline::ResolveReference(const MarkdownDocument *document)
{
    if (!document)
        throw std::invalid_argument("document");
    if (!ReferenceId)
        return;
    const LinkReferenceBlock *reference = document->LookUpReference(*ReferenceId);
    if (!reference || !IsUrlValid(reference->Url))
        return;
    Url = reference->Url;
    Tooltip = reference->Tooltip;
    ReferenceId.reset();
}

QString MarkdownLinkInline::ToString() const
{
    // Needs Url: an unresolved reference-form link shows the default form.
    if (!Url)
        return MarkdownInline::ToString();
    if (ReferenceId)
        return QStringLiteral("[%1][%2]").arg(JoinInlines(Inlines), *ReferenceId);
    return QStringLiteral("[%1](%2)").arg(JoinInlines(Inlines), *Url);
}

// ---- Raw hyperlinks ----

void HyperlinkInline::AddTripChars(std::vector<Common::InlineTripCharHelper> &tripCharHelpers)
{
    tripCharHelpers.push_back({u'<', Common::InlineParseMethod::AngleBracketLink});
    tripCharHelpers.push_back({u':', Common::InlineParseMethod::Url});
    tripCharHelpers.push_back({u'/', Common::InlineParseMethod::RedditLink});
    tripCharHelpers.push_back({u'.', Common::InlineParseMethod::PartialLink});
    tripCharHelpers.push_back({u'@', Common::InlineParseMethod::Email});
}

ParseResult HyperlinkInline::ParseAngleBracketLink(const QString &markdown, int start, int maxEnd)
{
    const int innerStart = start + 1;
    int schemeEnd = -1;
    for (QStringView scheme : KnownSchemes) {
        // MatchesAt knows only the string's end, so the range's end is tested first.
        if (innerStart + scheme.size() <= maxEnd && MatchesAt(markdown, innerStart, scheme, Qt::CaseInsensitive)) {
            schemeEnd = innerStart + int(scheme.size());
            break;
        }
    }
    if (schemeEnd < 0)
        return std::nullopt;
    const int stop = TextIndex::Search(markdown, TextIndex::Kind::AngleStop, schemeEnd, maxEnd);
    if (stop < 0 || markdown.at(stop) != u'>' || stop == schemeEnd)
        return std::nullopt;
    const QString text = markdown.mid(innerStart, stop - innerStart);
    return Common::InlineParseResult(MakeHyperlink(text, text, HyperlinkType::BracketedUrl), start, stop + 1);
}

ParseResult HyperlinkInline::ParseUrl(const QString &markdown, int tripPos, int maxEnd)
{
    // Every scheme ends in "://".
    if (tripPos + 3 > maxEnd || markdown.at(tripPos + 1) != u'/' || markdown.at(tripPos + 2) != u'/')
        return std::nullopt;
    int schemeStart = -1;
    int afterScheme = -1;
    for (QStringView scheme : KnownSchemes) {
        const int s = tripPos - int(scheme.size()) + 3;
        if (s < 0 || s + scheme.size() > maxEnd)
            continue;
        if (MatchesAt(markdown, s, scheme, Qt::CaseInsensitive)) {
            schemeStart = s;
            afterScheme = s + int(scheme.size());
            break;
        }
    }
    if (schemeStart < 0)
        return std::nullopt;
    if (schemeStart > 0 && markdown.at(schemeStart - 1).isLetter())
        return std::nullopt;
    const int dot = TextIndex::Search(markdown, TextIndex::Kind::Dot, afterScheme, maxEnd);
    // At least one character must stand between the scheme and the dot.
    if (dot < 0 || dot == afterScheme)
        return std::nullopt;
    const int end = FindUrlEnd(markdown, dot + 1, maxEnd);
    const QString url = markdown.mid(schemeStart, end - schemeStart);
    return Common::InlineParseResult(MakeHyperlink(url, url, HyperlinkType::FullUrl), schemeStart, end);
}

ParseResult HyperlinkInline::ParseRedditLink(const QString &markdown, int start, int maxEnd)
{
    // The form with a leading slash is tried first: at the first '/' of "/r/ab" it matches the
    // whole text. The other form reads the letter before the slash instead.
    if (auto result = ParseDoubleSlashLink(markdown, start, maxEnd))
        return result;
    return ParseSingleSlashLink(markdown, start, maxEnd);
}

ParseResult HyperlinkInline::ParseDoubleSlashLink(const QString &markdown, int start, int maxEnd)
{
    if (maxEnd - start < 4)
        return std::nullopt;
    const QChar kind = markdown.at(start + 1);
    if (kind != u'r' && kind != u'u')
        return std::nullopt;
    if (markdown.at(start + 2) != u'/')
        return std::nullopt;
    const int end = FindEndOfRedditLink(markdown, start + 3, maxEnd);
    const int length = end - start;
    // The minimum lengths ask for two name characters after "/r/" and one after "/u/", so "/r/a"
    // is rejected and "/u/a" accepted.
    if (length < (kind == u'r' ? 5 : 4))
        return std::nullopt;
    const QString text = markdown.mid(start, length);
    return Common::InlineParseResult(
        MakeHyperlink(text, text, kind == u'r' ? HyperlinkType::Subreddit : HyperlinkType::User), start, end);
}

ParseResult HyperlinkInline::ParseSingleSlashLink(const QString &markdown, int start, int maxEnd)
{
    if (start < 1)
        return std::nullopt;
    const int letterPos = start - 1;
    const QChar kind = markdown.at(letterPos);
    if (kind != u'r' && kind != u'u')
        return std::nullopt;
    if (maxEnd - letterPos < 3)
        return std::nullopt;
    if (letterPos > 0) {
        const QChar before = markdown.at(letterPos - 1);
        // Prevents a match inside a word or path: in "/r/ab" the second '/' has an 'r' before it,
        // but the '/' before that letter rejects it.
        if (before.isLetter() || before.isDigit() || before == u'/')
            return std::nullopt;
    }
    const int end = FindEndOfRedditLink(markdown, start + 1, maxEnd);
    const int length = end - letterPos;
    if (length < (kind == u'r' ? 4 : 3))
        return std::nullopt;
    const QString text = markdown.mid(letterPos, length);
    // The target gets the missing leading slash, so "r/ab" and "/r/ab" lead to the same URL, while
    // the text stays as written.
    return Common::InlineParseResult(
        MakeHyperlink(text, u'/' + text, kind == u'r' ? HyperlinkType::Subreddit : HyperlinkType::User), letterPos,
        end);
}

// Slashes are accepted, so "/r/ab/top" is taken whole.
int HyperlinkInline::FindEndOfRedditLink(const QString &markdown, int start, int end)
{
    const int limit = std::min(end, int(markdown.size()));
    for (int pos = start; pos < limit; ++pos) {
        const QChar c = markdown.at(pos);
        if (!IsAsciiLetterOrDigit(c) && c != u'_' && c != u'/')
            return pos;
    }
    return end;
}

ParseResult HyperlinkInline::ParsePartialLink(const QString &markdown, int tripPos, int maxEnd)
{
    if (tripPos < 3 || !MatchesAt(markdown, tripPos - 3, u"www", Qt::CaseSensitive))
        return std::nullopt;
    const int start = tripPos - 3;
    // A letter or digit in front means that "www" is the end of a longer word.
    if (start > 0) {
        const QChar before = markdown.at(start - 1);
        if (before.isLetter() || before.isDigit() || before == u'<')
            return std::nullopt;
    }
    if (tripPos + 1 >= maxEnd)
        return std::nullopt;
    const int end = FindUrlEnd(markdown, tripPos + 1, maxEnd);
    const QString text = markdown.mid(start, end - start);
    return Common::InlineParseResult(MakeHyperlink(text, QStringLiteral("http://") + text, HyperlinkType::PartialUrl), start, end);
}

ParseResult HyperlinkInline::ParseEmailAddress(const QString &markdown, int minStart, int tripPos, int maxEnd)
{
    if (tripPos <= minStart)
        return std::nullopt;
    const auto isLocal = [](QChar c) {
        return IsAsciiLetterOrDigit(c) || c == u'+' || c == u'-' || c == u'_' || c == u'.';
    };
    int start = tripPos;
    while (start > minStart && isLocal(markdown.at(start - 1)))
        --start;
    if (start == tripPos)
        return std::nullopt;
    int pos = tripPos + 1;
    // The first label excludes '.', so the loop stops at the first dot, which must be there:
    // "a@host" is not a link.
    while (pos < maxEnd && (IsAsciiLetterOrDigit(markdown.at(pos)) || markdown.at(pos) == u'-' ||
                            markdown.at(pos) == u'_'))
        ++pos;
    if (pos >= maxEnd || markdown.at(pos) != u'.')
        return std::nullopt;
    ++pos;
    const int domainStart = pos;
    while (pos < maxEnd && (IsAsciiLetterOrDigit(markdown.at(pos)) || markdown.at(pos) == u'.' ||
                            markdown.at(pos) == u'-' || markdown.at(pos) == u'_'))
        ++pos;
    if (pos == domainStart)
        return std::nullopt;
    const QString text = markdown.mid(start, pos - start);
    return Common::InlineParseResult(MakeHyperlink(text, QStringLiteral("mailto:") + text, HyperlinkType::Email), start, pos);
}

int HyperlinkInline::FindUrlEnd(const QString &markdown, int start, int maxEnd)
{
    int end = maxEnd;
    for (int pos = start; pos < maxEnd; ++pos) {
        const QChar c = markdown.at(pos);
        if (c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'<') {
            end = pos;
            break;
        }
    }
    while (end - 1 > start && IsUrlPunctuation(markdown.at(end - 1)))
        --end;
    return end;
}

} // namespace Markdown::Parse::Elements
