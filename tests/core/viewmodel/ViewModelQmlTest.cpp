// The main page's markup over its view model, loaded offscreen.
#include "MainPage.h"
#include "ViewModelFixture.h"
#include "Views/Placeholders/PlaceholderPages.h"
#include "core/app/Navigation.h"
#include "core/storage/ListFiles.h"

#include <QAbstractItemModelTester>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

// Static QML plugins have to be named in the executable, or the linker may leave them out and the
// imports in MainPage.qml fail at run time.
Q_IMPORT_QML_PLUGIN(Brindlecap_PlatformPlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_MarkdownPlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_CustomControlsPlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_BehaviorsPlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_ViewModelPlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_Views_PlaceholdersPlugin)

namespace {
// At file scope because a Qt message handler is a plain function and can't carry a fixture
// pointer.
QStringList g_warnings;
QtMessageHandler g_previous = nullptr;
// Passes messages on to the handler that was there before, and keeps those that point to a fault
// in the markup for TearDown to judge.
void Collect(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // The fixture's subreddit icons point at a loopback port nothing listens on.
    if (message.contains(QLatin1String(": Connection refused")))
        return g_previous(type, context, message);
    // Two ways in: a message above info level from a category such as "qt.qml.binding", or a
    // warning of another category whose text names a place in a file, such as "MainPage.qml:12:
    // ...".
    if (type != QtDebugMsg && type != QtInfoMsg && QByteArray(context.category).startsWith("qt.qml"))
        g_warnings << message;
    else if (type == QtWarningMsg && message.contains(QLatin1String(".qml:")))
        g_warnings << message;
    g_previous(type, context, message);
}

// Runs the real page over the view model and fails a test that caused a QML warning. The handler
// is installed before the engine is made and removed after the engine is gone, so warnings from
// loading and from destruction both count.
class QmlTest : public ViewModelTest
{
protected:
    void SetUp() override
    {
        ViewModelTest::SetUp();
        RegisterPlaceholderPages();
        // The list outlives a single test, so what an earlier one collected has to go.
        g_warnings.clear();
        g_previous = qInstallMessageHandler(Collect);
        engine = std::make_unique<QQmlEngine>();
        engine->addImportPath(QStringLiteral("qrc:/"));
    }
    // Has to run before a test touches page. The page gets the window's content item as its visual
    // parent, which does not make the window its owner: the object from create() belongs to the
    // caller, and TearDown deletes it.
    void CreatePage()
    {
        window = std::make_unique<QQuickWindow>();
        window->resize(800, 600);
        QQmlComponent component(engine.get(), QUrl(QStringLiteral("qrc:/Brindlecap/Shell/MainPage.qml")));
        // Null both when the markup fails to load and when its root is not a MainPage;
        // errorString() explains the first case.
        page = qobject_cast<MainPage *>(component.create());
        ASSERT_NE(page, nullptr) << component.errorString().toStdString();
        page->setParentItem(window->contentItem());
        page->setSize(window->size());
        window->show();
    }
    void TearDown() override
    {
        // A start-up load still waiting on the service at the end would leave its frame behind.
        testsupport::WaitUntilQuiet([&] { return service->Requests().size(); });
        // The page goes first, while its window and engine still exist; the engine goes last of
        // the three because the page's bindings and contexts belong to it.
        delete page;
        window.reset();
        // The window's scene graph goes with the deferred deletions it posted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        engine.reset();
        qInstallMessageHandler(g_previous);
        ViewModelTest::TearDown();
        EXPECT_TRUE(g_warnings.isEmpty()) << g_warnings.join('\n').toStdString();
    }
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickWindow> window;
    MainPage *page = nullptr;
    // The fixture's subreddit icons point at a loopback port nothing listens on.
    testsupport::QmlWarningsExpected unreachableIcons{QRegularExpression(QStringLiteral("QQuickImage.*: Connection refused"))};
};

// "<missing>" keeps an item that was not found apart from one whose text is empty.
QString TextOf(QQuickItem *root, const char *name)
{
    // "a/b": b inside a.
    QQuickItem *item = root;
    // "headerTextPanel/tbHeader" finds the panel anywhere below root, then tbHeader anywhere below
    // the panel. Once a part is missing the null is carried to the end.
    for (const QString &part : QString::fromLatin1(name).split(u'/'))
        item = item ? item->findChild<QQuickItem *>(part) : nullptr;
    return item ? item->property("text").toString() : QStringLiteral("<missing>");
}
} // namespace

