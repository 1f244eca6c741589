// Generated comment pages mapped to comment records, against a bare simdjson parse and walk of the
// same bytes in the same run: a deep page of 5,000 comments (about 11 MB) and pages shaped like real
// ones (about a quarter of the comments at the top level) of 50, 200, 500 and 5,000 comments. The
// mapping runs as the app runs it (off the application thread, top-level comments shared among
// threads when the page is large enough, records handed to the application thread) and on one thread.
#include "core/models/RecordReaders.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <map>
#include <thread>
#include <random>
#include <string>
#include <vector>

namespace {
std::string Comment(int id, const std::string &parent, int depth, const std::string &body, const std::string &replies)
{
    const std::string idText = "k" + std::to_string(id);
    std::string html = "&lt;div class=\\\"md\\\"&gt;&lt;p&gt;" + body + "&lt;/p&gt;\\n&lt;/div&gt;";
    return R"({"kind":"t1","data":{"subreddit_id":"t5_2ssp3","approved_at_utc":null,"author_is_blocked":false,"comment_type":null,)"
           R"("awarders":[],"mod_reason_by":null,"banned_by":null,"author_flair_type":"text","total_awards_received":0,)"
           R"("subreddit":"AskHistorians","author_flair_template_id":null,"likes":)"
        + std::string(id % 7 == 0 ? "true" : "null") + R"(,"replies":)" + replies
        + R"(,"user_reports":[],"saved":false,"id":")" + idText
        + R"(","banned_at_utc":null,"mod_reason_title":null,"gilded":0,"archived":false,"collapsed_reason_code":null,)"
          R"("no_follow":false,"author":"user_)"
        + std::to_string(id % 977) + R"(","can_mod_post":false,"created_utc":1703081000.0,"send_replies":true,"parent_id":")" + parent
        + R"(","score":)" + std::to_string(id % 300 - 20)
        + R"(,"author_fullname":"t2_77xyz","approved_by":null,"mod_note":null,"all_awardings":[],"collapsed":false,"body":")" + body
        + R"(","edited":)" + std::string(id % 11 == 0 ? "1703085555.0" : "false")
        + R"(,"top_awarded_type":null,"author_flair_css_class":null,"name":"t1_)" + idText
        + R"(","is_submitter":false,"downs":0,"author_flair_richtext":[],"author_patreon_flair":false,"body_html":")" + html
        + R"(","removal_reason":null,"collapsed_reason":null,"distinguished":null,"associated_award":null,"stickied":false,)"
          R"("author_premium":false,"can_gild":true,"gildings":{},"unrepliable_reason":null,"author_flair_text_color":null,)"
          R"("score_hidden":false,"permalink":"/r/AskHistorians/comments/18n2k3a/why_did_roman_roads_last_others_didnt/)"
        + idText
        + R"(/","subreddit_type":"public","locked":false,"report_reasons":null,"created":1703081000.0,"author_flair_text":null,)"
          R"("treatment_tags":[],"link_id":"t3_18n2k3a","subreddit_name_prefixed":"r/AskHistorians","controversiality":)"
        + std::to_string(id % 13 == 0 ? 1 : 0) + R"(,"depth":)" + std::to_string(depth)
        + R"(,"author_flair_background_color":null,"collapsed_because_crowd_control":null,"mod_reports":[],"num_reports":null,"ups":)"
        + std::to_string(id % 300) + "}}";
}

std::string Listing(const std::string &children)
{
    return R"({"kind":"Listing","data":{"after":null,"dist":null,"modhash":"","geo_filter":"","children":[)" + children
           + R"(],"before":null}})";
}

struct Generator
{
    std::mt19937 rng{20231221};
    int next = 0;
    int limit = 5000;
    bool real = false; // a real page's shape: most threads short, many top-level comments

    std::string Body()
    {
        static const char *words[] = {"Roman", "roads", "were", "built", "in", "layers", "of", "gravel", "&amp;", "stone",
                                      "drained", "well", "and", "&gt;", "quoted", "sources", "show", "that", "the", "statumen"};
        std::uniform_int_distribution<int> len(25, 85), pick(0, 19);
        std::string body;
        const int n = len(rng);
        for (int i = 0; i < n; ++i) {
            body += words[pick(rng)];
            body += (i % 25 == 24) ? "\\n\\n" : " ";
        }
        return body;
    }

    // One comment and up to `fanout` replies below it, each nesting further while comments remain.
    std::string Tree(const std::string &parent, int depth)
    {
        const int id = next++;
        std::string replies = "\"\"";
        std::uniform_int_distribution<int> fan(0, real ? (depth == 0 ? 3 : depth < 4 ? 1 : 0) : depth < 6 ? 3 : 1);
        const int count = fan(rng);
        std::string children;
        for (int i = 0; i < count && next < limit; ++i) {
            if (!children.empty())
                children += ',';
            children += Tree("t1_k" + std::to_string(id), depth + 1);
        }
        if (!children.empty())
            replies = Listing(children);
        return Comment(id, parent, depth, Body(), replies);
    }

    std::string Page()
    {
        std::string top;
        while (next < limit) {
            if (!top.empty())
                top += ',';
            top += Tree("t3_18n2k3a", 0);
        }
        const std::string post = R"({"kind":"t3","data":{"id":"18n2k3a","name":"t3_18n2k3a","author":"ancient_curious",)"
                                 R"("title":"Why did Roman roads last?","selftext":"","is_self":true,"score":2451,"num_comments":5000,)"
                                 R"("created":1703080000.0,"created_utc":1703080000.0,"edited":false,"likes":null}})";
        return "[" + Listing(post) + "," + Listing(top) + "]";
    }
};

// comments 0: the deep 5,000-comment page; else a real-shaped page of that many comments.
const QByteArray &Reply(int comments = 0)
{
    static std::map<int, QByteArray> pages;
    auto it = pages.find(comments);
    if (it == pages.end()) {
        Generator generator;
        generator.limit = comments ? comments : 5000;
        generator.real = comments != 0;
        const std::string page = generator.Page();
        QByteArray b;
        b.reserve(qsizetype(page.size() + simdjson::SIMDJSON_PADDING));
        b.append(page.data(), qsizetype(page.size()));
        it = pages.emplace(comments, std::move(b)).first;
    }
    return it->second;
}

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
