#pragma once
#include "markdown/Helpers/TreePrinter.h"
#include "markdown/Parse/MarkdownDocument.h"

#include <QString>
#include <gtest/gtest.h>
#include <string>

// A row of a case table: markdown text and the printed tree it must give.
struct ParseCase
{
    const char *markdown;
    const char *tree;
};

inline std::string PrintParse(const QString &markdown)
{
    Markdown::Parse::MarkdownDocument document;
    document.Parse(markdown);
    return Markdown::Helpers::TreePrinter::Print(document).toStdString();
}

template <size_t N>
void RunCases(const ParseCase (&cases)[N])
{
    for (const ParseCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "markdown: " << testing::PrintToString(std::string(c.markdown)));
        EXPECT_EQ(PrintParse(QString::fromUtf8(c.markdown)), c.tree);
    }
}
