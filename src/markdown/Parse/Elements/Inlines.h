/*
 * Declares the inline nodes of the Markdown tree and the static functions that create them. A
 * container such as bold text or a bracketed link holds child inlines, while a leaf such as a raw
 * URL holds plain text. The AddTripChars functions fill a list that pairs a character with the
 * parse method to try where it occurs; functions returning ParseResult then give a node with its
 * range, or nullopt when the text does not fit. A reference-form link needs a further step,
 * ResolveReference, before it has a URL.
 */
#pragma once
#include "markdown/Helpers/Common.h"
#include "markdown/Parse/MarkdownElement.h"

#include <QString>
#include <QStringView>
#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace Markdown::Parse {
class MarkdownDocument;
}

namespace Markdown::Parse::Elements {

using Markdown::Helpers::Common;
using ParseResult = std::optional<Common::InlineParseResult>;

enum class HyperlinkType : qint32 { BracketedUrl = 0, FullUrl = 1, PartialUrl = 2, Email = 3, Subreddit = 4, User = 5 };

class TextRunInline : public MarkdownInline, public IInlineLeaf
{
public:
    TextRunInline() : MarkdownInline(MarkdownInlineType::TextRun) {}

    // The range as text, with backslash escapes and character references resolved.
    static std::unique_ptr<TextRunInline> Parse(const QString &markdown, int start, int end);
    // Backslash escapes only.
    static QString ResolveEscapeSequences(const QString &markdown, int start, int end);
    // The early URL check in LinkInlines.cpp steps over escapes with this, so it must agree with
    // ResolveEscapeSequences; otherwise that check could turn down a valid link.
    static bool IsEscapable(QChar c);
    // Code point of a character reference name ("amp", "#160"), or -1.
    static int LookUpEntity(QStringView name);
    QString ToString() const override { return Text.ToString(); }

protected:
    const char *ClassName() const override { return "Markdown::Parse::Elements::TextRunInline"; }
};

class BoldTextInline : public MarkdownInline, public IInlineContainer
{
public:
    BoldTextInline() : MarkdownInline(MarkdownInlineType::Bold) {}
    static void AddTripChars(std::vector<Common::InlineTripCharHelper> &tripCharHelpers);
    static ParseResult Parse(const QString &markdown, int start, int maxEnd);
    QString ToString() const override;

protected:
    const char *ClassName() const override { return "Markdown::Parse::Elements::BoldTextInline"; }
};

class ItalicTextInline : public MarkdownInline, public IInlineContainer
{
public:
    ItalicTextInline() : MarkdownInline(MarkdownInlineType::Italic) {}
    static void AddTripChars(std::vector<Common::InlineTripCharHelper> &tripCharHelpers);
    static ParseResult Parse(const QString &markdown, int start, int maxEnd);
    QString ToString() const override;

protected:
    const char *ClassName() const override { return "Markdown::Parse::Elements::ItalicTextInline"; }
};

class StrikethroughTextInline : public MarkdownInline, public IInlineContainer
{
public:
    StrikethroughTextInline() : MarkdownInline(MarkdownInlineType::Strikethrough) {}
    static void AddTripChars(std::vector<Common::InlineTripCharHelper> &tripCharHelpers);
    static ParseResult Parse(const QString &markdown, int start, int maxEnd);
    QString ToString() const override;

protected:
    const char *ClassName() const override { return "Markdown::Parse::Elements::StrikethroughTextInline"; }
};

class SuperscriptTextInline : public MarkdownInline, public IInlineContainer
{
public:
    SuperscriptTextInline() : MarkdownInline(MarkdownInlineType::Superscript) {}
    static void AddTripChars(std::vector<Common::InlineTripCharHelper> &tripCharHelpers);
    static ParseResult Parse(const QString &markdown, int start, int maxEnd);
    QString ToString() const override;

protected:
    const char *ClassName() const override { return "Markdown::Parse::Elements::SuperscriptTextInline"; }
};

class CodeInline : public MarkdownInline, public IInlineLeaf
{
public:
    CodeInline() : MarkdownInline(MarkdownInlineType::Code) {}
    static void AddTripChars(std::vector<Common::InlineTripCharHelper> &tripCharHelpers);
    static ParseResult Parse(const QString &markdown, int start, int maxEnd);
    QString ToString() const override;

protected:
    const char *ClassName() const override { return "Markdown::Parse::Elements::CodeInline"; }
};

// The form [text](url "tip") has its Url as soon as it is parsed. The form [text][id] carries only
// ReferenceId until ResolveReference finds a usable definition.
class MarkdownLinkInline : public MarkdownInline, public IInlineContainer, public ILinkElement
{
public:
    MarkdownLinkInline() : MarkdownInline(MarkdownInlineType::MarkdownLink) {}
    // Unset means an unresolved reference, so callers of LinkUrl must handle an empty optional.
    // Parse stores spaces as "%20".
    std::optional<QString> Url;
    std::optional<QString> Tooltip;
    // Holds a value only while the reference is open; a successful ResolveReference clears it,
    // which makes a second call do nothing.
    std::optional<QString> ReferenceId;

