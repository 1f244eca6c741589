// A 100-post page as the post list gets it: the reply read into records, built into posts and
// marked from a 2,000-entry viewed history; against a bare simdjson parse and walk of the same bytes.
#include "core/models/PostCollectionBuilder.h"
#include "core/models/RecordReaders.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <benchmark/benchmark.h>
#include <simdjson.h>

namespace {
// The fixture's twenty kinds five times over, each copy with its own ids.
QByteArray Page()
{
    QFile file(QStringLiteral(KINDS_FIXTURE));
    // Without the fixture there is nothing to measure, so the run ends here.
    if (!file.open(QIODevice::ReadOnly))
        std::abort();
    QJsonObject listing = QJsonDocument::fromJson(file.readAll()).object();
    QJsonObject data = listing.value("data").toObject();
    const QJsonArray kinds = data.value("children").toArray();
    QJsonArray children;
    for (int copy = 0; copy < 5; ++copy) {
        for (const auto &kind : kinds) {
            QJsonObject child = kind.toObject();
            QJsonObject post = child.value("data").toObject();
            // The copy's number is appended, so an id "ab" becomes "ab0" to "ab4". The last five
            // ids in the history end in such a digit too.
            post.insert("id", post.value("id").toString() + QString::number(copy));
            // Qt's JSON objects are values, so a change to the extracted post reaches the page
            // only when it is put back at each level, here and again after the loop.
            child.insert("data", post);
            children.append(child);
        }
    }
    data.insert("children", children);
    listing.insert("data", data);
    // Compact output leaves no indentation for the parsers to skip.
    return QJsonDocument(listing).toJson(QJsonDocument::Compact);
}

// Built on the first call and kept, so the benchmarks share the same bytes.
const QByteArray &Bytes()
{
    static const QByteArray bytes = Page();
    return bytes;
}

// Holds 2,005 entries once filled: old0 to old1999, then the five named ones.
const QList<std::optional<ViewedPostModel>> &History()
{
    static const auto history = [] {
        QList<std::optional<ViewedPostModel>> h;
        for (int i = 0; i < 2000; ++i)
            h.append(ViewedPostModel{QStringLiteral("old%1").arg(i), i % 50, QStringLiteral("1703000000")});
        // A quarter of the page was seen before.
        for (const char *id : {"up50", "ir21", "gifv2", "self3", "web4"})
            h.append(ViewedPostModel{QString::fromLatin1(id), 3, QStringLiteral("1703000000")});
        return h;
    }();
    return history;
}

// Counts every value, containers included but not keys: {"a":[1,2]} gives 4, for the object, the
// array and two numbers. The sum depends on each value, so the visits cannot be dropped as unused
// work.
size_t Walk(simdjson::dom::element e)
{
    size_t n = 1;
    if (e.is_object()) {
        for (auto field : simdjson::dom::object(e))
            n += Walk(field.value);
    } else if (e.is_array()) {
        for (auto item : simdjson::dom::array(e))
            n += Walk(item);
    }
    return n;
}
} // namespace

static void BM_BareSimdjsonWalk(benchmark::State &state)
{
    // Kept across iterations so that its buffers are reused. An element points into the parser and
    // is valid only until the next parse.
    simdjson::dom::parser parser;
    for (auto _ : state) {
        simdjson::dom::element root = parser.parse(Bytes().constData(), size_t(Bytes().size()));
        benchmark::DoNotOptimize(Walk(root));
    }
}

static void BM_ReadBuildMark(benchmark::State &state)
{
    for (auto _ : state) {
        auto listing = RecordReaders::ReadListing(Bytes());
        // Made anew in each iteration, so preparing the history counts towards the time of a page.
        const PostCollectionBuilder::ViewedHistory viewed(History());
        const auto posts = PostCollectionBuilder::Build(*listing, PostBuildState{});
        for (const auto &post : *posts)
            viewed.Mark(*post);
        // A page with posts missing would look faster than it is, so any count but 100 is reported
        // as an error.
        if (posts->Count() != 100)
            state.SkipWithError("page not built whole");
        benchmark::DoNotOptimize(posts.get());
    }
}

static void BM_BuildOnly(benchmark::State &state)
{
    // Read once outside the loop, which leaves the JSON work out of this figure.
    const auto read = RecordReaders::ReadListing(Bytes());
    for (auto _ : state) {
        // Each build gets its own copy of the listing, and making that copy is part of the
        // measured time.
        auto listing = *read;
        benchmark::DoNotOptimize(PostCollectionBuilder::Build(listing, PostBuildState{}).get());
    }
}

// Each benchmark repeats for at least a second, which steadies the average of such short runs.
BENCHMARK(BM_BareSimdjsonWalk)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_ReadBuildMark)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_BuildOnly)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK_MAIN();
