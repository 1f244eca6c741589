/*
 * Drives the whole app through its real window, as a user would, against a demo service that runs
 * inside the test process. Each test opens the app with Open or OpenWithLink, which share Start,
 * and ends with Close, which TearDown repeats for a test that stopped early. In between, items are
 * found by object name in the item tree, waited for until they stand still, and then given mouse,
 * wheel or key events. The waits poll the view model, the item tree or the demo's request count. A
 * helper that cannot find its item usually records a failure and returns null, so callers check
 * the pointer before they use it.
 */
#include "JourneyFixture.h"

#include "AppQmlModules.h"
#include "FakeServiceSetup.h"
#include "Views/Placeholders/PlaceholderPages.h"
#include "core/app/App.h"
#include "core/app/FirstFrameReport.h"
#include "core/app/ItemShows.h"
#include "core/app/Navigation.h"
#include "core/app/ThemeAwareFrame.h"
#include "core/session/GetAppVersion.h"
#include "platform/ApplicationData.h"
#include "platform/DeviceInfo.h"
#include "platform/Frame.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlListReference>
#include <QTest>
#include <QWheelEvent>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>

// A plugin linked statically is registered by this macro; without a reference to it the linker may
// drop it, and its QML import would then fail at run time.
Q_IMPORT_QML_PLUGIN(Brindlecap_WebContentPlugin)

using testsupport::WaitUntil;

namespace testsupport {
void BeforeApplication()
{
    // Qt WebEngine has to be initialised before the application object exists, because it sets up
    // the sharing of OpenGL contexts that the application is created with.
    QtWebEngineQuick::initialize();
}
} // namespace testsupport

namespace {
// The one running app, null between Close and the next Start. Helpers that may be called with no
// app open test it first; the others need an Open before them.
std::unique_ptr<App> g_app;

using itemshows::Showing;
} // namespace

// The demo service is started once for the suite and shared by its tests; SetUp resets it, so one
// test's votes and posts do not reach the next.
void JourneyTest::SetUpTestSuite()
{
    demo = testsupport::StartFakeService(DEMO_DATA_DIR);
    ASSERT_TRUE(demo);
    RegisterAppPageModules();
}

void JourneyTest::TearDownTestSuite()
{
    demo.reset();
}

// All of this comes before an App exists, since Start reads the stored settings and tokens while
// it brings the app up. A value a test wants to differ has to be set after SetUp and before its
// Open.
void JourneyTest::SetUp()
{
    testsupport::ResetAppState();
    demo->Reset();
    dialogs = std::make_unique<DialogAnswerer>();
    App::SetShowUpdateNotes(false);
    platform::SetClipboardText(QString());
    testsupport::PointHostsAt(*demo, true);
    // Not this version's first start: no update notes over the page.
    platform::ApplicationData::LocalSettings().Insert(GetAppVersion::Get(), GetAppVersion::Get());
}

void JourneyTest::TearDown()
{
    // A failed ASSERT leaves a test with its app still open. Close returns at once when the test
    // has already closed it. The dialog answerer goes last, so it is there for as long as the app
    // is.
    Close();
    dialogs.reset();
}

void JourneyTest::Open(int width, bool signedIn)
{
    platform::IActivatedEventArgs launch;
    launch.Kind = platform::ActivationKind::Launch;
    Start(width, signedIn, launch);
    // An ASSERT inside Start returns from Start alone, so the failure has to be asked for here
    // before the app is used.
    if (HasFatalFailure())
        return;
    // The page is looked up again at each poll, because the frame may not hold it yet. A listing
    // that has finished loading with no posts does not count as started, so tests may read the
    // first post straight away.
    ASSERT_TRUE(WaitUntil([&] {
        page = g_app->RootFrame() ? qobject_cast<MainPage *>(g_app->RootFrame()->Content()) : nullptr;
        return page && Vm() && Vm()->StartUpFinished() && !Vm()->IsSubLoading() && Vm()->PostList() && Vm()->PostList()->Count() > 0;
    }, std::chrono::seconds(20))) << "the start-up";
    Settle();
    // The one notice of a home without a keyring is not the journey's.
    testsupport::CloseOpenDialogs();
    dialogs->shown.clear();
}

