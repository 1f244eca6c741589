/*
 * Exercises the platform layer in one process: colours, links, dialogs, file pickers, page
 * navigation, queued work, notifications, activation and tap lookup. The dialog host, picker host
 * and launch handler are shared by the whole process, so tests close what they open and replace
 * handlers that refer to their locals. Asynchronous calls are started first, answered from the
 * test, and then finished with testsupport::Run, which yields the result. QML objects are built
 * from inline markup on an engine that must outlive them, and the bus tests talk to child
 * processes or to a second connection.
 */
#include "TestSupport.h"
#include "platform/AppIcon.h"
#include "platform/Colors.h"
#include "platform/DialogHost.h"
#include "platform/Dispatcher.h"
#include "platform/FilePicker.h"
#include "platform/Launcher.h"
#include "platform/Frame.h"
#include "platform/Notifications.h"
#include "platform/SingleInstance.h"
#include "BusSquatter.h"
#include "platform/TappedEventArgs.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusArgument>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSignalSpy>
#include <QThread>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <memory>

// Statically linked QML plugins must be referenced by name, or the linker may leave them out and
// the imports in the markup below would fail.
Q_IMPORT_QML_PLUGIN(Brindlecap_PlatformPlugin)
Q_IMPORT_QML_PLUGIN(BrindlecapTest_FramePagesPlugin)

