// A stored subreddit list whose one entry carries N attributes, read whole, against a plain list of
// the same byte size in the same run: the time per byte should not grow with N.
#include "core/models/StoredListXml.h"

#include <benchmark/benchmark.h>

namespace {
QByteArray Document(const QByteArray &entryAttributes, int plainEntries)
{
    QByteArray doc = "<ArrayOfSubRedditInfo xmlns=\"http://schemas.datacontract.org/2004/07/Brindlecap.Models\" "
                     "xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\">";
    doc += "<SubRedditInfo" + entryAttributes + "><Name>pics</Name><Url>/r/pics</Url></SubRedditInfo>";
    for (int i = 0; i < plainEntries; ++i)
        doc += "<SubRedditInfo><Description>d</Description><Name>n" + QByteArray::number(i) + "</Name></SubRedditInfo>";
    doc += "</ArrayOfSubRedditInfo>";
    return doc;
}

QByteArray ManyAttributes(int count)
{
    QByteArray attributes;
    for (int i = 0; i < count; ++i)
        attributes += " a" + QByteArray::number(i) + "=\"v\"";
    return attributes;
}

void Read(benchmark::State &state, const QByteArray &doc)
{
    for (auto _ : state) {
        auto list = StoredListXml::ReadSubRedditInfoList(doc);
        if (!list)
            state.SkipWithError("not read");
        benchmark::DoNotOptimize(list);
    }
    state.SetBytesProcessed(state.iterations() * doc.size());
}

// One entry with N attributes.
void BM_ManyAttributesOnOneEntry(benchmark::State &state)
{
    Read(state, Document(ManyAttributes(int(state.range(0))), 0));
}

// The floor: about the same bytes as plain entries.
void BM_PlainEntriesOfTheSameSize(benchmark::State &state)
{
    const int bytes = ManyAttributes(int(state.range(0))).size();
    Read(state, Document({}, bytes / 70));
}
} // namespace

BENCHMARK(BM_ManyAttributesOnOneEntry)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainEntriesOfTheSameSize)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
