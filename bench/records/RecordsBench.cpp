// Generated comment pages mapped to comment records, against a bare simdjson parse and walk of the
// same bytes in the same run: a deep page of 5,000 comments (about 11 MB) and pages shaped like real
// ones (about a quarter of the comments at the top level) of 50, 200, 500 and 5,000 comments. The
// mapping runs as the app runs it (off the application thread, top-level comments shared among
// threads when the page is large enough, records handed to the application thread) and on one thread.
#include "CommentGen.h"
#include "core/models/JsonMapping.h"
#include "core/models/RecordReaders.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <thread>
#include <string>
#include <vector>

namespace {
using commentgen::Reply;

// Touches every value once, as the cheapest possible consumer of the parsed reply.
size_t Walk(simdjson::dom::element e)
{
    switch (e.type()) {
    case simdjson::dom::element_type::ARRAY: {
        size_t n = 1;
        simdjson::dom::array a;
        if (e.get(a) == simdjson::SUCCESS)
            for (auto item : a)
                n += Walk(item);
        return n;
    }
    case simdjson::dom::element_type::OBJECT: {
        size_t n = 1;
        simdjson::dom::object o;
        if (e.get(o) == simdjson::SUCCESS)
            for (auto field : o)
                n += field.key.size() + Walk(field.value);
        return n;
    }
    case simdjson::dom::element_type::STRING: {
        std::string_view s;
        return e.get(s) == simdjson::SUCCESS ? s.size() : 0;
    }
    default:
        return 1;
    }
}

size_t CountComments(const std::shared_ptr<modelComments::Data> &data)
{
    size_t n = 0;
    if (!data || !data->children)
        return 0;
    for (const auto &child : *data->children) {
        if (child.data && !child.data->body().isNull())
            ++n;
        if (child.data && child.data->replies())
            n += CountComments(child.data->replies()->data);
    }
    return n;
}

// state.range(0): the page (see Reply).
size_t TopLevel(const QByteArray &bytes)
{
    jsonmap::Element root;
    if (!jsonmap::Parse(bytes, root))
        return 0;
    return simdjson::dom::array(root.at(1)["data"]["children"]).size();
}

void BM_BareSimdjsonWalk(benchmark::State &state)
{
    const QByteArray &bytes = Reply(int(state.range(0)));
    for (auto _ : state) {
        jsonmap::Element root;
        if (!jsonmap::Parse(bytes, root)) {
            state.SkipWithError("parse failed");
            return;
        }
        benchmark::DoNotOptimize(Walk(root));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
    state.counters["MB"] = double(bytes.size()) / 1e6;
}

void KeepStrings(simdjson::dom::element e, std::vector<QString> &out)
{
    switch (e.type()) {
    case simdjson::dom::element_type::ARRAY:
        for (auto item : simdjson::dom::array(e))
            KeepStrings(item, out);
        break;
    case simdjson::dom::element_type::OBJECT:
        for (auto field : simdjson::dom::object(e))
            KeepStrings(field.value, out);
        break;
    case simdjson::dom::element_type::STRING:
        out.push_back(jsonmap::ToQString(std::string_view(e)));
        break;
    default:
        break;
    }
}

// A floor for any mapping into QString fields: every string value of the reply made a QString and
// kept, nothing else.
void BM_ParseAndKeepEveryString(benchmark::State &state)
{
    const QByteArray &bytes = Reply();
    std::vector<QString> strings;
    for (auto _ : state) {
        jsonmap::Element root;
        if (!jsonmap::Parse(bytes, root)) {
            state.SkipWithError("parse failed");
            return;
        }
        KeepStrings(root, strings);
        state.PauseTiming();
        state.counters["strings"] = double(strings.size());
        strings = {};
        free(malloc(64 * 1024));
        state.ResumeTiming();
    }
}

// state.range(0): the page (see Reply); state.range(1): threads the mapping may use (0: as the app
// maps, by its size threshold; 1: one thread; more: shared among that many, whatever the size).
void BM_MapCommentPage(benchmark::State &state)
{
    const QByteArray &bytes = Reply(int(state.range(0)));
    const int defaultThreads = jsonmap::MapThreads();
    const qsizetype defaultMinBytes = jsonmap::ParallelMinBytes();
    jsonmap::SetMapThreads(state.range(1) ? int(state.range(1)) : defaultThreads);
    if (state.range(1) > 1)
        jsonmap::SetParallelMinBytes(0);
    size_t comments = 0;
    for (auto _ : state) {
        auto page = RecordReaders::ReadCommentPage(bytes);
        if (!page) {
            state.SkipWithError("mapping failed");
            return;
        }
        benchmark::DoNotOptimize(page);
        // Freeing the records is not part of mapping them, nor is the allocator's deferred work for
        // those frees (glibc merges freed chunks at the next large allocation otherwise).
        state.PauseTiming();
        comments = CountComments(page->at(1).data);
        page.reset();
        free(malloc(64 * 1024)); // a large request runs glibc's merge of the freed chunks now
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
    state.counters["comments"] = double(comments);
    state.counters["threads"] = jsonmap::MapThreads();
    state.counters["top"] = double(TopLevel(bytes));
    jsonmap::SetMapThreads(defaultThreads);
    jsonmap::SetParallelMinBytes(defaultMinBytes);
}
} // namespace

// Pages: the deep one, then real-shaped ones by size.
void Pages(benchmark::internal::Benchmark *b)
{
    for (int comments : {0, 50, 200, 500, 1000, 2000, 5000})
        b->Arg(comments);
}
void PagesAndThreads(benchmark::internal::Benchmark *b)
{
    for (int comments : {0, 50, 200, 500, 1000, 2000, 5000})
        for (int threads : {0, 1, 6})
            b->Args({comments, threads});
}

BENCHMARK(BM_BareSimdjsonWalk)->Apply(Pages)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_ParseAndKeepEveryString)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_MapCommentPage)->Apply(PagesAndThreads)->Unit(benchmark::kMillisecond)->MinTime(0.5);

// The records are handed to the application's thread, as in the app; the benchmarks run on another
// thread, as the readers run on the pool.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    std::thread runner([] { benchmark::RunSpecifiedBenchmarks(); });
    runner.join();
    benchmark::Shutdown();
    return 0;
}