TEST(Colors, NamesAndHexTexts)
{
    // Expected values are written as 0xAARRGGBB. Transparent is white with zero alpha here, unlike
    // Qt's own transparent, which is black with zero alpha, so handing the name straight to QColor
    // would not pass.
    const struct {
        const char *text;
        bool valid;
        QRgb argb;
    } cases[] = {
        {"DarkGoldenrod", true, 0xFFB8860B},
        {"darkgoldenrod", true, 0xFFB8860B},
        {"Red", true, 0xFFFF0000},
        {"Transparent", true, 0x00FFFFFF},
        {"#FF00FF00", true, 0xFF00FF00},
        {"#8000FF00", true, 0x8000FF00}, // alpha first
        {"#0000FF", true, 0xFF0000FF},
        {"#abc", true, 0xFFAABBCC},
        {"Gold Rush", false, 0},
        {"NotAColour", false, 0},
        {"#12345", false, 0},
        {"#GG0000", false, 0},
        {"", false, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const auto color = platform::ColorFromName(QString::fromLatin1(c.text));
        // Has to be fatal: the next check dereferences the optional, which must not be empty then.
        ASSERT_EQ(color.has_value(), c.valid);
        if (c.valid) {
            EXPECT_EQ(color->rgba(), c.argb);
        }
    }
}

TEST(Launcher, OnlyWebAndMailLinksReachTheDesktop)
{
    const struct
    {
        const char *link;
        const char *opened; // empty: refused
    } cases[] = {
        {"https://example.org/a?b=c", "https://example.org/a?b=c"},
        {"http://example.org/x", "https://example.org/x"},
        {"HTTP://Example.org/x", "https://example.org/x"},
        {"http://127.0.0.1:8080/demo", "http://127.0.0.1:8080/demo"},
        {"http://localhost/demo", "http://localhost/demo"},
        {"http://[::1]:9/demo", "http://[::1]:9/demo"},
        {"mailto:someone@example.org", "mailto:someone@example.org"},
        {"mailto:", ""},
        {"file:///etc/passwd", ""},
        {"javascript:alert(1)", ""},
        {"brindlecap://r/pics", ""},
        {"steam://run/1", ""},
        {"https://", ""},
        {"not a link", ""},
    };
    QList<QUrl> opened;
    platform::Launcher::SetHandler([&opened](const QUrl &url) {
        opened.append(url);
        return true;
    });
    for (const auto &c : cases) {
        opened.clear();
        const bool launched = platform::Launcher::LaunchUri(QUrl(QString::fromUtf8(c.link)));
        // An empty expected text means refusal: LaunchUri must return false, and the next check
        // sees that the handler was not called either.
        EXPECT_EQ(launched, *c.opened != 0) << c.link;
        EXPECT_EQ(opened.isEmpty() ? QString() : opened.first().toString(), QString::fromUtf8(c.opened)) << c.link;
    }
    // No handler took it: the caller hears so.
    platform::Launcher::SetHandler([](const QUrl &) { return false; });
    EXPECT_FALSE(platform::Launcher::LaunchUri(QUrl(QStringLiteral("https://example.org"))));
    // Later tests in this process find a handler that accepts a link and opens nothing.
    platform::Launcher::SetHandler([](const QUrl &) { return true; });
}

TEST(DialogHost, AnswersComeBackToTheirCaller)
{
    auto &host = platform::DialogHost::Instance();
    // Answered from the Shown handler itself, before the caller waits.
    auto connection = QObject::connect(&host, &platform::DialogHost::Shown,
                                       [&](int id, const QString &, const QString &, const QStringList &) { host.Answer(id, 1); });
    // The default is 0 while the handler answers 1, so a result of 1 can only be the given answer,
    // kept although it came before anyone waited for it.
    EXPECT_EQ(testsupport::Run(host.ShowAsync(QStringLiteral("t"), QStringLiteral("c"), {QStringLiteral("A"), QStringLiteral("B")}, 0)), 1);
    // Left connected, the lambda would answer each dialog that later tests open.
    QObject::disconnect(connection);

    int id = 0;
    // The id is filled in before ShowAsync returns its task, so the dialog can be cancelled
    // without a turn of the event loop in between.
    auto pending = host.ShowAsync(QStringLiteral("t"), QStringLiteral("c"), {QStringLiteral("A")}, 0, &id);
    EXPECT_EQ(host.OpenDialogs().size(), 1);
    host.Cancel(id);
    EXPECT_EQ(testsupport::Run(std::move(pending)), platform::DialogHost::Cancelled);
    EXPECT_TRUE(host.OpenDialogs().isEmpty());
}

TEST(DialogHost, DialogsClosingInOneTurnEachGetTheirOwnAnswer)
{
    auto &host = platform::DialogHost::Instance();
    const QStringList commands{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    // Closing in both orders shows that an answer is tied to its dialog's id and not to its place
    // among the open ones.
    for (const bool newestFirst : {true, false}) {
        SCOPED_TRACE(newestFirst ? "newest first" : "oldest first");
        std::vector<QCoro::Task<int>> pending;
        int ids[4] = {};
        for (int &id : ids)
            pending.push_back(host.ShowAsync(QStringLiteral("t"), QStringLiteral("c"), commands, 2, &id));
        ASSERT_EQ(host.OpenDialogs().size(), 4);
        // All closed before any waiter runs; a second answer to a closed dialog changes nothing.
        std::vector<std::function<void()>> closes{[&] { host.Answer(ids[0], 1); }, [&] { host.Cancel(ids[1]); },
                                                  [&] { host.Dismiss(ids[2]); }, [&] { host.Answer(ids[3], 7); }};
        if (newestFirst)
            std::reverse(closes.begin(), closes.end());
        for (const auto &close : closes)
            close();
        // Dialog 0 was already answered with 1, so this 0 must be ignored, as the first expected
        // value below checks.
        host.Answer(ids[0], 0);
        // With every dialog closed there is no latest one, which is reported as 0.
        EXPECT_EQ(host.LatestId(), 0);
        // Answer(1) gives 1 and Cancel gives Cancelled. Dismiss gives the default passed to
        // ShowAsync, 2, and so does Answer(7), because 7 is outside the three commands 0 to 2.
        const int expected[] = {1, platform::DialogHost::Cancelled, 2, 2};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(testsupport::Run(std::move(pending[i])), expected[i]) << "dialog " << i;
    }
}

TEST(FilePicker, PickersClosingInOneTurnEachGetTheirOwnFile)
{
    auto &picker = platform::FilePicker::Instance();
    int first = 0;
    int second = 0;
    auto a = picker.PickSingleFileAsync({QStringLiteral(".png")}, QStringLiteral("/tmp"), &first);
    auto b = picker.PickSingleFileAsync({QStringLiteral(".jpg")}, QStringLiteral("/tmp"), &second);
    ASSERT_EQ(picker.OpenPickers().size(), 2);
    // Pickers are listed in the order they were opened, and an extension such as .jpg becomes a
    // wildcard in brackets for the dialog.
    EXPECT_EQ(picker.OpenPickers().at(1).toMap().value(QStringLiteral("nameFilter")).toString(), QStringLiteral("(*.jpg)"));
    picker.Pick(second, QUrl::fromLocalFile(QStringLiteral("/tmp/b.jpg")));
    // The second picker is closed first, and this one is given an address that is not a local
    // file. Its caller gets no file, while the other gets a plain path rather than a file URL.
    picker.Pick(first, QUrl(QStringLiteral("https://example.com/a.png")));
    EXPECT_EQ(testsupport::Run(std::move(a)), std::nullopt);
    EXPECT_EQ(testsupport::Run(std::move(b)), std::optional<QString>(QStringLiteral("/tmp/b.jpg")));
}

namespace {
// Builds an object from QML text and hands it to the caller, who must destroy it before the
// engine. On an error it records a non-fatal failure with the component's message and returns
// null, so callers that use the result have to check it.
std::unique_ptr<QObject> CreateFromMarkup(QQmlEngine &engine, const QByteArray &markup)
{
    QQmlComponent component(&engine);
    component.setData(markup, QUrl(QStringLiteral("qrc:/inline-test.qml")));
    std::unique_ptr<QObject> object(component.create());
    EXPECT_TRUE(object) << component.errorString().toStdString();
    return object;
}

// A window whose overlay holds the dialog layer, as the app's does.
constexpr const char *kWindowWithDialogLayer = R"(
    import QtQuick
    import QtQuick.Controls
    import Brindlecap.Platform
    ApplicationWindow { id: w; width: 600; height: 400; DialogLayer { objectName: "layer"; overlay: w.Overlay.overlay } }
)";

// Searches depth first through the visual children, the root included, and returns the first match
// or null. findChild follows QObject ownership instead, which need not agree with the visual tree
// for items placed inside a popup.
QQuickItem *FindItem(QQuickItem *root, const QString &name)
{
    if (!root || root->objectName() == name)
        return root;
    for (QQuickItem *child : root->childItems()) {
        if (QQuickItem *found = FindItem(child, name))
            return found;
    }
    return nullptr;
}

// A window with the layer, made anew for each test.
class DialogLayerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine.addImportPath(QStringLiteral("qrc:/"));
        window = CreateFromMarkup(engine, kWindowWithDialogLayer);
        // A fatal failure in SetUp keeps the test body from running, so the tests may use window
        // and layer without checking them again.
        ASSERT_TRUE(window);
        layer = window->findChild<QObject *>(QStringLiteral("layer"));
        ASSERT_TRUE(layer);
    }

    // Declared before the window, so it is destroyed after it: members go in reverse order, and
    // QML objects need their engine to the end. The layer belongs to the window and is only
    // borrowed here.
    QQmlEngine engine;
    std::unique_ptr<QObject> window;
    QObject *layer = nullptr;
};
} // namespace

