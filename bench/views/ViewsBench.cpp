// Frame times of the post list's cards, the comment rows, the inbox's reply rows and the profile's
// post cards while they scroll at flick speed, offscreen with the software renderer: each frame is
// one scroll step plus the window's polish, sync and render (start to swap), all on the UI thread.
// The floor is the same scroll over plain rectangles. Counters: max_frame_ms, p99_frame_ms,
// frames_over_16ms, and for the comment lists the most rows alive at once (live_rows); for a
// collapse and a show of the comment list's longest thread through the row's button and the view
// model's handlers, the list's model changes (collapse_model_changes, show_model_changes) and those
// frames' times (collapse_frame_ms, show_frame_ms, medians of seven rounds).
#include "CommentGen.h"
#include "core/models/CommentRecords.h"
#include "core/models/ObservableCollection.h"
#include "core/models/ViewRecords.h"
#include "core/service/GetComments.h"
#include "core/service/RedditAPICalls.h"
#include "core/session/ServiceHosts.h"
#include "core/viewmodel/MainPageViewModel.h"
#include "platform/ApplicationData.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>

Q_IMPORT_QML_PLUGIN(Brindlecap_PlatformPlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_Core_ModelsPlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_MarkdownPlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_ConvertersPlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_CustomControlsPlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_ViewsPlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_Views_MessagingPlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_AttachedPropertiesPlugin)

