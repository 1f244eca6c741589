// The pool's job for one reply (the display fixes, the UTF-8 check, the records, the comment rows),
// on this thread, against a bare simdjson parse and walk of the same bytes in the same run; and the
// display fixes alone against the same walk, apart and paired round by round. Pages: the comment
// page and listings the project keeps as fixtures, generated real-shaped comment pages of 50, 200
// and 500 comments, and the generated 5,000-comment pages (deep and real-shaped).
#include "CommentGen.h"
#include "core/models/JsonMapping.h"
#include "core/models/RecordReaders.h"
#include "core/service/GetComments.h"
#include "core/service/ReadOnPool.h"

#include <QFile>
#include <algorithm>
#include <chrono>
#include <benchmark/benchmark.h>
#include <cstdlib>

namespace {
size_t Walk(simdjson::dom::element e)
{
    switch (e.type()) {
    case simdjson::dom::element_type::ARRAY: {
        size_t n = 1;
        for (auto item : simdjson::dom::array(e))
            n += Walk(item);
        return n;
    }
    case simdjson::dom::element_type::OBJECT: {
        size_t n = 1;
        for (auto field : simdjson::dom::object(e))
            n += field.key.size() + Walk(field.value);
        return n;
    }
    case simdjson::dom::element_type::STRING:
        return std::string_view(e).size();
    default:
        return 1;
    }
}

QByteArray Padded(const QByteArray &bytes)
{
    QByteArray b;
    b.reserve(bytes.size() + 64);
    b.append(bytes);
    return b;
}

QByteArray Fixture(const char *relative)
{
    QFile file(QStringLiteral(BRINDLECAP_SOURCE_DIR "/") + QString::fromLatin1(relative));
    if (!file.open(QIODevice::ReadOnly)) {
        fprintf(stderr, "missing fixture %s\n", relative);
        std::exit(1);
    }
    return Padded(file.readAll());
}

enum class Kind { Comments, Listing };

struct Page {
    const char *name;
    Kind kind;
    QByteArray bytes;
};

const std::vector<Page> &Pages()
{
    static const std::vector<Page> pages = [] {
        std::vector<Page> p;
        p.push_back({"comments_fixture", Kind::Comments, Fixture("tests/fixtures/replies/comments_page.json")});
        for (int n : {50, 200, 500, 5000})
            p.push_back({nullptr, Kind::Comments, commentgen::Reply(n)});
        p[1].name = "comments_50";
        p[2].name = "comments_200";
        p[3].name = "comments_500";
        p[4].name = "comments_5000";
        p.push_back({"comments_5000_deep", Kind::Comments, commentgen::Reply(0)});
        p.push_back({"listing_subreddit", Kind::Listing, Fixture("tests/fixtures/replies/listing_subreddit.json")});
        p.push_back({"listing_kinds", Kind::Listing, Fixture("tests/fixtures/replies/listing_kinds.json")});
        p.push_back({"listing_frontpage", Kind::Listing, Fixture("tools/fakeservice/demo/frontpage/posts/page1.json")});
        p.push_back({"listing_submitted", Kind::Listing, Fixture("tools/fakeservice/demo/user/quietfern/submitted/page1.json")});
        return p;
    }();
    return pages;
}

void BareWalk(benchmark::State &state, const Page &page)
{
    for (auto _ : state) {
        jsonmap::Element root;
        if (!jsonmap::Parse(page.bytes, root)) {
            state.SkipWithError("parse failed");
            return;
        }
        benchmark::DoNotOptimize(Walk(root));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * page.bytes.size());
}

void FixesOnly(benchmark::State &state, const Page &page)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(RedditAPICalls::ForReading(page.bytes));
    state.SetBytesProcessed(int64_t(state.iterations()) * page.bytes.size());
}

// As the comment load's and the listing load's pool jobs read them; the records are dropped after
// `read` stops the clock (freeing them is not reading them). False when the page does not read.
template <typename Stop>
bool ReadOnce(const Page &page, Stop stop)
{
    static const std::optional<QString> account = QStringLiteral("someone");
    auto comments = [](const QByteArray &bytes) { return GetComments::ReadPage(bytes, account, QStringLiteral("18n2k3a")); };
    auto listing = [](const QByteArray &bytes) { return RecordReaders::ReadListing(bytes); };
    bool read = false;
    if (page.kind == Kind::Comments) {
        auto flat = service::FixAndRead(page.bytes, comments);
        stop();
        read = flat.has_value();
    } else {
        auto posts = service::FixAndRead(page.bytes, listing);
        stop();
        read = posts.has_value();
    }
    free(malloc(64 * 1024)); // glibc's merge of the freed chunks, now rather than in the next round
    return read;
}

void ToRecords(benchmark::State &state, const Page &page)
{
    for (auto _ : state) {
        if (!ReadOnce(page, [&state] { state.PauseTiming(); })) {
            state.SkipWithError("reading failed");
            return;
        }
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * page.bytes.size());
}

// The walk, the fixes and the records in turn in every round, each timed on its own: a shared
// machine's load falls on the three alike, so the medians of the rounds' ratios (records_per_walk,
// fixes_per_walk) are steadier than ratios of separate runs.
void Paired(benchmark::State &state, const Page &page)
{
    using Clock = std::chrono::steady_clock;
    std::vector<double> records, fixes;
    for (auto _ : state) {
        const auto start = Clock::now();
        jsonmap::Element root;
        if (!jsonmap::Parse(page.bytes, root)) {
            state.SkipWithError("parse failed");
            return;
        }
        benchmark::DoNotOptimize(Walk(root));
        const auto walked = Clock::now();
        benchmark::DoNotOptimize(RedditAPICalls::ForReading(page.bytes));
        const auto fixed = Clock::now();
        Clock::time_point read;
        if (!ReadOnce(page, [&read] { read = Clock::now(); })) {
            state.SkipWithError("reading failed");
            return;
        }
        const double walk = std::chrono::duration<double>(walked - start).count();
        fixes.push_back(std::chrono::duration<double>(fixed - walked).count() / walk);
        records.push_back(std::chrono::duration<double>(read - fixed).count() / walk);
        state.SetIterationTime(std::chrono::duration<double>(read - start).count());
    }
    const auto median = [](std::vector<double> &values) {
        std::sort(values.begin(), values.end());
        return values.empty() ? 0.0 : values[values.size() / 2];
    };
    state.counters["records_per_walk"] = median(records);
    state.counters["fixes_per_walk"] = median(fixes);
}

struct Registration {
    Registration()
    {
        for (size_t i = 0; i < Pages().size(); ++i) {
            const Page *page = &Pages()[i];
            const std::string name = page->name;
            benchmark::RegisterBenchmark(("Pipeline/" + name + "/walk").c_str(), [page](benchmark::State &s) { BareWalk(s, *page); })
                ->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark(("Pipeline/" + name + "/fixes").c_str(), [page](benchmark::State &s) { FixesOnly(s, *page); })
                ->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark(("Pipeline/" + name + "/records").c_str(), [page](benchmark::State &s) { ToRecords(s, *page); })
                ->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark(("Pipeline/" + name + "/paired").c_str(), [page](benchmark::State &s) { Paired(s, *page); })
                ->UseManualTime()
                ->Unit(benchmark::kMicrosecond);
        }
    }
};
} // namespace

// Registered from main: the pages need the application object's thread for their records.
void RegisterPipelineBenchmarks()
{
    static Registration registration;
}