TEST_F(DialogLayerTest, OpenDialogsStayWhenOthersComeAndGo)
{
    // Asks the layer by method name, as it is a QML type. The result is a QPointer, which turns
    // null when the dialog is deleted, so a replaced dialog cannot pass for the old one.
    auto dialogAt = [this](int index) {
        QObject *dialog = nullptr;
        QMetaObject::invokeMethod(layer, "objectAt", Q_RETURN_ARG(QObject *, dialog), Q_ARG(int, index));
        return QPointer<QObject>(dialog);
    };
    auto &host = platform::DialogHost::Instance();
    int first = 0;
    auto a = host.ShowAsync(QStringLiteral("One"), QStringLiteral("first"), {}, 0, &first);
    // The dialog is there as soon as ShowAsync returns, without a turn of the event loop.
    const QPointer<QObject> firstDialog = dialogAt(0);
    ASSERT_TRUE(firstDialog);
    EXPECT_EQ(firstDialog->property("title").toString(), QStringLiteral("One"));

    int second = 0;
    auto b = host.ShowAsync(QStringLiteral("Two"), QStringLiteral("second"), {QStringLiteral("Yes"), QStringLiteral("No")}, 1, &second);
    EXPECT_EQ(layer->property("count").toInt(), 2);
    EXPECT_EQ(dialogAt(0), firstDialog) << "adding a dialog re-created the open one";
    const QPointer<QObject> secondDialog = dialogAt(1);
    ASSERT_TRUE(secondDialog);
    auto *text = secondDialog->findChild<QObject *>(QStringLiteral("messageText"));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->property("text").toString(), QStringLiteral("second"));

    host.Answer(first, 0);
    EXPECT_EQ(layer->property("count").toInt(), 1);
    // With the first gone, the second dialog moves from index 1 to index 0 but stays the same
    // object.
    EXPECT_EQ(dialogAt(0), secondDialog);
    // The second dialog's "No" button answers through the host.
    auto *no = FindItem(secondDialog->property("footer").value<QQuickItem *>(), QStringLiteral("dialogButton1"));
    ASSERT_TRUE(no);
    // Emits the button's signal directly, so no window has to be shown and no mouse position
    // worked out. The 1 in the button's name is its index among the commands, which makes it the
    // answer b receives.
    QMetaObject::invokeMethod(no, "clicked");
    EXPECT_EQ(testsupport::Run(std::move(a)), 0);
    EXPECT_EQ(testsupport::Run(std::move(b)), 1);
    EXPECT_EQ(layer->property("count").toInt(), 0);
}

// A window closed while a dialog shows (or while answered ones still wait to be deleted) goes
// without handing the focus back into the window being taken down.
TEST_F(DialogLayerTest, AWindowClosedUnderItsDialogsGoesQuietly)
{
    auto &host = platform::DialogHost::Instance();
    int answered = 0;
    int open = 0;
    auto a = host.ShowAsync(QStringLiteral("Answered"), QStringLiteral("first"), {}, 0, &answered);
    auto b = host.ShowAsync(QStringLiteral("Open"), QStringLiteral("second"), {}, 0, &open);
    ASSERT_EQ(layer->property("count").toInt(), 2);
    host.Answer(answered, 0);
    EXPECT_EQ(testsupport::Run(std::move(a)), 0);
    // Takes the layer down while one dialog is still open. The layer pointer dangles from here on
    // and must not be used. A QML warning during this would fail the test, as the QmlWarnings test
    // shows.
    window.reset();
    // The host outlives the window and still has the open dialog's caller waiting, so it has to be
    // ended here; otherwise the dialog would stay listed for later tests.
    host.Cancel(open);
    EXPECT_EQ(testsupport::Run(std::move(b)), platform::DialogHost::Cancelled);
}

