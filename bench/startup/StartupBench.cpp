// Starts the app and the trivial window in turn and compares their times from process start to
// the first frame. Each program prints the monotonic clock at its first frame.
#include <QCoreApplication>
#include <QProcess>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <vector>

namespace {
std::optional<double> FirstFrameMs(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const auto start = std::chrono::steady_clock::now();
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return std::nullopt;
    const QByteArray out = process.readAllStandardOutput();
    const int at = out.indexOf("first-frame ");
    if (at < 0)
        return std::nullopt;
    const long long frameNs = out.mid(at + 12).trimmed().split('\n').first().toLongLong();
    const long long startNs = std::chrono::duration_cast<std::chrono::nanoseconds>(start.time_since_epoch()).count();
    return (frameNs - startNs) / 1e6;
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
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 20;
    std::vector<double> trivial, app;
    // One warm-up of each: the first start pays for cold caches.
    FirstFrameMs(QStringLiteral(BRINDLECAP_TRIVIAL), {});
    FirstFrameMs(QStringLiteral(BRINDLECAP_APP), {QStringLiteral("--report-first-frame")});
    for (int i = 0; i < rounds; ++i) {
        const auto t = FirstFrameMs(QStringLiteral(BRINDLECAP_TRIVIAL), {});
        const auto a = FirstFrameMs(QStringLiteral(BRINDLECAP_APP), {QStringLiteral("--report-first-frame")});
        if (!t || !a) {
            std::fprintf(stderr, "round %d: a program did not report its first frame\n", i);
            return 1;
        }
        trivial.push_back(*t);
        app.push_back(*a);
    }
    const double floor = Median(trivial), measured = Median(app);
    std::printf("first frame, median of %d runs each, started in turn\n", rounds);
    std::printf("  trivial Material window  %7.1f ms\n", floor);
    std::printf("  brindlecap               %7.1f ms\n", measured);
    std::printf("  ratio                    %7.2fx\n", measured / floor);
    return 0;
}