// Waits for the main page alone and leaves the dialogs as they are: the question about the link
// may already have been asked, and the test counts it in the record that Open would have cleared.
void JourneyTest::OpenWithLink(const QUrl &link)
{
    platform::IActivatedEventArgs handed;
    handed.Kind = platform::ActivationKind::Protocol;
    handed.Uri = link;
    Start(1100, true, handed);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(WaitUntil([&] {
        page = g_app->RootFrame() ? qobject_cast<MainPage *>(g_app->RootFrame()->Content()) : nullptr;
        return page && Vm();
    }, std::chrono::seconds(20))) << "the main page";
}

void JourneyTest::Start(int width, bool signedIn, const platform::IActivatedEventArgs &activation)
{
    // Both branches are needed: a test may close the app and open it signed out, and the account
    // stored by its first opening is still in the settings then.
    if (signedIn) {
        testsupport::StoreDemoAccount();
    } else {
        for (const char *key : {"AccountName", "AccessToken", "RefreshToken"})
            platform::ApplicationData::RoamingSettings().Remove(QString::fromLatin1(key));
    }
    // Close destroys the engine, so a Start after it makes a new one; the import path lets the
    // engine find QML modules built into the resources.
    if (!engine) {
        engine = std::make_unique<QQmlEngine>();
        engine->addImportPath(QStringLiteral("qrc:/"));
    }
    g_app = std::make_unique<App>(engine.get());
    // The tokens are loaded before the activation, so the app comes up already knowing whether an
    // account is signed in.
    testsupport::Run(App::LoadTokensAsync());
    ASSERT_TRUE(testsupport::Run(g_app->Activate(activation)));
    window.reset();
    QQuickWindow *shown = g_app->Window();
    ASSERT_TRUE(shown);
    shown->resize(width, 760);
}

