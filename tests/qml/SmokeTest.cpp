// Opens every QML type of the app's modules once, offscreen: pages through a frame, controls on
// their own; then the main page over the demo service walks from the post list to a post's flip
// page and its comments. A QML warning on the way fails the test (see the test main).
#include "FakeService.h"
#include "MainPage.h"
#include "TestSupport.h"
#include "Views/Placeholders/PlaceholderPages.h"
#include "Views/PostListView.h"
#include "core/app/Navigation.h"
#include "core/viewmodel/MainPageViewModel.h"
#include "core/session/ServiceHosts.h"
#include "core/session/Session.h"
#include "platform/ApplicationData.h"
#include "platform/Frame.h"
#include "platform/SystemNavigation.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>
#include <memory>

Q_IMPORT_QML_PLUGIN(Brindlecap_PlatformPlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_CorePlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_CustomControlsPlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_BehaviorsPlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_MarkdownPlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_Views_EditorPanelsPlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_Views_MessagingPlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_Views_SettingsPlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_ViewsPlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_AttachedPropertiesPlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_Views_ProfilePagePlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_ConvertersPlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_ViewModelPlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_Views_PlaceholdersPlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_Views_TextContentPanelsPlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_Views_FlipViewPlugin)

namespace {
// The URIs of every QML module linked in, from their qmldir files in the resources.
QStringList LinkedModules()
{
    QStringList uris;
    QDirIterator it(QStringLiteral(":/Brindlecap"), {QStringLiteral("qmldir")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile qmldir(it.next());
        if (!qmldir.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        const QString first = QString::fromUtf8(qmldir.readLine()).simplified();
        if (first.startsWith(QLatin1String("module ")))
            uris << first.mid(7);
    }
    uris.sort();
    return uris;
}

// Every linked module registered: the app's page modules last and in the app's order, so the
// real pages take the stand-ins' names as they do in the app. The web engine does not run under
// the sanitizers: its module has its own test.
void RegisterLinkedModules(const QStringList &modules)
{
    const QStringList app = AppPageModules();
    for (const QString &uri : modules)
        if (!app.contains(uri) && uri != QLatin1String("Brindlecap.WebContent"))
            ASSERT_TRUE(platform::Frame::RegisterPageModule(uri)) << uri.toStdString();
    for (const QString &uri : app)
        if (modules.contains(uri))
            ASSERT_TRUE(platform::Frame::RegisterPageModule(uri)) << uri.toStdString();
}

// Visible with its centre in the window: the flip view keeps its neighbours' items beside it.
bool Shown(QQuickItem *item)
{
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    return item->isVisible() && item->window() && QRectF(QPointF(), item->window()->size()).contains(centre);
}

QQuickItem *FindItem(QQuickItem *root, const QString &name, bool visibleOnly = false)
{
    QList<QQuickItem *> queue{root};
    while (!queue.isEmpty()) {
        QQuickItem *item = queue.takeFirst();
        if (item->objectName() == name && (!visibleOnly || Shown(item)))
            return item;
        queue << item->childItems();
    }
    return nullptr;
}

class SmokeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The main page's view model loads its lists at start-up: from a loopback service.
        fakeservice::Options options;
        options.dataDir = testsupport::FixturePath(QStringLiteral("fakeservice")).toStdString();
        service = std::make_unique<fakeservice::FakeService>(options);
        ASSERT_GT(service->Start(), 0);
        const QString base = QString::fromStdString(service->BaseUrl());
        for (const QString &key : {ServiceHosts::PublicWebHostKey, ServiceHosts::OAuthApiHostKey})
            platform::ApplicationData::LocalSettings().Insert(key, base);
        Session::BaseUrl = base;
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport QtQuick.Controls\n"
                          "ApplicationWindow { width: 800; height: 600; visible: true }",
                          QUrl(QStringLiteral("qrc:/smoke-host.qml")));
        host.reset(qobject_cast<QQuickWindow *>(component.create()));
        ASSERT_TRUE(host) << component.errorString().toStdString();
    }
    void TearDown() override
    {
        // The pages' start-up loads end before the service goes.
        testsupport::WaitUntilQuiet([&] { return service->Requests().size(); });
        host.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // What the app's markup hands the types that take inputs.
    QVariantMap Inputs() const
    {
        return {{QStringLiteral("overlay"), QVariant::fromValue<QObject *>(host->property("overlay").value<QObject *>())},
                {QStringLiteral("window"), QVariant::fromValue<QObject *>(host.get())}};
    }

    std::unique_ptr<fakeservice::FakeService> service;
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> host;
    // The fixture's subreddit icons point at a loopback port nothing listens on.
    testsupport::QmlWarningsExpected unreachableIcons{QRegularExpression(QStringLiteral("QQuickImage.*: Connection refused"))};
};
} // namespace