    static void AddTripChars(std::vector<Common::InlineTripCharHelper> &tripCharHelpers);
    static ParseResult Parse(const QString &markdown, int start, int maxEnd);
    static bool IsUrlValid(QStringView url);
    // Fills Url and Tooltip of a reference-form link from the document's definitions.
    // Throws std::invalid_argument("document") for a null document.
    void ResolveReference(const MarkdownDocument *document);

    std::optional<QString> LinkUrl() const override { return Url; }
    std::optional<QString> LinkTooltip() const override { return Tooltip; }
    QString ToString() const override;

protected:
    const char *ClassName() const override { return "Markdown::Parse::Elements::MarkdownLinkInline"; }
};

class HyperlinkInline : public MarkdownInline, public IInlineLeaf, public ILinkElement
{
public:
    HyperlinkInline() : MarkdownInline(MarkdownInlineType::RawHyperlink) {}
    QString Url;
    HyperlinkType LinkType = HyperlinkType::FullUrl;

    // The size is part of the type, so adding a scheme means changing the 8 here and in the
    // definition.
    static const std::array<QStringView, 8> KnownSchemes;

    static void AddTripChars(std::vector<Common::InlineTripCharHelper> &tripCharHelpers);
    static ParseResult ParseAngleBracketLink(const QString &markdown, int start, int maxEnd);
    // tripPos is the ':' inside the URL, not its first character; the returned range says where
    // the link begins.
    static ParseResult ParseUrl(const QString &markdown, int tripPos, int maxEnd);
    static ParseResult ParseRedditLink(const QString &markdown, int start, int maxEnd);
    static ParseResult ParseDoubleSlashLink(const QString &markdown, int start, int maxEnd);
    // start is the '/', so a match such as "r/ab" begins one character before it.
    static ParseResult ParseSingleSlashLink(const QString &markdown, int start, int maxEnd);
    static ParseResult ParsePartialLink(const QString &markdown, int tripPos, int maxEnd);
    // minStart is the lowest position that the part before the '@' may reach back to.
    static ParseResult ParseEmailAddress(const QString &markdown, int minStart, int tripPos, int maxEnd);
    // Trimming never goes below start, so callers pass the position after the part that must be
    // kept.
    static int FindUrlEnd(const QString &markdown, int start, int maxEnd);
    static int FindEndOfRedditLink(const QString &markdown, int start, int end);

    std::optional<QString> LinkUrl() const override { return Url; }
    std::optional<QString> LinkTooltip() const override { return std::nullopt; }
    QString ToString() const override { return Text.ToString(); }

protected:
    const char *ClassName() const override { return "Markdown::Parse::Elements::HyperlinkInline"; }
};

} // namespace Markdown::Parse::Elements
