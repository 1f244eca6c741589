// Prints the parsed tree of a markdown text (a file, or stdin without one) in the tests' form;
// with --render, the render tree the default style makes of it.
#include "markdown/Display/RenderTreePrinter.h"
#include "markdown/Display/XamlRenderer.h"
#include "markdown/Helpers/TreePrinter.h"
#include "markdown/Parse/MarkdownDocument.h"

#include <QFile>
#include <QTextStream>
#include <cstdio>
#include <exception>

// Reads the whole input as UTF-8, parses it once, and prints either the document tree or, with
// --render, the tree XamlRenderer builds from it. Only the result goes to stdout; usage and errors
// go to stderr. The exit code is 2 for usage, including --help, and 1 when reading or rendering
// fails.
int main(int argc, char **argv)
{
    QFile input;
    int arg = 1;
    const bool render = argc > 1 && qstrcmp(argv[1], "--render") == 0;
    if (render)
        ++arg;
    // `arg` is where FILE would stand: 1, or 2 after --render. So argc equal to `arg` means no
    // file was given, and anything above arg + 1 is too many.
    if (argc > arg + 1 || (argc == arg + 1 && (qstrcmp(argv[arg], "-h") == 0 || qstrcmp(argv[arg], "--help") == 0))) {
        std::fprintf(stderr, "usage: markdown-dump [--render] [FILE]\n"
                             "  prints the parsed tree of FILE (or stdin); --render: its render tree\n");
        return 2;
    }
    if (argc == arg + 1) {
        input.setFileName(QString::fromLocal8Bit(argv[arg]));
        if (!input.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "markdown-dump: cannot read %s: %s\n", argv[arg], qPrintable(input.errorString()));
            return 1;
        }
    } else if (!input.open(stdin, QIODevice::ReadOnly)) {
        std::fprintf(stderr, "markdown-dump: cannot read stdin\n");
        return 1;
    }
    const QString text = QString::fromUtf8(input.readAll());
    Markdown::Parse::MarkdownDocument document;
    document.Parse(text);
    QString printed;
    if (render) {
        Markdown::Display::CountingLinkRegister links;
        const Markdown::Display::RenderStyle style = Markdown::Display::DefaultRenderStyle();
        // The renderer can throw; catching it here turns that into a message and exit code 1, with
        // nothing printed to stdout.
        try {
            auto tree = Markdown::Display::XamlRenderer(document, links, style).Render();
            printed = Markdown::Display::RenderTreePrinter::Print(*tree, style);
        } catch (const std::exception &e) {
            std::fprintf(stderr, "markdown-dump: render failed: %s\n", e.what());
            return 1;
        }
    } else {
        printed = Markdown::Helpers::TreePrinter::Print(document);
    }
    const QByteArray out = printed.toUtf8();
    std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    std::fputc('\n', stdout);
    return 0;
}
