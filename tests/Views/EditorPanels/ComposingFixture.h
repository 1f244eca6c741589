/*
 * Gives the panel tests a QML engine, window, frame, view model and navigation made afresh for
 * each test, while the service is started once for a suite. Open writes the shared TappedLink and
 * lays one panel over the frame; the helpers that read, fill and click then find items by object
 * name in that panel, or in the frame's page when no panel is set. A submit is followed from
 * outside: through the requests the service recorded, the dialogs shown, and the link, which is
 * cleared when a panel closes. Objects depend on one another, so TearDown takes them down in a
 * fixed order.
 */
#pragma once
// The composing panels and the new-message page in real markup offscreen, over a view model,
// a navigation frame with the stand-in pages and the fake service with the demo data.
#include "ViewModelFixture.h"
#include "Views/Placeholders/PlaceholderPages.h"
#include "core/app/Navigation.h"
#include "core/service/GetComments.h"
#include "core/service/RedditAPICalls.h"
#include "platform/FilePicker.h"

#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>
#include <QtQml/qqmlextensionplugin.h>
#include <deque>

// Answers picker requests in order from `picks` (a null entry: the user closes the picker; none
// left: closed too) and counts them.
class PickerQueue
{
public:
    PickerQueue()
    {
        auto &picker = platform::FilePicker::Instance();
        // The context object is the picker instance, not this queue, so the connection would
        // outlive the queue and call into a dead `this` without the disconnect in the destructor.
        m_connection = QObject::connect(&picker, &platform::FilePicker::Shown, &picker, [this](int id, const QStringList &, const QString &) {
            ++asked;
            // The entry is copied before the pop destroys it. With picks {"/a.png", null}, three
            // requests give a pick, a cancel and, from the empty queue, another cancel, and
            // `asked` ends at 3.
            const QString path = picks.empty() ? QString() : picks.front();
            if (!picks.empty())
                picks.pop_front();
            if (path.isNull())
                platform::FilePicker::Instance().Cancel(id);
            else
                platform::FilePicker::Instance().Pick(id, QUrl::fromLocalFile(path));
        });
    }
    ~PickerQueue() { QObject::disconnect(m_connection); }
    std::deque<QString> picks;
    int asked = 0;

private:
    QMetaObject::Connection m_connection;
};

class ComposingTest : public ViewModelTest
{
protected:
    // GoogleTest runs this once for each derived suite, before its first SetUp.
    static void SetUpTestSuite() { StartService(DEMO_DATA_DIR); }

    void SetUp() override
    {
        ViewModelTest::SetUp();
        RegisterPlaceholderPages();
        ASSERT_TRUE(platform::Frame::RegisterPageModule(QStringLiteral("Brindlecap.Views.EditorPanels")));
        ASSERT_TRUE(platform::Frame::RegisterPageModule(QStringLiteral("Brindlecap.Views.Messaging")));
        SignIn();
        Session::AccountName = QStringLiteral("demo_user");
        engine = std::make_unique<QQmlEngine>();
        engine->addImportPath(QStringLiteral("qrc:/"));
        window = std::make_unique<QQuickWindow>();
        window->resize(900, 700);
        frame = new platform::Frame(window->contentItem());
        // An item made in C++ has no QML context of its own; with the root context set, the engine
        // can be found from the frame.
        QQmlEngine::setContextForObject(frame, engine->rootContext());
        frame->setSize(window->size());
        Make();
        // The navigation takes both raw pointers, so the frame and the view model have to exist by
        // now.
        navigation = std::make_unique<Navigation>(frame, vm.get());
        ASSERT_TRUE(frame->Navigate(QStringLiteral("PostListView")));
        window->show();
        // Drops what start-up and the first page requested, so the counts in a test start at zero.
        service->ClearRequests();
    }
    void TearDown() override
    {
        // Lets the request count settle first, while the objects that running requests may still
        // use are alive.
        testsupport::WaitUntilQuiet([&] { return service->Requests().size(); });
        // The panel has only a visual parent, so nothing else deletes it. If the test has deleted
        // it already, the QPointer is null and this does nothing. After it go the users before the
        // used: navigation before frame, frame before window, engine last.
        delete panel.data();
        navigation.reset();
        delete frame;
        window.reset();
        engine.reset();
        ViewModelTest::TearDown();
    }