namespace {
// A flick: about 4,000 px a second at 60 frames a second.
constexpr qreal kStep = 66;
constexpr int kFrames = 240;

QTemporaryDir &Pictures()
{
    static QTemporaryDir dir;
    return dir;
}

// A preview picture on disk, as large as the service's previews.
QString Picture(int i)
{
    const QString path = Pictures().filePath(QStringLiteral("p%1.jpg").arg(i % 8));
    if (!QFile::exists(path)) {
        QImage image(1080, 720, QImage::Format_RGB32);
        image.fill(QColor::fromHsv((i * 45) % 360, 160, 200));
        image.save(path);
    }
    return QUrl::fromLocalFile(path).toString();
}

ObservableCollection<SubRedditPost> &Posts()
{
    static ObservableCollection<SubRedditPost> posts;
    if (posts.IsEmpty()) {
        for (int i = 0; i < 100; ++i) {
            auto post = std::make_shared<SubRedditPost>();
            const int kind = i % 10;
            post->setTitle(QStringLiteral("Post %1 of the demo kinds, with a title long enough to wrap onto a second line").arg(i));
            post->setAuthor(QStringLiteral("quietfern"));
            post->setDomain(QStringLiteral("i.redd.it"));
            post->setScore(100 + i);
            post->setNum_comments(i * 3);
            post->setCreated(1703079000.0);
            post->setIsImage(kind == 0);
            post->setIsGif(kind == 1);
            post->setIsVideo(kind == 2 || kind == 6);
            post->setIsAlbum(kind == 3);
            post->setIsLink(kind == 4);
            post->setIsSelfPost(kind == 5 || kind == 7);
            post->setNsfw(kind == 8);
            post->setIsSticky(i == 0);
            post->setHasPreview(kind < 5 || kind == 8);
            if (post->hasPreview())
                post->setPreviewUrl(Picture(i));
            post->setIsLinkFlairPresent(i % 3 == 0);
            post->setLinkFlair(QStringLiteral("Photo"));
            post->setUpvoted(false);
            post->setDownvoted(false);
            post->setSaved(false);
            if (i % 4 == 1) {
                AllAwardsModel award;
                award.count = 2;
                post->setAll_awardings(std::make_shared<QList<AllAwardsModel>>(QList<AllAwardsModel>{award}));
            }
            posts.Add(post);
        }
    }
    return posts;
}

std::shared_ptr<ObservableCollection<modelComments::Data2>> CommentList()
{
    static const auto list = std::make_shared<ObservableCollection<modelComments::Data2>>();
    if (list->IsEmpty()) {
        const auto flat = GetComments::ReadPage(RedditAPICalls::ForReading(commentgen::Reply()), QStringLiteral("user_5"),
                                                QStringLiteral("18n2k3a"));
        if (flat)
            GetComments::Deliver(*flat, *list);
    }
    return list;
}

// The inbox's comment replies: the generated thread's rows with the fields a reply carries, every
// third one unread, some gilded, some of them the account's own.
ObservableCollection<modelComments::Data2> &InboxReplies()
{
    static ObservableCollection<modelComments::Data2> list;
    if (list.IsEmpty()) {
        ObservableCollection<modelComments::Data2> thread;
        const auto flat = GetComments::ReadPage(RedditAPICalls::ForReading(commentgen::Reply()), QStringLiteral("user_5"),
                                                QStringLiteral("18n2k3a"));
        if (flat)
            GetComments::Deliver(*flat, thread);
        for (int i = 0; i < std::min(100, int(thread.Count())); ++i) {
            const auto reply = thread.At(i);
            reply->setLink_title(QStringLiteral("Harbour at first light, reply %1 of the inbox").arg(i));
            reply->setSubreddit(QStringLiteral("pics"));
            reply->setLink_id(QStringLiteral("t3_18n2k3a"));
            reply->setNew(i % 3 == 0);
            reply->setGilded(i % 7 == 0 ? 1 : 0);
            reply->setIsCommenter(i % 5 == 0);
            list.Add(reply);
        }
    }
    return list;
}

ObservableCollection<modelComments::Data2> &Comments()
{
    return *CommentList();
}

// The top-level row with the most rows under it.
qsizetype LongestThread(const ObservableCollection<modelComments::Data2> &list)
{
    qsizetype best = -1;
    qsizetype bestSize = -1;
    for (qsizetype i = 0; i < list.Count(); ++i) {
        if (list.At(i)->commentDepth() != 0)
            continue;
        qsizetype end = i + 1;
        while (end < list.Count() && list.At(end)->commentDepth() > 0)
            ++end;
        if (end - i > bestSize) {
            best = i;
            bestSize = end - i;
        }
    }
    return best;
}

struct Scene {
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
    QQuickItem *list = nullptr;
};

std::unique_ptr<Scene> Open(const QByteArray &delegate, QObject *model)
{
    auto scene = std::make_unique<Scene>();
    scene->engine.addImportPath(QStringLiteral("qrc:/"));
    scene->engine.rootContext()->setContextProperty(QStringLiteral("rows"), model);
    QQmlComponent component(&scene->engine);
    component.setData("import QtQuick\nimport QtQuick.Window\nimport Brindlecap.Views\nimport Brindlecap.Views.Messaging\n"
                      "Window { width: 480; height: 800; visible: true\n"
                      "  ListView { objectName: \"list\"; anchors.fill: parent; reuseItems: true; model: rows\n"
                      "    delegate: " + delegate + " } }",
                      QUrl(QStringLiteral("qrc:/bench.qml")));
    scene->window.reset(qobject_cast<QQuickWindow *>(component.create()));
    if (!scene->window) {
        qWarning("%s", qPrintable(component.errorString()));
        return nullptr;
    }
    scene->list = scene->window->findChild<QQuickItem *>(QStringLiteral("list"));
    scene->window->grabWindow();
    return scene;
}

// The longest thread collapsed and shown again by its row's button, the view model handling the
// rows' events as in the app: each is one change of the list's model, drawn in one frame.
void CollapseAndShow(benchmark::State &state, Scene &scene)
{
    ObservableCollection<modelComments::Data2> &list = Comments();
    // Nothing listens on the discard port: the view model's start-up requests fail at once.
    for (const QString &key : {ServiceHosts::PublicWebHostKey, ServiceHosts::OAuthApiHostKey})
        platform::ApplicationData::LocalSettings().Insert(key, QStringLiteral("http://127.0.0.1:9"));
    MainPageViewModel vm;
    QElapsedTimer wait;
    wait.start();
    while (!vm.StartUpFinished() && wait.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Outside the post list and the flip page the rows belong to the profile's post.
    auto post = std::make_shared<SubRedditPost>();
    post->setCommentList(CommentList());
    vm.SetSelectedProfilePost(post);

    const qsizetype root = LongestThread(list);
    if (root < 0) {
        state.SkipWithError("no thread");
        return;
    }
    QMetaObject::invokeMethod(scene.list, "positionViewAtIndex", Q_ARG(int, int(root)), Q_ARG(int, 1 /* ListView.Beginning */));
    scene.window->grabWindow();
    QQuickItem *row = nullptr;
    QMetaObject::invokeMethod(scene.list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, row), Q_ARG(int, int(root)));
    if (!row) {
        state.SkipWithError("the thread's row is not shown");
        return;
    }
    int changes = 0;
    const auto count = [&] { ++changes; };
    QList<QMetaObject::Connection> connections{
        QObject::connect(&list, &QAbstractItemModel::rowsInserted, count), QObject::connect(&list, &QAbstractItemModel::rowsRemoved, count),
        QObject::connect(&list, &QAbstractItemModel::rowsMoved, count), QObject::connect(&list, &QAbstractItemModel::modelReset, count),
        QObject::connect(&list, &QAbstractItemModel::layoutChanged, count)};
    const qsizetype before = list.Count();
    const auto press = [&](const char *content, const char *changesName) {
        changes = 0;
        QElapsedTimer timer;
        timer.start();
        QMetaObject::invokeMethod(row, "btnCollapse_Click", Q_ARG(QString, QString::fromLatin1(content)));
        QCoreApplication::processEvents();
        scene.window->grabWindow();
        state.counters[changesName] = changes;
        return double(timer.nsecsElapsed()) / 1e6;
    };
    // One frame each is at the mercy of a shared machine: the median of several rounds.
    constexpr int kRounds = 7;
    std::vector<double> collapses, shows;
    for (int round = 0; round < kRounds; ++round) {
        collapses.push_back(press("collapse", "collapse_model_changes"));
        state.counters["thread_rows"] = double(before - list.Count());
        shows.push_back(press("show", "show_model_changes"));
    }
    const auto median = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    state.counters["collapse_frame_ms"] = median(collapses);
    state.counters["show_frame_ms"] = median(shows);
    for (const auto &connection : connections)
        QObject::disconnect(connection);
    if (list.Count() != before)
        state.SkipWithError("the thread did not come back whole");
    post->setCommentList(nullptr);
}

void Scroll(benchmark::State &state, const QByteArray &delegate, QObject *model, bool countRows, bool collapseThread = false)
{
    auto scene = Open(delegate, model);
    if (!scene || !scene->list) {
        state.SkipWithError("the scene did not load");
        return;
    }
    std::vector<double> frames;
    int liveRows = 0;
    for (auto _ : state) {
        scene->list->setProperty("contentY", 0);
        scene->window->grabWindow();
        frames.clear();
        QElapsedTimer timer;
        for (int i = 0; i < kFrames; ++i) {
            timer.start();
            scene->list->setProperty("contentY", scene->list->property("contentY").toReal() + kStep);
            QCoreApplication::processEvents();
            scene->window->grabWindow();
            frames.push_back(double(timer.nsecsElapsed()) / 1e6);
            if (countRows) {
                auto *content = scene->list->property("contentItem").value<QQuickItem *>();
                int alive = 0;
                for (QQuickItem *row : content->childItems())
                    alive += row->isVisible();
                liveRows = std::max(liveRows, alive);
            }
        }
    }
    std::vector<double> sorted = frames;
    std::sort(sorted.begin(), sorted.end());
    state.counters["max_frame_ms"] = sorted.back();
    state.counters["p99_frame_ms"] = sorted[size_t(double(sorted.size() - 1) * 0.99)];
    state.counters["frames_over_16ms"] = double(std::count_if(frames.begin(), frames.end(), [](double f) { return f > 16; }));
    if (countRows)
        state.counters["live_rows"] = liveRows;
    if (collapseThread)
        CollapseAndShow(state, *scene);
}

void BM_FloorPlainRows(benchmark::State &state)
{
    Scroll(state, "Rectangle { required property int index; width: 480; height: 96; color: index % 2 ? \"#333\" : \"#444\" }",
           &Posts(), false);
}

void BM_PostCards(benchmark::State &state)
{
    Scroll(state,
           "PostView { id: card; required property var modelData; width: ListView.view.width;\n"
           "  Binding { target: card; property: \"SubRedditPost\"; value: card.modelData } }",
           &Posts(), false);
}

void BM_CommentRows(benchmark::State &state)
{
    state.counters["rows"] = double(Comments().Count());
    Scroll(state,
           "CommentsView { id: row; required property var modelData; width: ListView.view.width;\n"
           "  Binding { target: row; property: \"Comment\"; value: row.modelData } }",
           &Comments(), true, true);
}
// The delegates as the inbox and profile pages declare them.
void BM_InboxListScroll(benchmark::State &state)
{
    state.counters["rows"] = double(InboxReplies().Count());
    if (InboxReplies().Count() < 100) {
        state.SkipWithError("fewer than 100 replies");
        return;
    }
    Scroll(state, "InboxCommentView { required property var modelData; width: ListView.view.width; comment: modelData }",
           &InboxReplies(), true);
}

void BM_ProfileListScroll(benchmark::State &state)
{
    state.counters["rows"] = double(Posts().Count());
    Scroll(state,
           "PostViewSmall { id: card; required property var modelData; width: ListView.view.width;\n"
           "  Component.onCompleted: card.SubRedditPost = Qt.binding(() => card.modelData) }",
           &Posts(), false);
}
} // namespace

BENCHMARK(BM_FloorPlainRows)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PostCards)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CommentRows)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InboxListScroll)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProfileListScroll)->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // The view model keeps its settings and files in a folder of its own.
    QTemporaryDir home;
    for (const char *name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        qputenv(name, home.path().toUtf8() + '/' + name);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QSG_RENDER_LOOP", "basic");
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
