// Prints the parsed tree of a markdown text (a file, or stdin without one) in the tests' form.
#include "markdown/Helpers/TreePrinter.h"
#include "markdown/Parse/MarkdownDocument.h"

#include <QFile>
#include <QTextStream>
#include <cstdio>

int main(int argc, char **argv)
{
    QFile input;
    if (argc > 2 || (argc == 2 && (qstrcmp(argv[1], "-h") == 0 || qstrcmp(argv[1], "--help") == 0))) {
        std::fprintf(stderr, "usage: markdown-dump [FILE]\n  prints the parsed tree of FILE (or stdin)\n");
        return 2;
    }
    if (argc == 2) {
        input.setFileName(QString::fromLocal8Bit(argv[1]));
        if (!input.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "markdown-dump: cannot read %s: %s\n", argv[1], qPrintable(input.errorString()));
            return 1;
        }
    } else if (!input.open(stdin, QIODevice::ReadOnly)) {
        std::fprintf(stderr, "markdown-dump: cannot read stdin\n");
        return 1;
    }
    const QString text = QString::fromUtf8(input.readAll());
    Markdown::Parse::MarkdownDocument document;
    document.Parse(text);
    const QByteArray out = Markdown::Helpers::TreePrinter::Print(document).toUtf8();
    std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    std::fputc('\n', stdout);
    return 0;
}