// Under a question the page is darkened, in either theme: the style's own dim for its dark theme
// is a light grey that washed the dark page out.
TEST(DialogLayerLook, TheDimUnderAQuestionDarkensThePageInEitherTheme)
{
    // Each round has its own engine and window, but the dialog host is shared between them.
    for (const char *theme : {"Light", "Dark"}) {
        SCOPED_TRACE(theme);
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        // The window is made visible here, unlike in the fixture above, because the look of the
        // dim is what is checked.
        const QByteArray markup = QByteArrayLiteral("import QtQuick\nimport QtQuick.Controls\nimport QtQuick.Controls.Material\n"
                                                    "import Brindlecap.Platform\nApplicationWindow { id: w; width: 600; height: 400; "
                                                    "visible: true; Material.theme: Material.")
            + theme + "; DialogLayer { objectName: \"layer\"; overlay: w.Overlay.overlay } }";
        auto window = CreateFromMarkup(engine, markup);
        ASSERT_TRUE(window);
        auto &host = platform::DialogHost::Instance();
        int id = 0;
        auto asked = host.ShowAsync(QStringLiteral("Attention!"), QStringLiteral("Discard what you have written?"),
                                    {QStringLiteral("Yes"), QStringLiteral("No")}, 1, &id);
        QObject *dialog = nullptr;
        QMetaObject::invokeMethod(window->findChild<QObject *>(QStringLiteral("layer")), "objectAt", Q_RETURN_ARG(QObject *, dialog), Q_ARG(int, 0));
        ASSERT_TRUE(dialog);
        auto *overlay = dialog->property("parent").value<QQuickItem *>();
        ASSERT_TRUE(overlay);
        // The dim: the overlay's own item beside the dialog's.
        QColor dim;
        // Asked again until a colour is found, since the dim may appear only after some turns of
        // the event loop. Popup items are passed over so the dialog's own colour is not taken for
        // it.
        ASSERT_TRUE(testsupport::WaitUntil([&] {
            for (QQuickItem *child : overlay->childItems())
                if (!child->inherits("QQuickPopupItem") && child->isVisible() && child->property("color").isValid())
                    dim = child->property("color").value<QColor>();
            return dim.isValid();
        }));
        // A light grey dim has a high lightness and fails here. The two alpha limits then ask for
        // a dim strong enough to notice but not opaque.
        EXPECT_LT(dim.lightnessF(), 0.2) << dim.name(QColor::HexArgb).toStdString();
        EXPECT_GT(dim.alphaF(), 0.2);
        EXPECT_LT(dim.alphaF(), 0.8) << "the page still shows under it";
        // Closed before the next round, or this dialog would still be open in the shared host and
        // could take index 0 in the next window's layer.
        host.Answer(id, 1);
        EXPECT_EQ(testsupport::Run(std::move(asked)), 1);
    }
}

namespace {
class FrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Runs before each test of the suite, so registering a module that is already registered
        // has to succeed as well.
        ASSERT_TRUE(platform::Frame::RegisterPageModule(QStringLiteral("BrindlecapTest.FramePages")));
        engine.addImportPath(QStringLiteral("qrc:/"));
        root = CreateFromMarkup(engine, "import Brindlecap.Platform\nFrameBase { width: 320; height: 200 }");
        frame = qobject_cast<platform::Frame *>(root.get());
        ASSERT_TRUE(frame);
    }
    // The text the current page shows for its parameter. It is empty without a page and also for a
    // page that has no such text, so comparing with a non-empty value covers both.
    QString Shown() const
    {
        auto *text = frame->Content() ? frame->Content()->findChild<QObject *>(QStringLiteral("parameterText")) : nullptr;
        return text ? text->property("text").toString() : QString();
    }
    // The order matters for destruction: the root goes before the engine it was made with. The
    // frame is the same object as the root, seen by its C++ type.
    QQmlEngine engine;
    std::unique_ptr<QObject> root;
    platform::Frame *frame = nullptr;
};
} // namespace

TEST_F(FrameTest, PagesComeFromTheirModuleWithTheParameterAsInput)
{
    // A module that cannot be found is reported to the caller.
    EXPECT_FALSE(platform::Frame::RegisterPageModule(QStringLiteral("BrindlecapTest.NoSuchModule")));
    EXPECT_TRUE(platform::Frame::IsPageTypeRegistered(QStringLiteral("InputPage")));
    EXPECT_EQ(platform::Frame::RegisteredPageTypes().value(QStringLiteral("InputPage")).scheme(), QStringLiteral("qrc"));

    ASSERT_TRUE(frame->Navigate(QStringLiteral("InputPage"), QStringLiteral("r/pics")));
    auto *page = qobject_cast<platform::Page *>(frame->Content());
    ASSERT_TRUE(page);
    // Set while the page was built, so `required` holds and bindings see it from the start.
    EXPECT_EQ(page->property("parameterAtCompletion").toString(), QStringLiteral("r/pics"));
    EXPECT_EQ(Shown(), QStringLiteral("r/pics"));
    EXPECT_EQ(page->PageTypeName(), QStringLiteral("InputPage"));
    EXPECT_EQ(page->size(), QSizeF(320, 200));
    // The page took the frame's 320 by 200 when it was shown, and must keep following it when the
    // frame is resized later.
    frame->setWidth(500);
    EXPECT_EQ(page->width(), 500);

    // A page without the page base is shown too; it has nowhere to take the parameter.
    ASSERT_TRUE(frame->Navigate(QStringLiteral("PlainItemPage"), 42));
    EXPECT_EQ(frame->Content()->objectName(), QStringLiteral("plainItem"));
}

