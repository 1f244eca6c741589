// The comment load's pipeline on the generated deep page of 5,000 comments (about 11 MB): the
// display fixes, the read and the flattening on the pool, then the marks and one insert into a
// post's list on the application thread. The floor is a bare simdjson parse of the same bytes.
#include "CommentGen.h"
#include "core/models/JsonMapping.h"
#include "core/models/RecordReaders.h"
#include "core/service/GetComments.h"
#include "core/service/RedditAPICalls.h"

#include <QCoreApplication>
#include <QtConcurrent>
#include <benchmark/benchmark.h>

namespace {
void BM_BareParse(benchmark::State &state)
{
    const QByteArray &reply = commentgen::Reply();
    simdjson::dom::parser parser;
    for (auto _ : state) {
        simdjson::dom::element root;
        benchmark::DoNotOptimize(parser.parse(reply.constData(), size_t(reply.size())).get(root));
    }
}

// The pipeline's first part alone: the display fixes and the records' read.
void BM_FixAndRead(benchmark::State &state)
{
    const QByteArray &reply = commentgen::Reply();
    for (auto _ : state) {
        auto read = QtConcurrent::run([bytes = reply]() mutable { return RecordReaders::ReadCommentPage(RedditAPICalls::ForReading(std::move(bytes))); });
        benchmark::DoNotOptimize(read.result());
    }
}

void BM_FixOnly(benchmark::State &state)
{
    const QByteArray &reply = commentgen::Reply();
    for (auto _ : state)
        benchmark::DoNotOptimize(RedditAPICalls::ForReading(QByteArray(reply)));
}

void BM_CommentPipeline(benchmark::State &state)
{
    const QByteArray &reply = commentgen::Reply();
    qsizetype rows = 0;
    for (auto _ : state) {
        auto read = QtConcurrent::run([bytes = reply]() mutable {
            return GetComments::ReadPage(RedditAPICalls::ForReading(std::move(bytes)), QStringLiteral("user_5"),
                                         QStringLiteral("18n2k3a"));
        });
        const std::optional<GetComments::Flat> flat = read.result();
        ObservableCollection<modelComments::Data2> list;
        GetComments::Deliver(*flat, list);
        rows = list.Count();
        state.PauseTiming(); // the records' release is not the load's
        list.Clear();
        state.ResumeTiming();
    }
    state.counters["rows"] = double(rows);
}
} // namespace

BENCHMARK(BM_BareParse)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_FixOnly)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_FixAndRead)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_CommentPipeline)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// On the application thread, which the records are handed to, as the list's inserts are in the app.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