    // The panel of that type over the view model's TappedLink, as the overlay shows it.
    // `linkLater`: the link is handed over after the panel is made, as the overlay's loader does.
    QQuickItem *Open(const QString &type, const QString &kind, const QString &url, bool linkLater = false)
    {
        // The link is filled before the panel exists, so a panel that reads it while being created
        // finds the final type and address.
        TappedLink *link = vm->TappedLink().get();
        link->setLinkType(kind);
        link->setUrl(url);
        link->setIsPanelOpen(true);
        QQmlComponent component(engine.get(), platform::Frame::RegisteredPageTypes().value(type));
        EXPECT_TRUE(component.isReady()) << type.toStdString() << ": " << component.errorString().toStdString();
        if (!component.isReady())
            return nullptr;
        QVariantMap initial{{QStringLiteral("viewModel"), QVariant::fromValue<QObject *>(vm.get())}};
        // Without linkLater the link is there before creation completes; with it the panel
        // completes without a DataContext and has to react to the property set below.
        if (!linkLater)
            initial.insert(QStringLiteral("DataContext"), QVariant::fromValue<QObject *>(link));
        QObject *object = component.createWithInitialProperties(initial, engine->rootContext());
        if (object && linkLater)
            object->setProperty("DataContext", QVariant::fromValue<QObject *>(link));
        panel = qobject_cast<QQuickItem *>(object);
        EXPECT_TRUE(panel) << component.errorString().toStdString();
        if (!panel)
            return nullptr;
        panel->setParentItem(window->contentItem());
        // Puts the panel above its sibling, the frame, so that clicks at scene positions reach the
        // panel.
        panel->setZ(1);
        panel->setSize(window->size());
        QCoreApplication::processEvents();
        return panel;
    }
    QQuickItem *Part(const char *name) const
    {
        // An open panel hides the page from this search; once a test deletes the panel, the
        // QPointer is null and the page is searched again. The name has to exist, as the callers
        // use the result at once.
        QQuickItem *root = panel ? panel.data() : frame->Content();
        auto *item = root->findChild<QQuickItem *>(QString::fromLatin1(name));
        EXPECT_TRUE(item) << name;
        return item;
    }
    QString Text(const char *name) const { return Part(name)->property("text").toString(); }
    void SetText(const char *name, const QString &text) { Part(name)->setProperty("text", text); }
    void Click(const char *name)
    {
        QQuickItem *item = Part(name);
        ASSERT_TRUE(item->isEnabled()) << name;
        // Sends a real mouse event to the item's centre, so an 80 by 40 button is hit at its own
        // (40, 20), mapped to the window.
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }
    bool Enabled(const char *name) const { return Part(name)->isEnabled(); }
    QString BodyText() const { return Editor()->property("bodyText").toString(); }
    QObject *Editor() const { return panel->property("editor").value<QObject *>(); }

    // A fault for the next matching request only.
    static fakeservice::Fault Once(fakeservice::Fault fault)
    {
        fault.times = 1;
        return fault;
    }
    static fakeservice::Fault Slow(std::string path, int ms)
    {
        // Holds back one reply, so a test can act while the request is still under way.
        fakeservice::Fault fault;
        fault.path = std::move(path);
        fault.delayMs = ms;
        fault.times = 1;
        return fault;
    }
    std::vector<fakeservice::RecordedRequest> Posts(const std::string &path) const { return service->Requests(path); }
    // Waits for `count` requests to `path` and for the panel to settle.
    bool WaitForPosts(const std::string &path, size_t count)
    {
        // A request is recorded before its reply is handled, so the count alone would return too
        // early. The count runs from SetUp: the wait for a second submit needs 2, not 1.
        return testsupport::WaitUntil([&] { return Posts(path).size() >= count && !panel->property("sending").toBool(); });
    }
    bool WaitForDialog(const QString &text)
    {
        return testsupport::WaitUntil([&] { return dialogs.Count(text) > 0; });
    }
    bool Closed() const
    {
        // A closed panel means a cleared link, not a deleted item; tests delete the panel
        // themselves.
        TappedLink *link = vm->TappedLink().get();
        return !link->IsPanelOpen() && link->Url().isEmpty() && link->LinkType().isEmpty();
    }
    // A post and its flat comment rows as the comment page of the fake service gives them.
    std::shared_ptr<SubRedditPost> LoadPost(const QString &subreddit, const QString &id)
    {
        const auto bytes = testsupport::Run(RedditAPICalls::GetBytesAsync(QStringLiteral("/r/%1/comments/%2.json").arg(subreddit, id)));
        EXPECT_TRUE(bytes);
        auto post = std::make_shared<SubRedditPost>();
        post->setArticle(id);
        auto list = std::make_shared<CommentCollection>();
        // If the bytes are missing or cannot be read, the post still gets a list, just an empty
        // one.
        if (bytes)
            if (const auto flat = GetComments::ReadPage(RedditAPICalls::ForReading(*bytes), Session::AccountName, id))
                GetComments::Deliver(*flat, *list);
        post->setCommentList(list);
        return post;
    }
    static qsizetype IndexOf(const CommentCollection &list, const QString &id)
    {
        // Ids are compared without the type prefix: "dp3", not "t1_dp3". The result is -1 if no
        // row matches.
        for (qsizetype i = 0; i < list.Count(); ++i)
            if (list.At(i)->id() == id)
                return i;
        return -1;
    }
    QString PictureFile()
    {
        // The counter gives each call its own name, p1.png, then p2.png, in a folder that goes
        // away with the fixture.
        const QString path = pictures.filePath(QStringLiteral("p%1.png").arg(++files));
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        EXPECT_TRUE(image.save(path));
        return path;
    }
    // The form of a recorded body, "+" kept as sent.
    static QString Field(const fakeservice::RecordedRequest &request, const QString &name)
    {
        return QUrlQuery(QString::fromStdString(request.body)).queryItemValue(name, QUrl::FullyDecoded);
    }

    DialogAnswerer dialogs;
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickWindow> window;
    platform::Frame *frame = nullptr;
    std::unique_ptr<Navigation> navigation;
    QPointer<QQuickItem> panel;
    QTemporaryDir pictures;
    int files = 0;
};