// Takes the app down from the inside out: requests first, then dialogs, the app, and the engine
// last. Afterwards the same test may call Open again.
void JourneyTest::Close()
{
    if (!g_app)
        return;
    // Lets requests under way finish, so that no reply arrives for an app that is already gone.
    testsupport::WaitUntilQuiet([&] { return demo->Requests().size(); });
    testsupport::CloseOpenDialogs();
    if (g_app->Window())
        g_app->Window()->releaseResources();
    g_app.reset();
    page = nullptr;
    // Objects given to deleteLater would otherwise wait for an event loop. They are deleted here
    // while the engine they were made with is still alive, and once more below for those the
    // engine's own end leaves behind.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The engine is made anew for the next test: the app's window belongs to it.
    engine.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void JourneyTest::Resize(int width)
{
    g_app->Window()->resize(width, 760);
    Settle();
}

// May be null until the main page has made its view model, so the waits during start-up test it
// before reading from it.
MainPageViewModel *JourneyTest::Vm() const
{
    return MainViewModel::Instance().Current();
}

QString JourneyTest::ShownPage() const
{
    return page && page->NavService() ? page->NavService()->CurrentPageType() : QString();
}

// Walks the tree breadth first, so the shallowest match comes first and is the one Shown returns.
// A null root means the whole window: a search inside a view that was not found widens to
// everything. An empty name matches the items that have no object name, which is how menu entries
// and combo box choices are found.
QList<QQuickItem *> JourneyTest::AllShown(const QString &name, QQuickItem *root) const
{
    QList<QQuickItem *> found;
    if (!g_app || !g_app->Window())
        return found;
    QList<QQuickItem *> queue{root ? root : g_app->Window()->contentItem()};
    while (!queue.isEmpty()) {
        QQuickItem *item = queue.takeFirst();
        if (!item)
            continue;
        if (item->objectName() == name && Showing(item))
            found << item;
        queue << item->childItems();
    }
    return found;
}

QQuickItem *JourneyTest::Shown(const QString &name, QQuickItem *root) const
{
    const auto all = AllShown(name, root);
    return all.isEmpty() ? nullptr : all.first();
}

// Clicks a command wherever the bar's width has put it: as a button in the bar, or as an entry of
// the bar's "More" menu.
bool JourneyTest::ClickCommand(const QString &name)
{
    QQuickItem *inBar = nullptr;
    QQuickItem *more = nullptr;
    // The bar that lists the command in its menu, its "More" button showing.
    const auto listedBehindMore = [&]() -> QQuickItem * {
        if (!g_app || !g_app->Window())
            return nullptr;
        // Through the item tree: a list's rows are no QObject children of it.
        QList<QQuickItem *> queue{g_app->Window()->contentItem()};
        while (!queue.isEmpty()) {
            QQuickItem *item = queue.takeFirst();
            queue << item->childItems();
            if (item->objectName() != name)
                continue;
            // Climbs from the command to the nearest ancestor that has an overflowCommands list.
            // That bar decides: the command counts as behind "More" if the list holds it and the
            // button shows, and bars further out are not asked.
            for (QQuickItem *bar = item->parentItem(); bar; bar = bar->parentItem()) {
                const QQmlListReference listed(bar, "overflowCommands");
                if (!listed.isValid())
                    continue;
                auto *button = bar->property("overflowButton").value<QQuickItem *>();
                for (qsizetype i = 0; i < listed.count(); ++i)
                    if (listed.at(i) == item && button && Showing(button))
                        return button;
                break;
            }
        }
        return nullptr;
    };
    // Both places are looked at in each poll, since a bar that is still being laid out can move a
    // command from one to the other. The bar wins when the command shows there.
    const bool came = WaitUntil([&] {
        inBar = Shown(name);
        more = inBar ? nullptr : listedBehindMore();
        return inBar || more;
    });
    if (!came) {
        ADD_FAILURE() << "command \"" << name.toStdString() << "\" is neither in a bar nor in its menu (page " << ShownPage().toStdString() << ")";
        return false;
    }
    if (inBar) {
        // Asked for again through WaitShown, because the poll above takes the button while it may
        // still be moving.
        Click(WaitShown(name));
        return true;
    }
    Click(more);
    // The menu's entry is an item of its own, named after the command with "_overflow" added.
    QQuickItem *entry = WaitShown(name + QStringLiteral("_overflow"));
    if (!entry)
        return false;
    Click(entry);
    return true;
}

// Waits until the item shows and its centre has stayed put for more than 150 ms, so a click does
// not land where a sliding panel has just been. Each change of position restarts the clock, as
// does vanishing, which counts as the point (-1, -1). On a timeout it records a failure that does
// not stop the test, and returns null.
QQuickItem *JourneyTest::WaitShown(const QString &name, QQuickItem *root)
{
    QQuickItem *item = nullptr;
    QPointF at(-1, -1);
    QElapsedTimer still;
    const bool came = WaitUntil([&] {
        item = Shown(name, root);
        const QPointF now = item ? item->mapToScene(QPointF(item->width() / 2, item->height() / 2)) : QPointF(-1, -1);
        if (now != at || !still.isValid()) {
            at = now;
            still.start();
        }
        return item && still.elapsed() > 150;
    });
    if (!came) {
        // With JOURNEY_GRABS set to a folder, the window is saved there as it looked at the
        // time-out, under the name that was sought.
        if (!qEnvironmentVariableIsEmpty("JOURNEY_GRABS"))
            g_app->Window()->grabWindow().save(qEnvironmentVariable("JOURNEY_GRABS") + QLatin1Char('/') + name + QStringLiteral(".png"));
        ADD_FAILURE() << "\"" << name.toStdString() << "\" never showed (page " << ShownPage().toStdString() << ")";
        return nullptr;
    }
    return item;
}

// Tells whether a click at the item's centre would meet the item itself or something lying over
// it. Showing alone does not tell that, as a button under an overlay still shows.
bool JourneyTest::OnTop(QQuickItem *item) const
{
    QQuickWindow *w = item->window();
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    // The deepest, last-drawn item under the point that takes input or draws, walked from the top.
    std::function<QQuickItem *(QQuickItem *)> topAt = [&](QQuickItem *at) -> QQuickItem * {
        // Visibility and opacity pass down to children, so the whole branch is left out.
        if (!at->isVisible() || at->opacity() <= 0.01)
            return nullptr;
        // A clipping item cuts off its children too, so outside its bounds nothing below it can be
        // hit.
        if (at->clip() && !at->contains(at->mapFromScene(centre)))
            return nullptr;
        auto children = at->childItems();
        // Siblings are drawn by z, and equal z in child order, which the stable sort keeps.
        // Children A, B and C with z 0, 1 and 0 become A, C, B; walked from the back, B is tried
        // first, then C, then A.
        std::stable_sort(children.begin(), children.end(), [](QQuickItem *a, QQuickItem *b) { return a->z() < b->z(); });
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            if (QQuickItem *hit = topAt(*it))
                return hit;
        const QPointF local = at->mapFromScene(centre);
        // The popup layer spans the window without drawing: only its popups count.
        if (at->contains(local) && (at->flags() & QQuickItem::ItemHasContents) && !at->inherits("QQuickOverlay"))
            return at;
        return nullptr;
    };
    QQuickItem *top = topAt(w->contentItem());
    // The hit is often a part of the item, such as a button's label or background, so its
    // ancestors are compared as well.
    for (QQuickItem *at = top; at; at = at->parentItem())
        if (at == item)
            return true;
    return false;
}

// A list view makes items for rows near its visible part only, and itemAtIndex gives null for the
// rest. After the time-out this returns null without recording a failure, so the caller has to
// assert it.
QQuickItem *JourneyTest::Row(QQuickItem *list, int index)
{
    QQuickItem *row = nullptr;
    WaitUntil([&] {
        QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, row), Q_ARG(int, index));
        return row != nullptr;
    });
    return row;
}

