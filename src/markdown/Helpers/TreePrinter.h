#pragma once
#include "markdown/Parse/MarkdownDocument.h"

#include <QString>

// One-line text form of a parsed tree, shared by the tests and markdown-dump:
//   blocks   P(inlines) H1(inlines) Q{blocks} Code"text" HR UL{LI{blocks} ...} OL{...}
//            Table[L,R,C,-]{Row(Cell(inlines) ...) ...} Ref("id" "url" "tooltip")
//   inlines  "text" B(..) I(..) S(..) Sup(..) C"code" Link<url "tooltip">(..) Link[refid](..)
//            Full<url> Bracket<url> Sub<url> User<url> Partial<url>"text" Email<url>"text"
//   a document ends with Refs{Ref(..) ...} when it has definitions.
// Items are separated by one space; in quoted text \ " CR LF TAB are escaped.
namespace Markdown::Helpers::TreePrinter {

QString Print(const Parse::MarkdownDocument &document);
QString Print(const Parse::BlockList &blocks);
QString Print(const Parse::InlineList &inlines);
QString Print(const Parse::MarkdownBlock &block);
QString Print(const Parse::MarkdownInline &element);

} // namespace Markdown::Helpers::TreePrinter