TEST_F(QmlTest, PageShowsItsViewModel)
{
    CreatePage();
    QObject *context = page->property("DataContext").value<QObject *>();
    auto *model = qobject_cast<MainPageViewModel *>(context);
    ASSERT_NE(model, nullptr);
    ASSERT_NE(page->NavService(), nullptr);
    EXPECT_EQ(App::NavService(), page->NavService());
    // Start-up writes the header itself, so the test waits for it to finish before setting its own
    // text below.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return model->StartUpFinished(); }));
    ASSERT_TRUE(testsupport::WaitUntil([&] { return page->NavService()->CurrentPageType() == "PostListView"; }));
    auto *navFrame = page->findChild<platform::Frame *>("navFrame");
    ASSERT_NE(navFrame, nullptr);
    EXPECT_EQ(page->NavFrame(), navFrame);

    // Read and run by name, as markup does.
    EXPECT_EQ(context->property("UserAccountName").toString(), "Log In");
    model->SetHeaderText("pics");
    EXPECT_EQ(TextOf(page, "headerTextPanel/tbHeader"), "pics");
    EXPECT_EQ(TextOf(page, "btnAccount"), "Log In");
    auto *command = context->property("OpenSideMenuCommand").value<QObject *>();
    ASSERT_NE(command, nullptr);
    // invokeMethod returns false if no invokable Execute takes a QVariant, so this also checks the
    // signature that markup depends on.
    ASSERT_TRUE(QMetaObject::invokeMethod(command, "Execute", Q_ARG(QVariant, QVariant())));
    EXPECT_TRUE(context->property("IsMenuOpen").toBool());
    model->SetUnreadMessageCount(7);
    EXPECT_EQ(TextOf(page, "unreadMessageCount"), "7");

    // The properties have to convert to QAbstractItemModel to serve as a view's model. The tester
    // checks the model as it is constructed, and Fatal aborts on the first inconsistency.
    for (const char *name : {"PostList", "SubRedditList", "SearchSuggestions", "UserSubmittedPosts", "UserSubmittedComments"}) {
        SCOPED_TRACE(name);
        auto *list = context->property(name).value<QAbstractItemModel *>();
        ASSERT_NE(list, nullptr);
        QAbstractItemModelTester tester(list, QAbstractItemModelTester::FailureReportingMode::Fatal);
    }
    // This tester stays alive while a row is added and another removed, so the signals around both
    // changes are checked too. RemoveAt(0) takes whichever entry is first, not necessarily the
    // added one.
    QAbstractItemModelTester tester(model->SubRedditList().get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    model->SubRedditList()->Add(RecordingViewModel::Entry("pics"));
    model->SubRedditList()->RemoveAt(0);
}

TEST_F(QmlTest, ASelectionChangeLoadsTheSubreddit)
{
    CreatePage();
    auto *model = page->DataContext();
    ASSERT_TRUE(testsupport::WaitUntil([&] { return model->StartUpFinished(); }));
    auto entries = RecordingViewModel::List({"linux"});
    // Replaced after start-up has finished, so that start-up's own list and selection can't
    // overwrite it.
    model->SetSubRedditList(entries);
    QSignalSpy header(model, &MainPageViewModel::ShowHeaderImageChanged);
    // Written the way the two-way binding writes it: the entry object.
    ASSERT_TRUE(model->setProperty("SelectedSubReddit", QVariant::fromValue(entries->At(0).get())));
    // The binding hands over a bare pointer; the model must end up with the list's own shared
    // entry, not with a second owner of the same object.
    EXPECT_EQ(model->SelectedSubReddit(), entries->At(0));
    // The test does not run the load command itself, so the header image can show only if the page
    // reacted to the selection.
    EXPECT_TRUE(testsupport::WaitUntil([&] { return model->ShowHeaderImage(); })) << "the list ran LoadSubRedditCommand";
}

TEST_F(QmlTest, StartParameters)
{
    // Stored before the page exists, because the start-up that reads it begins with the page.
    ASSERT_TRUE(testsupport::Run(SaveLoadFavSubs::SaveFullSubRedditList(RecordingViewModel::List({"frontpage", "all", "saved", "linux"}))));
    CreatePage();
    auto *model = page->DataContext();
    page->OnNavigatedTo(QStringLiteral("toast"));
    // Only after the first selection has left "Loading...".
    auto *navFrame = page->NavFrame();
    // The right page type alone is not enough: full opacity and x at 0 show that the page's
    // entrance has ended. Content() is read through only after the type has matched.
    ASSERT_TRUE(testsupport::WaitUntil([&] {
        QQuickItem *shown = navFrame->Content();
        return navFrame->CurrentPageType() == "MessagingView" && shown->opacity() == 1 && shown->x() == 0
            && model->HeaderMode() == Mode::Hidden;
    }));
    EXPECT_NE(model->HeaderText(), "Loading...");

    page->OnNavigatedTo(QStringLiteral("launchuri:https://www.reddit.com/r/linux"));
    // Selected when the side list holds it, else shown by its path (the service's list may have
    // replaced the stored one by then).
    ASSERT_TRUE(testsupport::WaitUntil([&] {
        return (model->SelectedSubReddit() && model->SelectedSubReddit()->Name() == "linux")
            || model->CurrentSubReddit() == QLatin1String("/r/linux");
    }));
    EXPECT_EQ(model->SearchedSubName(), "") << "the searched name is empty again";
    // The list's load of the new selection ends with the header image shown.
    EXPECT_TRUE(testsupport::WaitUntil([&] { return model->ShowHeaderImage(); }));
}
