// Memory over navigation: starts the app ROUNDS times, each opening POSTS posts of the demo by their
// links and going back (--report-navigation, see NavigationReport.h): posts of every kind, picked
// evenly from the demo's comment pages under 1 MB (the long threads are measured elsewhere). Per
// step it prints the medians of the resident set, the heap in use and the heap held, each against
// the front page's in the same run, and the growth from the fifth and from the middle post on (after the
// first few: the first picture, video and web page each load their stacks once).
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

namespace {
struct Step {
    double rss = 0, heap = 0, held = 0; // MiB
};

// The permalinks of `count` of the demo's posts, spread over its comment pages.
QStringList Permalinks(int count)
{
    QDir pages(QStringLiteral(BRINDLECAP_DEMO_DATA "/comments"));
    QStringList all;
    for (const QFileInfo &page : pages.entryInfoList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
        if (page.size() > 1024 * 1024)
            continue;
        QFile file(page.filePath());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QJsonValue post = QJsonDocument::fromJson(file.readAll()).array().at(0)["data"]["children"][0]["data"];
        // Links a user could follow: the demo's odd slugs (line breaks, spaces) test other things.
        const QString link = post["permalink"].toString();
        if (link.startsWith(QLatin1String("/r/")) && std::all_of(link.begin(), link.end(), [](QChar c) { return c > u' ' && c < u'\x7f'; }))
            all << link;
    }
    QStringList picked;
    for (int i = 0; i < count && !all.isEmpty(); ++i)
        picked << all.at(int(qint64(i) * all.size() / count));
    return picked;
}

std::vector<Step> Run(const QString &program, const QStringList &links)
{
    const int posts = int(links.size());
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, {QStringLiteral("--demo"), QStringLiteral("--report-navigation"), links.join(QLatin1Char(' '))});
    if (!process.waitForFinished(600000) || process.exitCode() != 0)
        return {};
    std::vector<Step> steps;
    for (const QByteArray &line : process.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> w = line.trimmed().split(' ');
        if (w.size() == 8 && w[0] == "nav" && w[1].toInt() == int(steps.size()))
            steps.push_back({w[3].toDouble() / 1024, w[5].toDouble() / 1024, w[7].toDouble() / 1024});
    }
    return int(steps.size()) == posts + 1 ? steps : std::vector<Step>{};
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    const QStringList links = Permalinks(argc > 2 ? std::max(6, atoi(argv[2])) : 20);
    const int posts = int(links.size());
    if (posts < 6) {
        std::fprintf(stderr, "the demo data has too few posts\n");
        return 1;
    }
    std::vector<std::vector<Step>> runs;
    for (int i = 0; i < rounds; ++i) {
        auto steps = Run(QStringLiteral(BRINDLECAP_APP), links);
        if (steps.empty()) {
            std::fprintf(stderr, "round %d: the app did not report every step\n", i);
            return 1;
        }
        runs.push_back(std::move(steps));
    }
    std::printf("%d rounds of %d posts opened by link and left; medians (MiB), ratio to the front page\n", rounds, posts);
    std::printf("  %4s %9s %6s %9s %6s %9s %6s\n", "post", "rss", "ratio", "heap", "ratio", "held", "ratio");
    for (int s = 0; s <= posts; ++s) {
        std::vector<double> rss, heap, held, rr, hr, ar;
        for (const auto &run : runs) {
            rss.push_back(run[s].rss);
            heap.push_back(run[s].heap);
            held.push_back(run[s].held);
            rr.push_back(run[s].rss / run[0].rss);
            hr.push_back(run[s].heap / run[0].heap);
            ar.push_back(run[s].held / run[0].held);
        }
        std::printf("  %4d %9.1f %6.3f %9.1f %6.3f %9.1f %6.3f\n", s, Median(rss), Median(rr), Median(heap), Median(hr), Median(held),
                    Median(ar));
    }
    // After the first few: from the fifth post, and from the middle one, to the last, per round (min-max).
    for (const int from : {5, posts / 2}) {
        std::map<const char *, std::vector<double>> growth;
        for (const auto &run : runs) {
            growth["rss"].push_back(run[posts].rss / run[from].rss);
            growth["heap"].push_back(run[posts].heap / run[from].heap);
            growth["held"].push_back(run[posts].held / run[from].held);
        }
        for (const auto &[name, values] : growth) {
            const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
            std::printf("  %-4s from post %d to %d: %+.1f %% (%+.1f to %+.1f %%)\n", name, from, posts, (Median(values) - 1) * 100,
                        (*lo - 1) * 100, (*hi - 1) * 100);
        }
    }
    return 0;
}
