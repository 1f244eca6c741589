// The pool's job for one reply (the display fixes, the UTF-8 check, the records, the comment rows),
// on this thread, against a bare simdjson parse and walk of the same bytes in the same run; and the
// display fixes alone against the same walk. Pages: the comment page and listings the project keeps
// as fixtures, generated real-shaped comment pages of 50, 200 and 500 comments, and the generated
// 5,000-comment pages (deep and real-shaped).
#include "CommentGen.h"
#include "core/models/JsonMapping.h"
#include "core/models/RecordReaders.h"
#include "core/service/GetComments.h"
#include "core/service/ReadOnPool.h"

#include <QFile>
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

// As the comment load's and the listing load's pool jobs read them.
void ToRecords(benchmark::State &state, const Page &page)
{
    const std::optional<QString> account = QStringLiteral("someone");
    auto comments = [&account](const QByteArray &bytes) {
        return GetComments::ReadPage(bytes, account, QStringLiteral("18n2k3a"));
    };
    auto listing = [](const QByteArray &bytes) { return RecordReaders::ReadListing(bytes); };
    for (auto _ : state) {
        if (page.kind == Kind::Comments) {
            auto flat = service::FixAndRead(page.bytes, comments);
            if (!flat) {
                state.SkipWithError("reading failed");
                return;
            }
            state.PauseTiming(); // freeing the records is not reading them
            flat.reset();
            free(malloc(64 * 1024)); // glibc's merge of the freed chunks, now rather than in the next round
            state.ResumeTiming();
        } else {
            auto posts = service::FixAndRead(page.bytes, listing);
            if (!posts) {
                state.SkipWithError("reading failed");
                return;
            }
            state.PauseTiming();
            posts.reset();
            free(malloc(64 * 1024));
            state.ResumeTiming();
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * page.bytes.size());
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
        }
    }
};
} // namespace

// Registered from main: the pages need the application object's thread for their records.
void RegisterPipelineBenchmarks()
{
    static Registration registration;
}