TEST_F(FrameTest, FailedNavigationLeavesThePageAndTheBackStack)
{
    ASSERT_TRUE(frame->Navigate(QStringLiteral("InputPage"), QStringLiteral("first")));
    // Guarded, so that deleting the page in a failed attempt would turn this null and break the
    // comparison below.
    const QPointer<QQuickItem> page = frame->Content();
    QSignalSpy failed(frame, &platform::Frame::NavigationFailed);
    QSignalSpy navigated(frame, &platform::Frame::Navigated);
    for (const char *type : {"NoSuchPage", "NotAnItemPage", "NeedsTitlePage"}) {
        SCOPED_TRACE(type);
        EXPECT_FALSE(frame->Navigate(QString::fromLatin1(type), QStringLiteral("x")));
        // Must be fatal, as taking the first entry of an empty list is not allowed. The take
        // empties the spy, so each round again expects exactly one signal.
        ASSERT_EQ(failed.size(), 1);
        EXPECT_EQ(failed.takeFirst().at(0).toString(), QString::fromLatin1(type));
        EXPECT_EQ(frame->Content(), page);
        EXPECT_EQ(frame->CurrentPageType(), QStringLiteral("InputPage"));
        EXPECT_FALSE(frame->CanGoBack());
    }
    // The spy was made after the first, successful navigation, so a single signal here would come
    // from a failed one.
    EXPECT_EQ(navigated.size(), 0);
}

TEST_F(FrameTest, BackStackKeepsTypesAndParameters)
{
    QSignalSpy navigated(frame, &platform::Frame::Navigated);
    // With nothing to go back to, the call returns false and has no other effect.
    EXPECT_FALSE(frame->GoBack());
    for (const char *parameter : {"a", "b", "c"})
        ASSERT_TRUE(frame->Navigate(QStringLiteral("InputPage"), QString::fromLatin1(parameter)));
    ASSERT_TRUE(frame->Navigate(QStringLiteral("PlainItemPage")));
    EXPECT_EQ(navigated.size(), 4);
    // Four navigations leave three entries, a, b and c. The page being shown is not on the stack,
    // and index 0 is the oldest.
    ASSERT_EQ(frame->BackStack().size(), 3);
    EXPECT_EQ(frame->BackStack().at(1).parameter.toString(), QStringLiteral("b"));
    EXPECT_TRUE(frame->property("canGoBack").toBool());

    const QPointer<QQuickItem> plain = frame->Content();
    ASSERT_TRUE(frame->GoBack());
    // Going back builds the page again, with its parameter, and lets go of the one shown.
    EXPECT_EQ(Shown(), QStringLiteral("c"));
    EXPECT_EQ(frame->CurrentPageType(), QStringLiteral("InputPage"));
    // A page let go with deleteLater is not deleted by simply processing events here, so the
    // pending deletions are sent by hand before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(plain.isNull());

    // Going back took c off the stack, leaving a and b. Removing index 1 leaves only a, so the
    // next step back goes from c straight to a.
    frame->RemoveBackEntry(1); // "b"
    frame->RemoveBackEntry(5); // out of range: nothing
    ASSERT_EQ(frame->BackStack().size(), 1);
    ASSERT_TRUE(frame->GoBack());
    EXPECT_EQ(Shown(), QStringLiteral("a"));
    EXPECT_FALSE(frame->CanGoBack());
    EXPECT_FALSE(frame->GoBack());
    EXPECT_EQ(Shown(), QStringLiteral("a"));
}

TEST(Dispatcher, LowPriorityWorkRunsOnTheUiThreadAfterOtherEvents)
{
    // Qt keeps the priority order among events posted since its queue last ran empty: deletions
    // left over from earlier tests would keep it from running empty.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Together with the deletions sent before it, this empties the queue.
    QCoreApplication::processEvents();
    QStringList order;
    QObject context;
    // Posted first but expected last: the priority must outweigh the order of posting.
    platform::Dispatcher::RunLowPriority([&] { order << QStringLiteral("low"); });
    QMetaObject::invokeMethod(&context, [&] { order << QStringLiteral("normal"); }, Qt::QueuedConnection);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return order.size() == 2; }));
    EXPECT_EQ(order, (QStringList{QStringLiteral("normal"), QStringLiteral("low")}));

    // Handed over from another thread, it still runs on the UI thread.
    QThread *ranOn = nullptr;
    // Both the write to ranOn and the test's reading of it happen on the UI thread, so the plain
    // pointer needs no lock. The lambda refers to locals, which is why the test waits for it to
    // run.
    std::unique_ptr<QThread> worker(QThread::create([&] { platform::Dispatcher::RunLowPriority([&] { ranOn = QThread::currentThread(); }); }));
    worker->start();
    ASSERT_TRUE(testsupport::WaitUntil([&] { return ranOn != nullptr; }));
    // A QThread must have finished before it is deleted, and the work arriving on the UI thread
    // does not prove that the worker has ended.
    worker->wait();
    EXPECT_EQ(ranOn, QCoreApplication::instance()->thread());

    // A coroutine that yields goes on after work posted before it resumes.
    order.clear();
    // The list comes as a parameter because parameters are copied into the coroutine's frame. A
    // capture would live in the lambda object, which would then have to outlast the suspended
    // coroutine.
    auto yielding = [](QStringList *out) -> QCoro::Task<> {
        co_await platform::Dispatcher::YieldLowPriority();
        *out << QStringLiteral("resumed");
    };
    auto task = yielding(&order);
    QMetaObject::invokeMethod(&context, [&] { order << QStringLiteral("normal"); }, Qt::QueuedConnection);
    // Starting the task ran it only as far as the yield, and the normal work is merely queued, so
    // nothing may have been written yet.
    EXPECT_TRUE(order.isEmpty());
    testsupport::Run(std::move(task));
    EXPECT_EQ(order, (QStringList{QStringLiteral("normal"), QStringLiteral("resumed")}));
}