TEST_F(SmokeTest, EveryPageAndControlOpens)
{
    const QStringList modules = LinkedModules();
    for (const char *expected : {"Brindlecap.Core", "Brindlecap.Platform", "Brindlecap.Shell"})
        ASSERT_TRUE(modules.contains(QString::fromLatin1(expected))) << expected;
    RegisterLinkedModules(modules);
    const QHash<QString, QUrl> types = platform::Frame::RegisteredPageTypes();
    ASSERT_TRUE(types.contains(QStringLiteral("MainPage")));

    auto *frame = new platform::Frame(host->contentItem());
    QQmlEngine::setContextForObject(frame, engine.rootContext());
    frame->setSize(host->contentItem()->size());
    int pages = 0;
    // Parts of the flip views that need their host's inputs; the walk through the app opens them.
    const QStringList hosted = {QStringLiteral("FlipBody"),
                                QStringLiteral("PostCommandBar"),
                                QStringLiteral("FlipviewTitleContentView"),
                                QStringLiteral("FlipviewTitleContentViewSwipeComments"),
                                QStringLiteral("FlipviewTitleContentViewFancy"),
                                QStringLiteral("OffsetPostBody"),
                                QStringLiteral("OffsetPostHeader"),
                                QStringLiteral("EntranceAnimation")};
    for (auto it = types.constBegin(); it != types.constEnd(); ++it) {
        if (hosted.contains(it.key()))
            continue;
        SCOPED_TRACE(it.key().toStdString());
        QQmlComponent component(&engine, it.value());
        ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
        std::unique_ptr<QObject> object(component.beginCreate(engine.rootContext()));
        ASSERT_TRUE(object) << component.errorString().toStdString();
        QVariantMap inputs;
        const QVariantMap offered = Inputs();
        for (auto input = offered.constBegin(); input != offered.constEnd(); ++input) {
            if (object->metaObject()->indexOfProperty(input.key().toLatin1().constData()) >= 0)
                inputs.insert(input.key(), input.value());
        }
        component.setInitialProperties(object.get(), inputs);
        component.completeCreate();
        ASSERT_FALSE(component.isError()) << component.errorString().toStdString();
        if (auto *item = qobject_cast<QQuickItem *>(object.get()))
            item->setParentItem(host->contentItem());
        const bool isPage = qobject_cast<platform::Page *>(object.get()) != nullptr;
        QCoreApplication::processEvents();
        object.reset();
        // A page opens once more the way the app opens it: through a frame, with a parameter.
        if (isPage) {
            ++pages;
            EXPECT_TRUE(frame->Navigate(it.key(), QStringLiteral("smoke")));
            QCoreApplication::processEvents();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_GE(pages, 1);
    EXPECT_EQ(frame->CurrentPageType().isEmpty(), pages == 0);
}

TEST_F(SmokeTest, TheAppWalksFromThePostListToAPostsCommentsAndBack)
{
    using testsupport::WaitUntil;
    RegisterLinkedModules(LinkedModules());
    fakeservice::Options options;
    options.dataDir = DEMO_DATA_DIR;
    fakeservice::FakeService demo(options);
    ASSERT_GT(demo.Start(), 0);
    const QString base = QString::fromStdString(demo.BaseUrl());
    for (const QString &key : {ServiceHosts::PublicWebHostKey, ServiceHosts::OAuthApiHostKey})
        platform::ApplicationData::LocalSettings().Insert(key, base);
    Session::BaseUrl = base;

    // Narrow: a tap on a card opens the flip page.
    host->resize(480, 800);
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/Brindlecap/Shell/MainPage.qml")));
    std::unique_ptr<MainPage> page(qobject_cast<MainPage *>(component.beginCreate(engine.rootContext())));
    ASSERT_TRUE(page) << component.errorString().toStdString();
    page->setParentItem(host->contentItem());
    page->setSize(host->size());
    component.completeCreate();
    Navigation *navigation = page->NavService();
    ASSERT_TRUE(navigation);
    MainPageViewModel *vm = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (vm = MainViewModel::Instance().Current()) && vm->StartUpFinished() && !vm->IsSubLoading(); }));
    // The walk turns to the comments with the tap mode's button (the desktop's default mode is another).
    vm->AppSettings()->SetCommentViewingMode(QStringLiteral("Tap to view"));
    ASSERT_EQ(navigation->CurrentPageType(), "PostListView");
    ASSERT_TRUE(qobject_cast<PostListView *>(page->NavFrame()->Content())) << "the real post list, not its stand-in";
    QQuickItem *list = FindItem(page.get(), QStringLiteral("lstPosts"));
    ASSERT_TRUE(list);
    ASSERT_TRUE(WaitUntil([&] { return list->property("count").toInt() > 0; }));

    QQuickItem *cell = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, cell), Q_ARG(int, 0));
        return cell && FindItem(cell, QStringLiteral("tbTitle")) && FindItem(cell, QStringLiteral("tbTitle"))->width() > 0;
    }));
    QQuickItem *title = FindItem(cell, QStringLiteral("tbTitle"));
    // The first rows slide in; the click waits until the row has arrived.
    QQuickItem *panel = FindItem(cell, QStringLiteral("mainPanel"));
    ASSERT_TRUE(panel);
    ASSERT_TRUE(WaitUntil([&] { return panel->opacity() == 1 && panel->mapToItem(cell, QPointF()).x() == 0; }));
    // The app header lies over the page: the first card starts below it.
    QQuickItem *header = FindItem(FindItem(page.get(), QStringLiteral("relativePanel")), QStringLiteral("header"));
    ASSERT_TRUE(header);
    EXPECT_GE(cell->mapToScene({0, 0}).y(), header->mapToScene({0, header->height()}).y());
    QTest::mouseClick(host.get(), Qt::LeftButton, {}, title->mapToScene(QPointF(10, title->height() / 2)).toPoint());
    ASSERT_TRUE(WaitUntil([&] { return navigation->CurrentPageType() == QLatin1String("FlipviewMainView"); }))
        << (vm->SelectedPost() ? vm->SelectedPost()->article().toStdString() : "nothing selected");
    const auto post = vm->SelectedPost();
    ASSERT_TRUE(post);
    EXPECT_EQ(post->article(), vm->PostList()->At(0)->article());
    ASSERT_TRUE(FindItem(page->NavFrame()->Content(), QStringLiteral("lstComments"))) << "the real flip page, not its stand-in";

    // The shown item's button turns it to the post's comments, once the page has slid in.
    QQuickItem *showComments = nullptr;
    QPointF at(-1, -1);
    QElapsedTimer still;
    ASSERT_TRUE(WaitUntil([&] {
        showComments = FindItem(page->NavFrame()->Content(), QStringLiteral("btnShowPost"), true);
        const QPointF now = showComments ? showComments->mapToScene(QPointF(showComments->width() / 2, showComments->height() / 2)) : QPointF(-1, -1);
        if (now != at || !still.isValid()) {
            at = now;
            still.start();
        }
        return showComments && still.elapsed() > 200;
    }));
    QTest::mouseClick(host.get(), Qt::LeftButton, {}, at.toPoint());
    ASSERT_TRUE(WaitUntil([&] { return post->ViewingComments() && post->commentList() && post->commentList()->Count() > 0; }))
        << "viewing comments " << post->ViewingComments();
    ASSERT_TRUE(WaitUntil([&] { return FindItem(page->NavFrame()->Content(), QStringLiteral("CommentsView"), true); }));

    ASSERT_TRUE(platform::SystemNavigationManager::Instance().RequestBack());
    ASSERT_TRUE(WaitUntil([&] { return navigation->CurrentPageType() == QLatin1String("PostListView"); }));
    EXPECT_EQ(vm->SelectedPost(), post);

    testsupport::WaitUntilQuiet([&] { return demo.Requests().size(); });
    page->setParentItem(nullptr);
    page.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
