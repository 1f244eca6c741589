// Our parser against cmark and md4c on the same inputs: a comment corpus, a side-bar document
// and pathological inputs at two sizes (compare the two to see growth). Ours parses a QString,
// as the app holds one; the "+utf8" variant includes the conversion from the same bytes.
#include "Inputs.h"
#include "markdown/Parse/MarkdownDocument.h"

#include <QString>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmark.h>
#include <md4c.h>

namespace {

// A new document for each text, so building and destroying the blocks are both timed, as they are
// for cmark's tree.
void ParseOurs(const QString &text)
{
    Markdown::Parse::MarkdownDocument document;
    document.Parse(text);
    benchmark::DoNotOptimize(document.Blocks.data());
}

// The caller owns the returned tree, so it is freed here, within the timed call. The default
// options parse core CommonMark, without tables or strikethrough.
void ParseCmark(const std::string &text)
{
    cmark_node *root = cmark_parse_document(text.data(), text.size(), CMARK_OPT_DEFAULT);
    benchmark::DoNotOptimize(root);
    cmark_node_free(root);
}

// md4c reports what it finds through callbacks and stops at a nonzero result, so these return 0 to
// let it reach the end. It builds no tree, so its figure covers parsing alone.
int NoBlock(MD_BLOCKTYPE, void *, void *)
{
    return 0;
}
int NoSpan(MD_SPANTYPE, void *, void *)
{
    return 0;
}
int NoText(MD_TEXTTYPE, const MD_CHAR *, MD_SIZE, void *)
{
    return 0;
}

void ParseMd4c(const std::string &text)
{
    // The fields go by position: ABI version, flags, enter and leave block, enter and leave span,
    // text, then two optional hooks.
    static const MD_PARSER parser = {0, MD_FLAG_STRIKETHROUGH | MD_FLAG_TABLES | MD_FLAG_PERMISSIVEAUTOLINKS,
                                     NoBlock, NoBlock, NoSpan, NoSpan, NoText, nullptr, nullptr};
    int rc = md_parse(text.data(), MD_SIZE(text.size()), &parser, nullptr);
    benchmark::DoNotOptimize(rc);
}

// Holds each text in both encodings, prepared before timing. The byte count is that of the UTF-8
// form and serves all parsers, so their throughputs can be compared.
struct Input
{
    std::vector<std::string> texts;
    std::vector<QString> qtexts;
    int64_t bytes = 0;
};

Input MakeInput(std::vector<std::string> texts)
{
    Input input;
    input.texts = std::move(texts);
    // Reads the member, since the parameter has been moved from.
    for (const auto &t : input.texts) {
        input.qtexts.push_back(QString::fromStdString(t));
        input.bytes += int64_t(t.size());
    }
    return input;
}

// On a shared machine the fastest of several repetitions is the steadiest figure.
double Fastest(const std::vector<double> &values)
{
    // The minimum of an empty range is its end, which must not be dereferenced.
    return values.empty() ? 0.0 : *std::min_element(values.begin(), values.end());
}

// The benchmarks run after this returns, so each registered lambda holds its own share of the
// input. The helper captures by reference only because it is called here and not kept.
void Register(const std::string &name, std::shared_ptr<Input> input)
{
    auto add = [&](const std::string &parser, auto parse) {
        benchmark::RegisterBenchmark((name + "/" + parser).c_str(), [input, parse](benchmark::State &state) {
            for (auto _ : state)
                parse(*input);
            state.SetBytesProcessed(state.iterations() * input->bytes);
        })->ComputeStatistics("min", Fastest);
    };
    add("ours", [](const Input &in) {
        for (const auto &t : in.qtexts)
            ParseOurs(t);
    });
    add("ours+utf8", [](const Input &in) {
        // Converts on every pass, so the difference from "ours" is the cost of the conversion.
        for (const auto &t : in.texts)
            ParseOurs(QString::fromUtf8(t.data(), qsizetype(t.size())));
    });
    add("cmark", [](const Input &in) {
        for (const auto &t : in.texts)
            ParseCmark(t);
    });
    add("md4c", [](const Input &in) {
        for (const auto &t : in.texts)
            ParseMd4c(t);
    });
}

} // namespace

int main(int argc, char **argv)
{
    Register("comments", std::make_shared<Input>(MakeInput(benchinputs::CommentCorpus(3000))));
    Register("sidebar", std::make_shared<Input>(MakeInput({benchinputs::SideBar()})));
    // Names come out like "stars/10000/cmark". A parser that grows linearly keeps about the same
    // bytes per second at both sizes.
    for (int size : {10000, 100000}) {
        for (auto &[name, text] : benchinputs::Pathological(size))
            Register(name + "/" + std::to_string(size), std::make_shared<Input>(MakeInput({text})));
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
