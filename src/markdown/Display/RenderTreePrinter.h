#pragma once
#include "markdown/Display/RenderTree.h"

#include <QString>

// One-line text form of a render tree, for the tests and markdown-dump --render. Values equal to
// the style's (text settings, foreground) are left out, so only what a block changes shows:
//   Stack[..]{..} RTB[..]{P[..](..) ..} TB[..]"text" Border[..]{..} Grid[..]{..} Rule[..]
//   Table[CxR ..]{RTB[rc=r,c ..]{..} ..}
//   inlines  "text" font(F)"text" B(..) I(..) S(..) U(..) Link#N<url>(..) Raise[pad=P]{RTB{..}}
// Attributes: m=margin, pad=padding, bt=border thickness, bg, bb=border brush, fg, fill,
// colours as #RRGGBB (#AARRGGBB when not opaque), thicknesses as l,t,r,b.
namespace Markdown::Display::RenderTreePrinter {

QString Print(const UIElement &element, const RenderStyle &style);

} // namespace Markdown::Display::RenderTreePrinter