TEST(QmlWarnings, FailTheRunningTest)
{
    QQmlEngine engine;
    // A deliberate binding error: the handler must turn it into a failure of this test.
    EXPECT_NONFATAL_FAILURE(CreateFromMarkup(engine, "import QtQuick\nItem { property int v: missing.value }"),
                            "ReferenceError: missing is not defined");
    EXPECT_NONFATAL_FAILURE(CreateFromMarkup(engine, "import QtQuick\nItem { Component.onCompleted: console.warn('careful') }"),
                            "careful");
    // Expected ones pass, and are counted; other output of the engine is left alone.
    testsupport::QmlWarningsExpected expected(QRegularExpression(QStringLiteral("missing is not defined")));
    // One line that matches the expectation and one console.log: the first is counted, the second
    // must neither count nor fail the test.
    CreateFromMarkup(engine, "import QtQuick\nItem { property int v: missing.value; Component.onCompleted: console.log('fine') }");
    EXPECT_EQ(expected.Seen(), 1);
    // Does not match the expected pattern either, so the test would fail here if the handler
    // judged by severity alone and not by where a message comes from.
    qWarning("a C++ warning is not the QML engine's");
}

namespace {
// Listens on the session bus for the launcher-entry signal, as a dock would.
class BadgeListener : public QObject
{
    Q_OBJECT
public:
    // A connection of its own, like a dock's; the round trip makes sure the match rule is in place
    // before anything is sent.
    BadgeListener() : bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("badge-listener")))
    {
        // Empty service and path accept the signal from any sender and object. Taking the whole
        // QDBusMessage lets the slot read the arguments itself, whatever their signature.
        bus.connect(QString(), QString(), QStringLiteral("com.canonical.Unity.LauncherEntry"), QStringLiteral("Update"), this,
                    SLOT(OnUpdate(QDBusMessage)));
        bus.call(QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                                QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetId")));
    }
    // The connection is closed by its name, which is fixed, so only one listener may exist at a
    // time.
    ~BadgeListener() override { QDBusConnection::disconnectFromBus(QStringLiteral("badge-listener")); }
    QDBusConnection bus;
    QList<std::pair<qint64, bool>> seen;
    QString appUri;
public slots:
    // The second argument arrives as a D-Bus map still to be unpacked, hence the qdbus_cast. A key
    // that is absent reads as 0 or false.
    void OnUpdate(const QDBusMessage &message)
    {
        appUri = message.arguments().at(0).toString();
        const QVariantMap properties = qdbus_cast<QVariantMap>(message.arguments().at(1));
        seen.append({properties.value(QStringLiteral("count")).toLongLong(),
                     properties.value(QStringLiteral("count-visible")).toBool()});
    }
};
} // namespace

