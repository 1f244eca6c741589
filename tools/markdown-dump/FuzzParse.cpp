// Fuzz entry: any bytes, read as UTF-8 (invalid sequences become U+FFFD) and as raw UTF-16 so
// lone surrogates reach the parser too; the tree is printed to walk all of it, then rendered.
#include "markdown/Display/RenderTreePrinter.h"
#include "markdown/Display/XamlRenderer.h"
#include "markdown/Helpers/TreePrinter.h"
#include "markdown/Parse/Elements/Inlines.h"
#include "markdown/Parse/MarkdownDocument.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {
void ParseAndWalk(const QString &text)
{
    Markdown::Parse::MarkdownDocument document;
    document.Parse(text);
    const QString printed = Markdown::Helpers::TreePrinter::Print(document);
    (void)printed;
    Markdown::Display::CountingLinkRegister links;
    const Markdown::Display::RenderStyle style = Markdown::Display::DefaultRenderStyle();
    const auto tree = Markdown::Display::XamlRenderer(document, links, style).Render();
    const QString rendered = Markdown::Display::RenderTreePrinter::Print(*tree, style);
    (void)rendered;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 64 * 1024)
        return 0;
    ParseAndWalk(QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (size >= 3 && data[0] == 0xFF) { // a marker byte selects the UTF-16 reading
        QString units((qsizetype(size) - 1) / 2, Qt::Uninitialized);
        std::memcpy(units.data(), data + 1, size_t(units.size()) * 2);
        ParseAndWalk(units);
    }
    return 0;
}