// A null item fails here, which lets callers pass the result of WaitShown directly. The ASSERT
// leaves only this method; the test itself goes on.
void JourneyTest::Click(QQuickItem *item, Qt::MouseButton button)
{
    ASSERT_TRUE(item);
    ClickAt(item->mapToScene(QPointF(item->width() / 2, item->height() / 2)), button);
}

void JourneyTest::ClickAt(QPointF scene, Qt::MouseButton button)
{
    QQuickWindow *w = g_app->Window();
    // The pointer is moved first, so that hover handling sees it arrive before the press.
    QTest::mouseMove(w, scene.toPoint());
    QTest::mouseClick(w, button, {}, scene.toPoint());
    QCoreApplication::processEvents();
}

// The keys go to the window and from there to the item with the focus, so the field has to be
// clicked first. Characters have to be within Latin-1.
void JourneyTest::Type(const QString &text)
{
    for (const QChar c : text)
        QTest::keyClick(g_app->Window(), c.toLatin1());
    QCoreApplication::processEvents();
}

// Scrolls until the item lies wholly inside the view, so one taller than the view cannot be
// reached. It gives up after 60 drags, or at once when there is no vertical scroll bar with a
// handle.
QQuickItem *JourneyTest::ScrollTo(QQuickItem *over, const QString &name)
{
    if (!over)
        return nullptr;
    QQuickWindow *w = g_app->Window();
    const QRectF area = over->mapRectToScene(QRectF(0, 0, over->width(), over->height()));
    for (int turn = 0; turn < 60; ++turn) {
        if (QQuickItem *item = Shown(name)) {
            const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
            if (area.contains(box))
                return WaitShown(name);
        }
        // The scroll bar's handle dragged down a little, as a mouse user scrolls.
        QQuickItem *bar = nullptr;
        QList<QQuickItem *> queue{over};
        while (!queue.isEmpty() && !bar) {
            QQuickItem *item = queue.takeFirst();
            if (item->inherits("QQuickScrollBar") && item->property("orientation").toInt() == Qt::Vertical && item->isVisible())
                bar = item;
            queue << item->childItems();
        }
        auto *handle = bar ? bar->property("contentItem").value<QQuickItem *>() : nullptr;
        if (!handle)
            break;
        // Up when the item lies above the view.
        int direction = 1;
        // Looks for the item whether it shows or not. One that has not been created yet is taken
        // to lie further down.
        for (QList<QQuickItem *> all{over}; !all.isEmpty();) {
            QQuickItem *item = all.takeFirst();
            if (item->objectName() == name) {
                direction = item->mapToScene(QPointF(0, 0)).y() < area.top() ? -1 : 1;
                break;
            }
            all << item->childItems();
        }
        const QPoint from = handle->mapToScene(QPointF(handle->width() / 2, handle->height() / 2)).toPoint();
        // A handle's length stands to its track as the view to the content, so a third of the
        // handle moves about a third of a view and does not jump over an item of ordinary height.
        // A handle of 90 px is dragged 30 px, in moves to 6, 12, 18, 24 and 30.
        const int distance = direction * int(handle->height() / 3);
        QTest::mouseMove(w, from);
        QTest::mousePress(w, Qt::LeftButton, {}, from, 20);
        for (int step = 1; step <= 5; ++step)
            QTest::mouseMove(w, from + QPoint(0, distance * step / 5), 16);
        QTest::mouseRelease(w, Qt::LeftButton, {}, from + QPoint(0, distance), 20);
        QTest::qWait(50);
    }
    if (!qEnvironmentVariableIsEmpty("JOURNEY_GRABS"))
        g_app->Window()->grabWindow().save(qEnvironmentVariable("JOURNEY_GRABS") + QStringLiteral("/scroll-") + name + QStringLiteral(".png"));
    QQuickItem *item = nullptr;
    for (QQuickItem *at : AllShown(QString()))
        if (at->objectName() == name)
            item = at;
    ADD_FAILURE() << "\"" << name.toStdString() << "\" never scrolled into view" << (item ? " (it shows)" : "");
    return nullptr;
}

