// The UI thread's share of a 5,000-comment page from the finished reply to its records: what the
// loaders do now (hand the bytes to the pool, take the records back) against what the text path
// did on the UI thread (decode, four replace passes, encode), with a bare simdjson parse and walk
// of the same bytes as the floor, all in one run. Times are CPU time of the calling thread; the
// pool's work is not in them. Fixed iterations: the measured share is too small to pace the run.
#include "CommentGen.h"
#include "core/models/JsonMapping.h"
#include "core/models/RecordReaders.h"
#include "core/service/ReadOnPool.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <benchmark/benchmark.h>
#include <ctime>

namespace {
using commentgen::Reply;

double ThreadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

size_t Walk(simdjson::dom::element e)
{
    size_t n = 1;
    if (e.is_array())
        for (auto item : simdjson::dom::array(e))
            n += Walk(item);
    else if (e.is_object())
        for (auto field : simdjson::dom::object(e))
            n += field.key.size() + Walk(field.value);
    return n;
}

void BM_FloorBareSimdjsonWalk(benchmark::State &state)
{
    const QByteArray &bytes = Reply();
    for (auto _ : state) {
        const double start = ThreadSeconds();
        jsonmap::Element root;
        if (!jsonmap::Parse(bytes, root)) {
            state.SkipWithError("parse failed");
            return;
        }
        benchmark::DoNotOptimize(Walk(root));
        state.SetIterationTime(ThreadSeconds() - start);
    }
}

// The text path's UI-thread work, as it was.
void BM_UiThreadTextPath(benchmark::State &state)
{
    const QByteArray &bytes = Reply();
    for (auto _ : state) {
        const double start = ThreadSeconds();
        QString text = QString::fromUtf8(bytes);
        text.replace(QLatin1String("&amp;#x200B;"), QLatin1String(" "));
        text.replace(QLatin1String("[**"), QLatin1String("["));
        text.replace(QLatin1String("**]"), QLatin1String("]"));
        text.replace(QLatin1String("[ ]"), QLatin1String("[LINK]"));
        benchmark::DoNotOptimize(text.toUtf8());
        state.SetIterationTime(ThreadSeconds() - start);
    }
}

template <typename Reader>
void UiThreadShare(benchmark::State &state, Reader reader)
{
    const QByteArray &bytes = Reply();
    for (auto _ : state) {
        QEventLoop loop;
        std::optional<std::invoke_result_t<Reader, const QByteArray &>> result;
        const double start = ThreadSeconds();
        bool done = false;
        auto run = [&]() -> QCoro::Task<> {
            auto read = service::ReadOnPool(bytes, reader);
            result = co_await std::move(read);
            done = true;
            loop.quit();
        };
        auto task = run();
        if (!done) // a quick job may be over before the loop runs
            loop.exec();
        state.SetIterationTime(ThreadSeconds() - start);
        if (!result || !*result) {
            state.SkipWithError("reading failed");
            return;
        }
        // Freeing the records is not part of reading them: the page's last holders (the caller and
        // the finished future's watcher, deleted later) let go here, outside the measured time.
        result.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The loaders' path: from the finished reply's bytes to the comment records back on this thread.
void BM_UiThreadBytesPath(benchmark::State &state)
{
    UiThreadShare(state, [](const QByteArray &b) { return RecordReaders::ReadCommentPage(b); });
}

// The same hand-over with nothing read: what any pool job costs this thread.
void BM_UiThreadHandOverOnly(benchmark::State &state)
{
    UiThreadShare(state, [](const QByteArray &b) { return std::optional<qsizetype>(b.size()); });
}
} // namespace

BENCHMARK(BM_FloorBareSimdjsonWalk)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_UiThreadTextPath)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_UiThreadBytesPath)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(100);
BENCHMARK(BM_UiThreadHandOverOnly)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(100);

void RegisterPipelineBenchmarks();

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    RegisterPipelineBenchmarks();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