// The notification icon's copy in the cache: a link planted in its place was written through, so a
// file was made wherever it pointed.
TEST(Notifications, IconCopyReplacesALinkPlantedInTheCache)
{
    if (QIcon::hasThemeIcon(QString::fromLatin1(platform::kAppIconName)))
        GTEST_SKIP() << "the theme has the icon: no copy is made";
    QTemporaryDir dir;
    // Null when the variable is not set, which the end of the test uses to choose between
    // unsetting it and writing the old value back.
    const QByteArray oldCache = qgetenv("XDG_CACHE_HOME");
    qputenv("XDG_CACHE_HOME", QFile::encodeName(dir.filePath(QStringLiteral("cache"))));
    // Has to come after the variable is changed, because the cache location is derived from it;
    // earlier it would name the user's real cache.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    const QString copy = folder + QStringLiteral("/brindlecap.svg");
    const QString outside = dir.filePath(QStringLiteral("outside.svg"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // The link points to a file that does not exist. Writing through it would create that file,
    // which is what the check on outside below would notice.
    ASSERT_TRUE(QFile::link(outside, copy));
    EXPECT_EQ(platform::NotificationIcon(), QUrl::fromLocalFile(copy).toString());
    EXPECT_FALSE(QFileInfo::exists(outside));
    // The link itself is gone and a regular file with content stands in its place.
    EXPECT_FALSE(QFileInfo(copy).isSymLink());
    EXPECT_TRUE(QFileInfo(copy).size() > 0);
    if (oldCache.isNull())
        qunsetenv("XDG_CACHE_HOME");
    else
        qputenv("XDG_CACHE_HOME", oldCache);
}

TEST(Notifications, HistoryGroupsAndBadgeSignal)
{
    // The history belongs to the process, so it has to start empty for the counts below to hold.
    testsupport::ResetAppState();
    using platform::ToastHistory;
    ToastHistory::Add({QStringLiteral("m1"), QStringLiteral("toast"), 0, {}});
    ToastHistory::Add({QStringLiteral("m2"), QStringLiteral("toast"), 0, {}});
    ToastHistory::Add({QStringLiteral("m3"), QStringLiteral("messages"), 0, {}});
    ToastHistory::Add({QStringLiteral("m3"), QStringLiteral("messages"), 0, {}}); // same tag replaces
    // Four additions but three entries, as m3 was added twice under the same tag and group.
    // Removing the toast group then takes m1 and m2 and leaves m3.
    EXPECT_EQ(ToastHistory::GetHistory().size(), 3);
    ToastHistory::RemoveGroup(QStringLiteral("toast"));
    ASSERT_EQ(ToastHistory::GetHistory().size(), 1);
    EXPECT_EQ(ToastHistory::GetHistory().first().Tag, QStringLiteral("m3"));

    ASSERT_TRUE(QDBusConnection::sessionBus().isConnected()) << "tests run on a private session bus";
    // Created before the count is set, since the bus does not keep signals for those who subscribe
    // later.
    BadgeListener listener;
    platform::BadgeUpdater::SetCount(1);
    platform::BadgeUpdater::SetCount(0);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return listener.seen.size() == 2; }));
    EXPECT_EQ(listener.appUri, QStringLiteral("application://brindlecap.desktop"));
    EXPECT_EQ(listener.seen.at(0), std::make_pair(qint64(1), true));
    // A count of zero is still announced, with the badge marked as not visible, so a dock takes
    // the old number away.
    EXPECT_EQ(listener.seen.at(1), std::make_pair(qint64(0), false));
}

TEST(SingleInstance, CommandLineKinds)
{
    using platform::ActivationKind;
    // The first entry is the program's name, as in argv, so a list with nothing else is a plain
    // launch.
    const auto launch = platform::ParseCommandLine({QStringLiteral("brindlecap")});
    EXPECT_TRUE(launch.IsLaunch);
    const auto protocol = platform::ParseCommandLine({QStringLiteral("brindlecap"), QStringLiteral("reddit://www.reddit.com/r/pics")});
    EXPECT_FALSE(protocol.IsLaunch);
    EXPECT_EQ(protocol.Activation.Kind, ActivationKind::Protocol);
    EXPECT_EQ(protocol.Activation.Uri.toString(), QStringLiteral("reddit://www.reddit.com/r/pics"));
    // Everything after --toast= is the argument, with its further equals signs and ampersands kept
    // as they are.
    const auto toast = platform::ParseCommandLine({QStringLiteral("brindlecap"), QStringLiteral("--toast=action=reply&id=x")});
    EXPECT_EQ(toast.Activation.Kind, ActivationKind::ToastNotification);
    EXPECT_EQ(toast.Activation.Argument, QStringLiteral("action=reply&id=x"));
}

namespace {
// An instance of the app on the bus: the forwarder's serving mode, printing what it is handed.
struct FirstInstance
{
    // Waits for a line or for the process to end, whichever comes first. If it ends without a
    // word, the line read is empty and ready stays false, so the test fails at once instead of
    // waiting on.
    FirstInstance()
    {
        process.start(qEnvironmentVariable("ACTIVATION_FORWARDER"), {QStringLiteral("--serve")});
        ready = testsupport::WaitUntil([this] { return process.canReadLine() || process.state() == QProcess::NotRunning; })
            && process.readLine().trimmed() == "READY";
    }
    // Closes the child's input and gives it up to five seconds to end, so the name it holds on the
    // bus is released before another test needs it.
    ~FirstInstance()
    {
        process.closeWriteChannel();
        process.waitForFinished(5000);
    }
    QProcess process;
    bool ready = false;
};

// A later start with these arguments; its exit code.
int SecondStart(const QStringList &arguments, QString *errors = nullptr)
{
    QProcess second;
    second.start(qEnvironmentVariable("ACTIVATION_FORWARDER"), arguments);
    // The first process must keep its event loop running to answer.
    EXPECT_TRUE(testsupport::WaitUntil([&] { return second.state() == QProcess::NotRunning; }, std::chrono::seconds(20)));
    if (errors)
        *errors = QString::fromUtf8(second.readAllStandardError());
    // A crash gives -1, which cannot be mistaken for the exit codes 0 and 4 that the tests expect.
    return second.exitStatus() == QProcess::NormalExit ? second.exitCode() : -1;
}
} // namespace