void JourneyTest::Key(Qt::Key key)
{
    QTest::keyClick(g_app->Window(), key);
    QCoreApplication::processEvents();
}

// Positive notches scroll down, towards the end of the content, and negative ones up. A notch is
// an angle of 120, the unit Qt uses for one step of a common wheel.
void JourneyTest::Wheel(QQuickItem *over, int notches)
{
    ASSERT_TRUE(over);
    QQuickWindow *w = g_app->Window();
    const QPointF at = over->mapToScene(QPointF(over->width() / 2, over->height() / 2));
    // A list reads its wheel speed from the events' times: they grow as a real wheel's do.
    static QElapsedTimer clock;
    // Kept across calls, so that the times never run backwards within the process.
    static ulong stamp = 0;
    if (!clock.isValid())
        clock.start();
    QTest::mouseMove(w, at.toPoint());
    for (int turn = 0; turn < std::abs(notches); ++turn) {
        // At least 16 ms after the last event, and not behind the clock: after a stamp of 100, a
        // clock at 105 gives 116 and a clock at 500 gives 500.
        stamp = std::max<ulong>(stamp + 16, ulong(clock.elapsed()));
        QWheelEvent wheel(at, w->mapToGlobal(at), QPoint(), QPoint(0, notches > 0 ? -120 : 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        wheel.setTimestamp(stamp);
        QCoreApplication::sendEvent(w, &wheel);
        QTest::qWait(16);
    }
}

void JourneyTest::Grab(const QString &name) const
{
    if (g_app && g_app->Window() && !qEnvironmentVariableIsEmpty("JOURNEY_GRABS"))
        g_app->Window()->grabWindow().save(qEnvironmentVariable("JOURNEY_GRABS") + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Returns an empty string once the list, the selection and the pane agree on the row's post, or
// after ten seconds a description of the last state seen, ready for the test's message.
QString JourneyTest::PaneMismatch(int row)
{
    QString seen;
    const bool agree = testsupport::WaitUntil([&] {
        const auto wanted = Vm()->PostList()->Count() > row ? Vm()->PostList()->At(row) : nullptr;
        QQuickItem *list = Shown(QStringLiteral("lstPosts"));
        QQuickItem *flip = Shown(QStringLiteral("flipView"));
        auto *item = flip ? flip->property("currentItem").value<QQuickItem *>() : nullptr;
        QObject *shown = item ? item->property("modelData").value<QObject *>() : nullptr;
        QQuickItem *title = item ? startreport::FindNamed(item, QStringLiteral("tbTitle")) : nullptr;
        QQuickItem *control = item ? startreport::FindNamed(item, QStringLiteral("flipViewContentControl")) : nullptr;
        auto *content = control ? control->property("contentItem").value<QQuickItem *>() : nullptr;
        const QString contentName = content ? content->objectName() : QStringLiteral("nothing");
        // The loading panel does not count as content. A text post must also have its text laid
        // out, taller than 30, as an empty panel would pass by its name alone.
        bool body = content && contentName != QLatin1String("LoadingContentPanel");
        if (body && wanted && wanted->postType() == QLatin1String("self")) {
            QQuickItem *text = startreport::FindNamed(content, QStringLiteral("rootGrid"));
            body = contentName == QLatin1String("SelfPostContentPanel") && text && text->property("contentHeight").toReal() > 30;
        }
        const bool titled = wanted && title && title->property("text").toString() == wanted->title();
        // Written at each poll, so the text describes the state that failed last. An index of -2
        // means the view itself was not found, apart from the -1 of a view without a current item.
        seen = QStringLiteral("selected %1, row %2 is %3, highlighted row %4, flip view at %5 showing %6 titled \"%7\", content %8")
                   .arg(Vm()->SelectedPost() ? Vm()->SelectedPost()->article() : QStringLiteral("none"))
                   .arg(row)
                   .arg(wanted ? wanted->article() : QStringLiteral("none"))
                   .arg(list ? list->property("currentIndex").toInt() : -2)
                   .arg(flip ? flip->property("currentIndex").toInt() : -2)
                   .arg(shown ? shown->property("article").toString() : QStringLiteral("nothing"),
                        title ? title->property("text").toString() : QString(), contentName);
        // Everything has to hold in the same poll, and the pane must show the very object the list
        // holds, not merely a post with the same title.
        return wanted && Vm()->SelectedPost() == wanted && list && list->property("currentIndex").toInt() == row && flip
            && flip->property("currentIndex").toInt() == row && shown == wanted.get() && titled && body;
    }, std::chrono::seconds(10));
    if (agree)
        return {};
    Grab(QStringLiteral("pane-row-%1").arg(row));
    return seen;
}

// Run after a step that may start requests: returns when the demo's request count has been quiet
// for 250 ms.
void JourneyTest::Settle()
{
    testsupport::WaitUntilQuiet([&] { return demo->Requests().size(); }, std::chrono::milliseconds(250));
    QTest::qWaitForWindowExposed(g_app->Window());
}

// Leaves a menu that already shows as it is. The top button is tried without waiting, since some
// layouts have the bottom one instead, and that one is waited for.
void JourneyTest::OpenMenu()
{
    if (Shown(QStringLiteral("lstSubReddits")))
        return;
    QQuickItem *hamburger = Shown(QStringLiteral("btnHamburgerTop"));
    if (!hamburger)
        hamburger = WaitShown(QStringLiteral("btnHamburgerBottom"));
    Click(hamburger);
    WaitShown(QStringLiteral("lstSubReddits"));
}

void JourneyTest::OpenFromMenuButton(const QString &button, const QString &pageType)
{
    OpenMenu();
    Click(WaitShown(button));
    ASSERT_TRUE(WaitUntil([&] { return ShownPage() == pageType; })) << ShownPage().toStdString();
    Settle();
}

void JourneyTest::OpenFromMenu(const QString &name)
{
    // Read before OpenMenu, which would make the answer true in every case. It tells a menu that
    // stays beside the page from one that was opened over it.
    const bool menuStays = Shown(QStringLiteral("lstSubReddits")) != nullptr;
    OpenMenu();
    QQuickItem *entry = WaitShown(QStringLiteral("sub_") + name);
    ASSERT_TRUE(entry);
    Click(entry);
    // The front page goes by its bare name; others get the prefix, so "linux" is awaited as
    // "/r/linux".
    const QString shown = name == QLatin1String("frontpage") ? name : QStringLiteral("/r/") + name;
    ASSERT_TRUE(WaitUntil([&] { return Vm()->CurrentSubReddit().compare(shown, Qt::CaseInsensitive) == 0 && !Vm()->IsSubLoading(); }))
        << Vm()->CurrentSubReddit().toStdString();
    // A menu opened over the page slides away after the pick; the next click waits until it has gone.
    if (!menuStays) {
        EXPECT_TRUE(WaitUntil([&] { return !Shown(QStringLiteral("lstSubReddits")) && AllShown(QStringLiteral("lightDismiss")).isEmpty(); }))
            << "the side menu stayed open after the pick";
    }
    Settle();
}

// Returns as soon as the account is gone. The listing may still be read again after that, so a
// test that looks at posts has to wait for it.
void JourneyTest::SignOut()
{
    OpenMenu();
    Click(WaitShown(QStringLiteral("btnAccount")));
    QQuickItem *logout = WaitShown(QStringLiteral("btnLogout"));
    ASSERT_TRUE(logout);
    // Queued before the click, so the answer is there when the confirmation asks.
    dialogs->answers.push_back(QStringLiteral("Yes"));
    Click(logout);
    ASSERT_TRUE(WaitUntil([&] { return !Vm()->SignedIn(); }));
}

void JourneyTest::Choose(QQuickItem *comboBox, const QString &text)
{
    ASSERT_TRUE(comboBox);
    auto *popup = comboBox->property("popup").value<QObject *>();
    ASSERT_TRUE(popup);
    Click(comboBox);
    ASSERT_TRUE(WaitUntil([&] { return popup->property("opened").toBool(); }));
    QQuickItem *choice = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        // Takes choices without an object name, since the empty name matches those alone. The box
        // itself is left out, as it may carry the same text.
        for (QQuickItem *item : AllShown(QString()))
            if (item->property("text").toString() == text && item->inherits("QQuickAbstractButton") && item != comboBox)
                choice = item;
        return choice != nullptr;
    })) << "no choice " << text.toStdString();
    Click(choice);
    // The popup has to be gone before the next click, which it could otherwise catch.
    ASSERT_TRUE(WaitUntil([&] { return !popup->property("visible").toBool(); }));
    ASSERT_TRUE(WaitUntil([&] { return comboBox->property("currentText").toString() == text; }));
}

void JourneyTest::OpenFromSearch(const QString &query, const QString &name)
{
    QQuickItem *search = Shown(QStringLiteral("btnSearch"));
    if (!search)
        search = WaitShown(QStringLiteral("btnSearch"));
    Click(search);
    QQuickItem *field = WaitShown(QStringLiteral("txtSearch"));
    ASSERT_TRUE(field);
    Choose(WaitShown(QStringLiteral("cbSearchType")), QStringLiteral("SubReddit"));
    // Choosing the type took the focus away from the box, so it is clicked again before typing.
    Click(field);
    // What the box kept from the last search goes.
    QTest::keyClick(g_app->Window(), Qt::Key_A, Qt::ControlModifier);
    Type(query);
    Key(Qt::Key_Return);
    QQuickItem *result = WaitShown(QStringLiteral("result_") + name);
    ASSERT_TRUE(result);
    Click(result);
    ASSERT_TRUE(WaitUntil([&] { return Vm()->CurrentSubReddit().compare(QStringLiteral("/r/") + name, Qt::CaseInsensitive) == 0 && !Vm()->IsSubLoading(); }))
        << Vm()->CurrentSubReddit().toStdString();
    Settle();
}
