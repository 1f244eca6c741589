// Markdown on screen: the render tree alone, then tree, items and layout in the control, each
// against plain TextEdit items holding the same texts at the same width (the floor).
#include "Inputs.h"
#include "markdown/Display/XamlRenderer.h"
#include "markdown/MarkdownTextBlock.h"

#include <QFont>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <memory>

namespace {

constexpr double Width = 560;

QStringList Bodies(int count)
{
    QStringList bodies;
    for (const std::string &body : benchinputs::CommentCorpus(count))
        bodies << QString::fromStdString(body);
    return bodies;
}

QQmlEngine &Engine()
{
    static auto *engine = new QQmlEngine(QCoreApplication::instance());
    return *engine;
}

// The texts the control shows for each body, one list per body.
std::vector<QStringList> ShownTexts(const QStringList &bodies)
{
    std::vector<QStringList> texts;
    for (const QString &body : bodies) {
        Markdown::MarkdownTextBlock view;
        view.setWidth(Width);
        view.setMarkdown(body);
        texts.push_back(view.TextItemTexts());
    }
    return texts;
}

// The font the control gives body text (the theme's), so the floor shapes the same glyphs.
QFont ShownFont()
{
    Markdown::MarkdownTextBlock view;
    view.setWidth(Width);
    view.setMarkdown(QStringLiteral("x"));
    return view.TextItems().constFirst()->property("font").value<QFont>();
}

void TreeOnly(benchmark::State &state, const QStringList &bodies)
{
    const Markdown::Display::RenderStyle style = Markdown::Display::DefaultRenderStyle();
    for (auto _ : state) {
        for (const QString &body : bodies) {
            Markdown::Parse::MarkdownDocument document;
            document.Parse(body);
            Markdown::Display::CountingLinkRegister links;
            auto tree = Markdown::Display::XamlRenderer(document, links, style).Render();
            benchmark::DoNotOptimize(tree.get());
        }
    }
}

void ControlBody(const QString &body)
{
    auto view = std::make_unique<Markdown::MarkdownTextBlock>();
    view->setWidth(Width);
    view->setMarkdown(body);
    benchmark::DoNotOptimize(view->implicitHeight());
}

void Control(benchmark::State &state, const QStringList &bodies)
{
    for (auto _ : state) {
        for (const QString &body : bodies)
            ControlBody(body);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Plain text items of one body's texts.
class FloorItems
{
public:
    explicit FloorItems(const QFont &font) : m_component(&Engine())
    {
        m_component.setData(QStringLiteral("import QtQuick\nTextEdit { readOnly: true; textFormat: TextEdit.PlainText; "
                                           "wrapMode: TextEdit.Wrap; font.family: \"%1\"; font.pixelSize: %2 }\n")
                                .arg(font.family())
                                .arg(font.pixelSize())
                                .toUtf8(),
                            QUrl(QStringLiteral("qrc:/floor.qml")));
    }

    void Body(const QStringList &texts)
    {
        auto holder = std::make_unique<QQuickItem>();
        for (const QString &text : texts) {
            auto *item = qobject_cast<QQuickItem *>(m_component.create());
            item->setParent(holder.get());
            item->setParentItem(holder.get());
            item->setWidth(Width);
            item->setProperty("text", text);
            benchmark::DoNotOptimize(item->property("contentHeight"));
        }
    }

private:
    QQmlComponent m_component;
};

void Floor(benchmark::State &state, const std::vector<QStringList> &texts, const QFont &font)
{
    FloorItems floor(font);
    for (auto _ : state) {
        for (const QStringList &body : texts)
            floor.Body(body);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The control and the floor body by body in turn, each timed on its own: a machine shared with
// other work slows both alike, so their ratio holds where the two separate figures drift apart.
void Paired(benchmark::State &state, const QStringList &bodies, const std::vector<QStringList> &texts,
            const QFont &font)
{
    using Clock = std::chrono::steady_clock;
    FloorItems floor(font);
    Clock::duration control{}, plain{};
    // Whichever goes second finds the body's glyphs and shapes in the caches: each body goes
    // first every other iteration.
    bool controlFirst = false;
    for (auto _ : state) {
        for (qsizetype i = 0; i < bodies.size(); ++i) {
            controlFirst = !controlFirst;
            const auto start = Clock::now();
            if (controlFirst)
                ControlBody(bodies[i]);
            else
                floor.Body(texts[size_t(i)]);
            const auto middle = Clock::now();
            if (controlFirst)
                floor.Body(texts[size_t(i)]);
            else
                ControlBody(bodies[i]);
            const auto end = Clock::now();
            control += controlFirst ? middle - start : end - middle;
            plain += controlFirst ? end - middle : middle - start;
        }
        // An even count would give each body the same turn every iteration.
        if (bodies.size() % 2 == 0)
            controlFirst = !controlFirst;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    state.counters["ratio"] = double(control.count()) / double(plain.count());
}

// Layout growth: a shape that nests (a deep list, a large table) against the same texts without
// it, each body timed in turn as in Paired. A constant ratio across sizes is linear growth.
void Growth(benchmark::State &state, const QString &shape, const QString &anchor, double items)
{
    using Clock = std::chrono::steady_clock;
    Clock::duration nested{}, flat{};
    bool shapeFirst = false;
    for (auto _ : state) {
        shapeFirst = !shapeFirst;
        const auto start = Clock::now();
        ControlBody(shapeFirst ? shape : anchor);
        const auto middle = Clock::now();
        ControlBody(shapeFirst ? anchor : shape);
        const auto end = Clock::now();
        nested += shapeFirst ? middle - start : end - middle;
        flat += shapeFirst ? end - middle : middle - start;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    state.counters["ratio"] = double(nested.count()) / double(flat.count());
    state.counters["us_per_item"] =
        std::chrono::duration<double, std::micro>(nested).count() / double(state.iterations()) / items;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_CONTROLS_STYLE", "Material");
    QGuiApplication app(argc, argv);
    const QStringList comments = Bodies(500);
    const QStringList sideBar{QString::fromStdString(benchinputs::SideBar())};
    const std::vector<QStringList> commentTexts = ShownTexts(comments);
    const std::vector<QStringList> sideBarTexts = ShownTexts(sideBar);
    const QFont font = ShownFont();

    benchmark::RegisterBenchmark("Tree/500comments", TreeOnly, comments)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Floor/500comments", Floor, commentTexts, font)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Control/500comments", Control, comments)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Floor/sidebar", Floor, sideBarTexts, font)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Control/sidebar", Control, sideBar)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Paired/500comments", Paired, comments, commentTexts, font)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Paired/sidebar", Paired, sideBar, sideBarTexts, font)->Unit(benchmark::kMillisecond);
    for (int depth : {10, 20, 40, 60}) {
        benchmark::RegisterBenchmark(("Growth/nested-list/" + std::to_string(depth)).c_str(), Growth,
                                     QString::fromStdString(benchinputs::NestedList(depth)),
                                     QString::fromStdString(benchinputs::FlatList(depth)), double(depth))
            ->Unit(benchmark::kMillisecond);
    }
    for (int kb : {4, 40, 400}) {
        const std::string table = benchinputs::Table(kb * 1024);
        const double cells = double(std::count(table.begin(), table.end(), '|'));
        benchmark::RegisterBenchmark(("Growth/table-KB/" + std::to_string(kb)).c_str(), Growth,
                                     QString::fromStdString(table),
                                     QString::fromStdString(benchinputs::TableCellsAsParagraphs(kb * 1024)), cells)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