TEST(SingleInstance, SecondStartForwardsToTheFirst)
{
    FirstInstance first;
    ASSERT_TRUE(first.ready);
    // Exit code 0 means the link was handed over; the line the first process prints then shows
    // that it arrived complete and as a protocol activation.
    EXPECT_EQ(SecondStart({QStringLiteral("brindlecap://www.reddit.com/r/linux/comments/abc/x/")}), 0);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return first.process.canReadLine(); }));
    EXPECT_EQ(first.process.readLine().trimmed(), "ACTIVATED protocol brindlecap://www.reddit.com/r/linux/comments/abc/x/");
}

// Another program of the user holding the app's name first is handed nothing, and the start
// goes on as an app of its own; the running app takes starts only from its own program.
TEST(SingleInstance, ANameHeldByAnotherProgramGetsNoLinkAndNoOneElseIsObeyed)
{
    {
        // Lives only in this inner block, because its end frees the name for the second half of
        // the test.
        BusSquatter squatter(qEnvironmentVariable("BUS_SQUATTER"), {QString::fromLatin1(platform::SingleInstance::ServiceName)});
        ASSERT_TRUE(squatter.ready);
        QString errors;
        // Code 4 sets this outcome apart from the 0 of a successful handover. The error text must
        // also give the full path of the program holding the name.
        EXPECT_EQ(SecondStart({QStringLiteral("brindlecap://www.reddit.com/r/linux/comments/abc/x/")}, &errors), 4);
        EXPECT_TRUE(errors.contains(QFileInfo(qEnvironmentVariable("BUS_SQUATTER")).canonicalFilePath())) << errors.toStdString();
        EXPECT_TRUE(squatter.Calls().isEmpty()) << squatter.Calls().join(u'\n').toStdString();
    }

    // This process is the app now; a call from dbus-send is not from it.
    ASSERT_TRUE(testsupport::WaitUntil([] {
        return !QDBusConnection::sessionBus().interface()->isServiceRegistered(QString::fromLatin1(platform::SingleInstance::ServiceName)).value();
    }));
    // The app's name must be free by now, or Register would not succeed; the wait above is there
    // because the bus drops a name only some time after its holder is told to stop.
    platform::SingleInstance app;
    ASSERT_TRUE(app.Register());
    QList<platform::IActivatedEventArgs> received;
    QObject::connect(&app, &platform::SingleInstance::Activated, [&](const platform::IActivatedEventArgs &args) { received.append(args); });
    QProcess foreign;
    foreign.start(QStringLiteral("dbus-send"),
                  {QStringLiteral("--session"), QStringLiteral("--print-reply"), QStringLiteral("--dest=") + platform::SingleInstance::ServiceName,
                   QString::fromLatin1(platform::SingleInstance::ObjectPath), QStringLiteral("org.brindlecap.Activation.Activate"),
                   QStringLiteral("string:protocol"), QStringLiteral("string:brindlecap://www.reddit.com/r/x/comments/zz/")});
    // The call is addressed to this very process, so its event loop has to run while dbus-send
    // waits. Blocking on the child instead would keep the reply from being sent.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return foreign.state() == QProcess::NotRunning; }, std::chrono::seconds(20)));
    // With --print-reply the sender waits for the answer and ends with an error code when that
    // answer is an error. The list must stay empty too, so the refusal comes before the signal.
    EXPECT_NE(foreign.exitCode(), 0);
    EXPECT_TRUE(QString::fromUtf8(foreign.readAllStandardError()).contains(QLatin1String("AccessDenied")));
    EXPECT_TRUE(received.isEmpty());
}

#include "PlatformTest.moc"

TEST(TappedEventArgs, InnermostVisibleItemAndItsDelegateEntry)
{
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQuick
        Item {
            width: 300; height: 100
            Item {
                objectName: "delegate"; width: 300; height: 50
                property var modelData: "pics"
                Rectangle { objectName: "star"; x: 250; width: 50; height: 50 }
                Rectangle { objectName: "hiddenButton"; x: 250; width: 50; height: 50; visible: false }
            }
        })", QUrl());
    std::unique_ptr<QObject> object(component.create());
    auto *root = qobject_cast<QQuickItem *>(object.get());
    ASSERT_TRUE(root) << component.errorString().toStdString();

    // The point (260, 10) lies inside the delegate and both rectangles. The hidden one is declared
    // later and would be on top, but an invisible item is passed over. The star has no modelData,
    // so the entry comes from the delegate around it.
    const auto star = platform::TappedEventArgs::At(root, {260, 10});
    EXPECT_EQ(star.OriginalSourceName, "star");
    EXPECT_EQ(star.Entry.toString(), "pics");
    EXPECT_FALSE(star.Handled);
    // At x 10 the point is left of the star, which starts at 250, so the delegate itself is the
    // innermost item.
    const auto row = platform::TappedEventArgs::At(root, {10, 10});
    EXPECT_EQ(row.OriginalSourceName, "delegate");
    EXPECT_EQ(row.Entry.toString(), "pics");
    // At y 80 the point is below the delegate, which is 50 high, but still within the root's 100.
    // The root is the source, and with no modelData on the way up the entry is invalid.
    const auto empty = platform::TappedEventArgs::At(root, {10, 80});
    EXPECT_EQ(empty.OriginalSource, root);
    EXPECT_FALSE(empty.Entry.isValid());
}
