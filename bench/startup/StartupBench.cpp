// Starts the app and the trivial window in turn, pair by pair, and compares: the time from process
// start to the app's first frame and to its first frame showing posts, each against the trivial
// window's first frame, and the app's resident set 2 s after the posts show against the trivial
// window's 2 s after its first frame. Each program prints its own figures (see FirstFrameReport.h).
// Ratios are taken per pair; the median and the range of each are printed.
#include <QCoreApplication>
#include <QProcess>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <vector>

namespace {
struct Figures {
    double ms = 0;  // start to the reported frame
    double kib = 0; // resident set, when asked for
};

std::optional<Figures> Run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const auto start = std::chrono::steady_clock::now();
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return std::nullopt;
    const QByteArray out = process.readAllStandardOutput();
    const long long startNs = std::chrono::duration_cast<std::chrono::nanoseconds>(start.time_since_epoch()).count();
    Figures figures;
    bool frame = false;
    for (const QByteArray &line : out.split('\n')) {
        const QList<QByteArray> words = line.trimmed().split(' ');
        if (words.size() != 2)
            continue;
        if (words[0] == "first-frame" || words[0] == "first-posts") {
            figures.ms = double(words[1].toLongLong() - startNs) / 1e6;
            frame = true;
        } else if (words[0] == "rss-kib") {
            figures.kib = words[1].toDouble();
        }
    }
    if (!frame)
        return std::nullopt;
    return figures;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Row {
    const char *name;
    QStringList app;
    QStringList trivial;
    bool memory;
    std::vector<double> appValues, trivialValues, ratios;
};
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 10;
    const QString app = QStringLiteral(BRINDLECAP_APP), trivial = QStringLiteral(BRINDLECAP_TRIVIAL);
    std::vector<Row> rows = {
        {"start to first frame", {QStringLiteral("--demo"), QStringLiteral("--report-first-frame")}, {}, false, {}, {}, {}},
        {"start to first post list", {QStringLiteral("--demo"), QStringLiteral("--report-first-posts")}, {}, false, {}, {}, {}},
        {"resident set 2 s after", {QStringLiteral("--demo"), QStringLiteral("--report-first-posts"), QStringLiteral("--report-memory")},
         {QStringLiteral("--report-memory")}, true, {}, {}, {}},
    };
    // One warm-up of each: the first start pays for cold caches.
    Run(trivial, {});
    Run(app, rows[1].app);
    for (int i = 0; i < rounds; ++i) {
        for (Row &row : rows) {
            const auto t = Run(trivial, row.trivial);
            const auto a = Run(app, row.app);
            if (!t || !a) {
                std::fprintf(stderr, "round %d, %s: a program did not report\n", i, row.name);
                return 1;
            }
            const double tv = row.memory ? t->kib / 1024 : t->ms, av = row.memory ? a->kib / 1024 : a->ms;
            row.trivialValues.push_back(tv);
            row.appValues.push_back(av);
            row.ratios.push_back(av / tv);
        }
    }
    std::printf("%d rounds, the two programs started in turn; medians, ratio per pair (min-max)\n", rounds);
    for (const Row &row : rows) {
        const auto [lo, hi] = std::minmax_element(row.ratios.begin(), row.ratios.end());
        std::printf("  %-26s app %7.1f %s  trivial %7.1f %s  ratio %5.2fx (%.2f-%.2f)\n", row.name, Median(row.appValues),
                    row.memory ? "MiB" : "ms ", Median(row.trivialValues), row.memory ? "MiB" : "ms ", Median(row.ratios), *lo, *hi);
    }
    return 0;
}
