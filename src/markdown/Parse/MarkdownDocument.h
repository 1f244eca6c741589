#pragma once
#include "markdown/Parse/Elements/Blocks.h"
#include "markdown/Parse/MarkdownElement.h"

#include <QString>
#include <map>
#include <memory>

namespace Markdown::Parse {

class MarkdownDocument : public MarkdownBlock
{
public:
    // Reference ids compare ignoring case: the key is the id with each UTF-16 unit upper-cased.
    using ReferenceTable = std::map<QString, std::unique_ptr<Elements::LinkReferenceBlock>>;

    MarkdownDocument() : MarkdownBlock(MarkdownBlockType::Root) {}
    ~MarkdownDocument() override;

    BlockList Blocks;

    // Fills Blocks and the reference table from the whole text.
    void Parse(const QString &markdownText);
    // The block loop over [start, end) at the given quote depth; actualEnd is where it stopped.
    static BlockList Parse(const QString &markdown, int start, int end, int quoteDepth, int &actualEnd);
    // Throws std::invalid_argument("id") for a null id.
    const Elements::LinkReferenceBlock *LookUpReference(const QString &id) const;
    // Null until the first definition is stored.
    const ReferenceTable *References() const { return references.get(); }
    static QString ReferenceKey(const QString &id);

    QString ToString() const override;

protected:
    const char *ClassName() const override { return "Markdown::Parse::MarkdownDocument"; }

private:
    std::unique_ptr<ReferenceTable> references;
};

} // namespace Markdown::Parse
