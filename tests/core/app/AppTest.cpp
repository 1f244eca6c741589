/*
 * Drives an App through launches, link and toast activations, dialogs, token loading and theme
 * changes, then checks its window, its pages, the stored settings and stderr. The fixture resets
 * the shared state, such as settings and App's static members, and builds a QML engine; a test
 * then makes an App on it, launches or activates it, and looks at the page in its root frame. Cold
 * tests activate an App with no page yet, so the page gets a navigation parameter, while warm
 * tests launch first, put pages in the inner frame and watch calls on the existing page. Dialogs
 * go through one process-wide host, so tests answer them there while the asking coroutine waits.
 */
#include "core/app/App.h"
#include "platform/Delay.h"
#include "core/session/GetAppVersion.h"
#include "core/app/IMainPage.h"
#include "core/app/Navigation.h"
#include "TestSupport.h"
#include "core/app/ThemeAwareFrame.h"
#include "TestPages.h"
#include "platform/ApplicationData.h"
#include "platform/Colors.h"
#include "platform/DialogHost.h"
#include "platform/Notices.h"
#include "platform/Notifications.h"
#include "platform/SecretStore.h"
#include "platform/SingleInstance.h"
#include "platform/SystemInfo.h"
#include "core/session/ServiceHosts.h"

#include <QFile>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <gtest/gtest.h>
#include <memory>

// QML plugins linked in statically need this reference, or the linker may drop them and their
// modules cannot be imported.
Q_IMPORT_QML_PLUGIN(Brindlecap_PlatformPlugin)
Q_IMPORT_QML_PLUGIN(Brindlecap_CorePlugin)
Q_IMPORT_QML_PLUGIN(BrindlecapTest_AppPagesPlugin)

using platform::ApplicationData;

namespace {
// An absent key and a stored empty string both come back as an empty string, so tests that must
// tell them apart need HasKey or Lookup.
QString LocalText(const char *key)
{
    const auto v = ApplicationData::LocalSettings().Lookup(QString::fromLatin1(key));
    return v ? v->toString() : QString();
}

// Owns the engine, the App and the navigation service for one test. The App and the service hold
// raw pointers into the object made before them, so they are built in that order and dropped in
// reverse.
class AppTest : public ::testing::Test
{
protected:
    // App's tokens, account name and notes flag are static and outlive any App object, so
    // destroying the previous test's App does not clear them.
    void SetUp() override
    {
        testsupport::ResetAppState();
        platform::Notices::Instance().TakePending(); // what earlier tests left for the next window
        platform::OverridePackageVersion({1, 2, 0, 0});
        App::AccessToken.reset();
        App::RefreshToken.reset();
        App::AccountName.reset();
        App::SetShowUpdateNotes(false);
        // A fatal failure here makes GoogleTest skip the test body but still call TearDown, which
        // copes with an engine that was not made.
        ASSERT_TRUE(platform::Frame::RegisterPageModule(QStringLiteral("BrindlecapTest.AppPages")));
        engine = std::make_unique<QQmlEngine>();
        // Lets the engine find QML modules that are compiled into the binary as resources.
        engine->addImportPath(QStringLiteral("qrc:/"));
    }
    // Runs from users to owners: the navigation service points into a frame of the App's page, and
    // the App was given the engine as a raw pointer. Destroying the engine earlier would leave
    // both with dangling pointers.
    void TearDown() override
    {
        // The flag is static, so a test that turned it on would otherwise change how launches
        // behave in the tests after it.
        App::SetMainPageBuiltAfterShowing(false);
        // Comes before the dialogs are closed because the recorder captures this fixture. For a
        // test that recorded nothing the connection is empty and disconnecting it does nothing.
        QObject::disconnect(dialogsRecorded);
        testsupport::CloseOpenDialogs();
        navigation.reset();
        app.reset();
        engine.reset();
    }
    App &MakeApp()
    {
        // The new App is constructed before the assignment destroys an old one. Tests that need a
        // cold start therefore reset app first, so that two do not overlap. The returned reference
        // ends with that reset.
        app = std::make_unique<App>(engine.get());
        return *app;
    }
    // Needs an App to exist. The result is null before the root frame is made and also while the
    // frame has no page, as after a pre-launch.
    QQuickItem *MainPage() { return app->RootFrame() ? app->RootFrame()->Content() : nullptr; }
    // Answers every dialog at once and records "title|content" of each.
    QStringList *RecordDialogs()
    {
        auto &host = platform::DialogHost::Instance();
        // The connection is kept so that TearDown can end it; the signal comes from a singleton
        // that outlives the fixture.
        dialogsRecorded = QObject::connect(&host, &platform::DialogHost::Shown,
                                           [this, &host](int id, const QString &title, const QString &content, const QStringList &) {
                                               dialogs << title + QLatin1Char('|') + content;
                                               // Adds one when a dialog appears with no App, no
                                               // window or a hidden window, so a total of 0 proves
                                               // the window came first each time.
                                               dialogsWithoutWindow += !(app && app->Window() && app->Window()->isVisible());
                                               // Answering from inside the signal lets the
                                               // coroutine that asked go on; without it, running an
                                               // activation that shows a dialog would wait for an
                                               // answer nobody gives.
                                               host.Dismiss(id);
                                           });
        return &dialogs;
    }
    // Null both when there is no page and when the page is of another type, so tests assert on it
    // or on MainPage() before reading from it after a cold start.
    TestMainPage *Page() { return qobject_cast<TestMainPage *>(MainPage()); }
    // The main page's inner frame showing `pages`, last one current, with the navigation service over it.
    void ShowInnerPages(const QStringList &pages)
    {
        // The inner frame is a child of the main page, so a launch must have built that page
        // before this is called.
        auto *inner = MainPage()->findChild<platform::Frame *>(QStringLiteral("innerFrame"));
        // A failed ASSERT returns from this helper alone; the calling test goes on to its next
        // statement.
        ASSERT_NE(inner, nullptr);
        for (const QString &page : pages)
            ASSERT_TRUE(inner->Navigate(page));
        // Made after the pages are in place, so the service starts over a frame that already has
        // its history.
        navigation = std::make_unique<Navigation>(inner);
        // Constructing the service is what registers it with App, and this confirms that the App
        // sees this one.
        ASSERT_EQ(App::NavService(), navigation.get());
    }

    // Members are destroyed in reverse order of declaration, so navigation, app and engine would
    // also go in the right order without TearDown.
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<App> app;
    std::unique_ptr<Navigation> navigation;
    QMetaObject::Connection dialogsRecorded;
    QStringList dialogs;
    int dialogsWithoutWindow = 0;
};

// The first list entry stands for the program name, as in a real argument list, and the link is
// the first true argument.
platform::IActivatedEventArgs FromCommandLine(const char *link)
{
    return platform::ParseCommandLine({QStringLiteral("brindlecap"), QString::fromUtf8(link)}).Activation;
}

// Has the same "title|content" form that the recorder builds, so whole lists can be compared.
const QString kUnparsable = QStringLiteral("Attention!|The url provided could not be parsed.");

// Activation links after the rewrite: only https links to the service's hosts go on.
const struct {
    // The rows cover how a link is normalised as well as its host. For example
    // /r/%2e%2e/%2E%2E/../user/x is read as /r/../../../user/x, and steps above the root are
    // dropped, which gives /user/x. The host is matched as a name and not as a bare ending:
    // notreddit.com ends in reddit.com and is refused. Another port, user information before the
    // host and a scheme other than https after the rewrite are refused too.
    const char *link;
    const char *accepted; // nullptr: refused
} kActivationLinks[] = {
    {"brindlecap://www.reddit.com/r/pics/", "https://www.reddit.com/r/pics/"},
    {"reddit://reddit.com/r/pics", "https://reddit.com/r/pics"},
    {"brindlecap://old.reddit.com/r/linux/comments/x1/t/?sort=new#c2", "https://old.reddit.com/r/linux/comments/x1/t/?sort=new#c2"},
    {"brindlecap:https://www.reddit.com/r/x", "https://www.reddit.com/r/x"},
    {"brindlecap://redd.it/x1", "https://redd.it/x1"},
    {"BRINDLECAP://WWW.Reddit.COM/r/x", "https://www.reddit.com/r/x"},
    {"brindlecap://www.reddit.com/r/pics/./new/../", "https://www.reddit.com/r/pics/"},
    {"brindlecap://www.reddit.com/r/%2e%2e/%2E%2E/../user/x", "https://www.reddit.com/user/x"},
    {"brindlecap:javascript:alert(1)", nullptr},
    {"brindlecap:file:///etc/passwd", nullptr},
    {"brindlecap:data:text/html,<b>x</b>", nullptr},
    {"brindlecap:ftp://www.reddit.com/r/x", nullptr},
    {"brindlecap:http://www.reddit.com/r/x", nullptr},
    {"brindlecap://evil.example/r/pics", nullptr},
    {"brindlecap://www.reddit.com.evil.example/r/pics", nullptr},
    {"brindlecap://notreddit.com/r/pics", nullptr},
    {"brindlecap://www.reddit.com:8443/r/pics", nullptr},
    {"brindlecap://user:pw@www.reddit.com/r/pics", nullptr},
    {"brindlecap://@www.reddit.com/r/pics", nullptr},
    {"brindlecap://www.reddit.com%2f@evil.example/r/pics", nullptr},
    {"brindlecap:reddit://www.reddit.com/r/pics", nullptr},
    {"brindlecap://https://evil.example/r/pics", nullptr},
    {"brindlecap:///r/pics", nullptr},
    {"brindlecap:r/pics", nullptr},
};
} // namespace

TEST_F(AppTest, VersionMigration)
{
    const struct {
        const char *name;
        platform::PackageVersion version;
        // When true, the version key is stored beforehand, as an earlier run would have left it.
        bool ranBefore;
        bool keysRemoved;
        bool notesDue;
    } cases[] = {
        {"first run", {1, 2, 0, 0}, false, false, true},
        {"first run of 1.1.6.0", {1, 1, 6, 0}, false, true, true},
        {"first run of 1.1.7.0", {1, 1, 7, 0}, false, true, true},
        {"later run of 1.1.6.0", {1, 1, 6, 0}, true, false, false},
        {"later run", {1, 2, 0, 0}, true, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each row needs fresh settings, because the load under test writes the version key and
        // would turn a repeated version into a later run.
        testsupport::ResetAppState();
        platform::OverridePackageVersion(c.version);
        App::SetShowUpdateNotes(false);
        auto &roaming = ApplicationData::RoamingSettings();
        roaming.Insert(QStringLiteral("AccessToken"), QStringLiteral("a"));
        roaming.Insert(QStringLiteral("RefreshToken"), QStringLiteral("r"));
        roaming.Insert(QStringLiteral("AccountName"), QStringLiteral("someone"));
        // Read after the override, since the text depends on the version set above.
        const QString version = GetAppVersion::Get();
        if (c.ranBefore)
            ApplicationData::LocalSettings().Insert(version, version);

        App::LoadRoamingSettings();
        // The load records the version itself, so the key must be there afterwards on first and
        // later runs alike.
        EXPECT_EQ(LocalText(version.toLatin1().constData()), version);
        EXPECT_EQ(App::GetShowUpdateNotes(), c.notesDue);
        EXPECT_EQ(App::AccountName.has_value(), !c.keysRemoved);
        EXPECT_EQ(App::AccessToken.has_value(), !c.keysRemoved);
        EXPECT_EQ(App::RefreshToken.has_value(), !c.keysRemoved);
        // Checks the stored setting as well as the static members, so a key that was merely left
        // unread does not pass as removed.
        EXPECT_EQ(roaming.HasKey(QStringLiteral("AccountName")), !c.keysRemoved);
    }
}

// The theme is dark when nothing is stored or when the text is exactly "Dark". Any other text,
// such as "dark" or an empty string, gives light.
TEST_F(AppTest, ThemeAndAccentDefaultsAndChoices)
{
    const struct {
        const char *stored; // nullptr: absent
        int theme;
    } themes[] = {{nullptr, ElementTheme::Dark}, {"Dark", ElementTheme::Dark}, {"Light", ElementTheme::Light},
                  {"dark", ElementTheme::Light}, {"", ElementTheme::Light}};
    for (const auto &t : themes) {
        SCOPED_TRACE(t.stored ? t.stored : "(absent)");
        testsupport::ResetAppState();
        // Tests the pointer and not the text, so the "" row does store an empty string while the
        // nullptr row stores nothing.
        if (t.stored)
            ApplicationData::LocalSettings().Insert(QStringLiteral("AppTheme"), QString::fromLatin1(t.stored));
        App::GetUserSelectedTheme();
        EXPECT_EQ(platform::AppResources::Instance().RequestedTheme(), t.theme);
        // A missing choice is written back as "Dark", while a stored one stays as it was, even if
        // it is not a known name.
        EXPECT_EQ(LocalText("AppTheme"), t.stored ? QString::fromLatin1(t.stored) : QStringLiteral("Dark"));
    }

    auto &resources = platform::AppResources::Instance();
    testsupport::ResetAppState();
    // The default accent is compared with itself before and after, so the test does not depend on
    // what colour the system reports.
    const QColor before = resources.SystemAccentColor();
    App::GetUsersSelectedAccentColor();
    EXPECT_EQ(LocalText("AppAccentColor"), QStringLiteral("System Accent Color"));
    EXPECT_EQ(resources.SystemAccentColor(), before);

    const struct {
        const char *stored;
        // Written as 0xAARRGGBB, so 0xFFB8860B is the opaque form of the named colour
        // DarkGoldenrod.
        QRgb expected;
    } accents[] = {{"DarkGoldenrod", 0xFFB8860B}, {"#FF107C10", 0xFF107C10}, {"Not a colour", 0xFF107C10}};
    // The rows build on each other and there is no reset between them: the unknown name in the
    // third row must leave the 0xFF107C10 set by the second. Reordering them changes the expected
    // values.
    for (const auto &a : accents) {
        SCOPED_TRACE(a.stored);
        ApplicationData::LocalSettings().Insert(QStringLiteral("AppAccentColor"), QString::fromLatin1(a.stored));
        App::GetUsersSelectedAccentColor();
        EXPECT_EQ(resources.SystemAccentColor().rgba(), a.expected); // unknown: left as it was
    }
}

TEST(AppLinks, ProtocolRewrite)
{
    const struct {
        const char *in;
        const char *out;
    } cases[] = {
        {"brindlecap://www.reddit.com/r/pics/", "https://www.reddit.com/r/pics/"},
        {"reddit://www.reddit.com/r/pics/comments/abc/t/", "https://www.reddit.com/r/pics/comments/abc/t/"},
        {"BRINDLECAP://www.reddit.com/r/x", "https://www.reddit.com/r/x"},
        {"brindlecap:r/pics", "r/pics"},
        {"brindlecap:https://www.reddit.com/r/x", "https://www.reddit.com/r/x"},
        // Only the leading scheme goes: a link that names the scheme later keeps it.
        {"reddit://www.reddit.com/r/reddit:stuff", "https://www.reddit.com/r/reddit:stuff"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(App::RewriteProtocolLink(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;
}

// With no page yet, the link reaches the main page as its navigation parameter, prefixed with
// "launchuri:". A refused link still opens the page, with nothing after the prefix, and shows one
// dialog.
TEST_F(AppTest, ActivationLinksColdOnlyForTheService)
{
    // Must be in place before the first activation, because the dialog for a refused link is shown
    // while Activate is still running.
    RecordDialogs();
    for (const auto &c : kActivationLinks) {
        SCOPED_TRACE(c.link);
        dialogs.clear();
        App &a = MakeApp();
        // A refused link is handled and not counted as a failure, so the result is true for every
        // row.
        EXPECT_TRUE(testsupport::Run(a.Activate(FromCommandLine(c.link))));
        ASSERT_NE(Page(), nullptr);
        EXPECT_EQ(Page()->property("navigationParameter").toString(),
                  QStringLiteral("launchuri:") + QString::fromUtf8(c.accepted ? c.accepted : ""));
        EXPECT_EQ(dialogs, c.accepted ? QStringList() : QStringList{kUnparsable});
        EXPECT_TRUE(a.Window()->isVisible());
        // The next link must find no running App, or it would take the warm path.
        app.reset();
    }
    // The dialog is shown in the window, so the window is up before it.
    EXPECT_EQ(dialogsWithoutWindow, 0);
}

// Here one App handles the whole table, and the links arrive as calls recorded in the page's
// loadedLinks instead of as a navigation parameter.
TEST_F(AppTest, ActivationLinksWarmOnlyForTheService)
{
    App &a = MakeApp();
    a.OnLaunched({});
    ShowInnerPages({QStringLiteral("PostListView")});
    RecordDialogs();
    for (const auto &c : kActivationLinks) {
        SCOPED_TRACE(c.link);
        dialogs.clear();
        // The same page serves all rows, so its record is emptied to leave just this row's call.
        Page()->loadedLinks.clear();
        EXPECT_TRUE(testsupport::Run(a.Activate(FromCommandLine(c.link))));
        // A refused link still causes one call, with an empty link; an empty list would be a
        // failure.
        EXPECT_EQ(Page()->loadedLinks, QStringList{QString::fromUtf8(c.accepted ? c.accepted : "")});
        EXPECT_EQ(dialogs, c.accepted ? QStringList() : QStringList{kUnparsable});
    }
}

TEST_F(AppTest, ActivationLinksFollowTheHostSettings)
{
    auto &local = ApplicationData::LocalSettings();
    // No App is needed, as ServiceLink is static, but the settings must be stored before it is
    // called.
    local.Insert(ServiceHosts::PublicWebHostKey, QStringLiteral("https://www.example.test:8443"));
    local.Insert(ServiceHosts::OAuthApiHostKey, QStringLiteral("https://api.example.test:8443"));
    local.Insert(ServiceHosts::ShortLinkHostKey, QStringLiteral("https://ex.test"));
    const struct {
        const char *link;
        bool accepted;
    } cases[] = {
        {"https://www.example.test:8443/r/x", true},
        {"https://m.example.test:8443/r/x", true},
        {"https://example.test:8443/r/x", true},
        {"https://ex.test/abc", true},
        {"https://www.example.test/r/x", false}, // another port
        {"https://sub.ex.test/abc", false},      // the short-link host only
        {"https://www.reddit.com/r/x", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(App::ServiceLink(QString::fromLatin1(c.link)).has_value(), c.accepted) << c.link;
}

// A pre-launch prepares the frame and leaves the rest to the first real launch; further launches
// then keep the page that is there.
TEST_F(AppTest, LaunchNavigatesOnceAndPrelaunchWaits)
{
    App &a = MakeApp();
    a.OnLaunched({QStringLiteral("arg"), true}); // pre-launch: frame but no page, no window
    ASSERT_NE(a.RootFrame(), nullptr);
    EXPECT_EQ(a.RootFrame()->Content(), nullptr);
    EXPECT_FALSE(a.Window()->isVisible());

    a.OnLaunched({QStringLiteral("arg"), false});
    ASSERT_NE(MainPage(), nullptr);
    EXPECT_EQ(a.RootFrame()->CurrentPageType(), QStringLiteral("MainPage"));
    EXPECT_TRUE(a.Window()->isVisible());
    // Kept to compare by address, which shows that the page is the same object and not a new one
    // of the same type.
    QQuickItem *first = MainPage();
    a.OnLaunched({QStringLiteral("again"), false}); // running: no second navigation
    EXPECT_EQ(MainPage(), first);
    // A second navigation would have put the first page on the back stack, so an empty stack
    // confirms there was just one.
    EXPECT_FALSE(a.RootFrame()->CanGoBack());
    EXPECT_EQ(App::BaseUrl, QStringLiteral("https://www.reddit.com"));
}

TEST_F(AppTest, AStartBuildsTheMainPageAfterTheWindowShows)
{
    // Makes the launch return with the window shown and the page still to be built, so the page
    // must be waited for by running events.
    App::SetMainPageBuiltAfterShowing(true);
    {
        App &a = MakeApp();
        a.OnLaunched({QStringLiteral("arg"), false});
        // The window is up first; a second launch meanwhile builds no second page.
        EXPECT_TRUE(a.Window()->isVisible());
        EXPECT_EQ(MainPage(), nullptr);
        a.OnLaunched({QStringLiteral("again"), false});
        // The page is built from the event loop, so checking straight after OnLaunched would find
        // none.
        ASSERT_TRUE(testsupport::WaitUntil([&] { return MainPage() != nullptr; }));
        // The page gets the argument of the launch that scheduled it, not that of the launch that
        // came while it was pending.
        EXPECT_EQ(Page()->property("navigationParameter").toString(), QStringLiteral("arg"));
        EXPECT_FALSE(a.RootFrame()->CanGoBack());
        // Gives a second build that might still be queued the chance to run before the pages are
        // counted.
        QCoreApplication::processEvents();
        EXPECT_EQ(a.RootFrame()->findChildren<TestMainPage *>().size(), 1);
    }
    app.reset();

    // Activations complete once the page shows, cold links and toasts with their parameter.
    platform::IActivatedEventArgs link;
    link.Kind = platform::ActivationKind::Protocol;
    link.Uri = QUrl(QStringLiteral("brindlecap://www.reddit.com/r/pics/"));
    platform::IActivatedEventArgs toast;
    toast.Kind = platform::ActivationKind::ToastNotification;
    for (const auto &[args, parameter] : {std::pair{link, "launchuri:https://www.reddit.com/r/pics/"}, std::pair{toast, "toast"}}) {
        SCOPED_TRACE(parameter);
        // No extra wait follows, because Activate must not complete until the page is in the
        // frame.
        EXPECT_TRUE(testsupport::Run(MakeApp().Activate(args)));
        ASSERT_NE(MainPage(), nullptr);
        EXPECT_EQ(Page()->property("navigationParameter").toString(), QString::fromLatin1(parameter));
        app.reset();
    }

    // A page that fails as it is shown is logged, and the app goes on.
    platform::IActivatedEventArgs launch;
    launch.Kind = platform::ActivationKind::Launch;
    // This argument makes the test page throw "the page failed", which is the text looked for in
    // the log below.
    launch.Argument = QStringLiteral("fail");
    // Started before the App is made, so that everything written during the start is caught. Each
    // capture must be ended by GetCapturedStderr before another begins.
    testing::internal::CaptureStderr();
    App &c = MakeApp();
    testsupport::Run(c.Activate(launch));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("unhandled error: the page failed"), std::string::npos);
    EXPECT_TRUE(c.Window()->isVisible());
}

// Calls OnActivated directly, without the Activate wrapper that turns failures into a result.
TEST_F(AppTest, ColdActivationsPassTheirParameter)
{
    {
        App &a = MakeApp();
        platform::IActivatedEventArgs args;
        args.Kind = platform::ActivationKind::Protocol;
        args.Uri = QUrl(QStringLiteral("brindlecap://www.reddit.com/r/pics/"));
        testsupport::Run(a.OnActivated(args));
        ASSERT_NE(MainPage(), nullptr);
        EXPECT_EQ(Page()->property("navigationParameter").toString(), QStringLiteral("launchuri:https://www.reddit.com/r/pics/"));
        EXPECT_TRUE(a.Window()->isVisible());
    }
    // Ends the first App so that the toast also meets a cold start.
    app.reset();

    App &b = MakeApp();
    platform::IActivatedEventArgs toast;
    toast.Kind = platform::ActivationKind::ToastNotification;
    testsupport::Run(b.OnActivated(toast));
    EXPECT_EQ(b.RootFrame()->CurrentPageType(), QStringLiteral("MainPage"));
    EXPECT_EQ(Page()->property("navigationParameter").toString(), QStringLiteral("toast"));
}

// A link that arrives while other pages are on top must bring the post list back before the link
// is loaded.
TEST_F(AppTest, WarmProtocolWalksBackToThePostList)
{
    App &a = MakeApp();
    a.OnLaunched({});
    // The post list lies under two further pages, so reaching it takes two steps back.
    ShowInnerPages({QStringLiteral("PostListView"), QStringLiteral("FlipviewMainView"), QStringLiteral("ProfileView")});

    platform::IActivatedEventArgs args;
    args.Kind = platform::ActivationKind::Protocol;
    args.Uri = QUrl(QStringLiteral("reddit://www.reddit.com/r/linux/comments/x1/title/"));
    testsupport::Run(a.OnActivated(args));
    EXPECT_EQ(navigation->CurrentPageType(), QStringLiteral("PostListView"));
    EXPECT_EQ(Page()->loadedLinks, QStringList{QStringLiteral("https://www.reddit.com/r/linux/comments/x1/title/")});
}

// Without // the rewrite leaves just r/pics, which has no https host. The user sees one dialog and
// the page is then asked to load an empty link.
TEST_F(AppTest, BadProtocolLinkShowsTheDialogAndContinuesEmpty)
{
    App &a = MakeApp();
    a.OnLaunched({});
    ShowInnerPages({QStringLiteral("PostListView")});
    auto &host = platform::DialogHost::Instance();
    QStringList shown;
    // Captures local variables by reference, so it is disconnected below before they go out of
    // scope.
    auto c = QObject::connect(&host, &platform::DialogHost::Shown, [&](int id, const QString &title, const QString &content, const QStringList &) {
        shown << title + QLatin1Char('|') + content;
        host.Dismiss(id);
    });
    platform::IActivatedEventArgs args;
    args.Kind = platform::ActivationKind::Protocol;
    args.Uri = QUrl(QStringLiteral("brindlecap:r/pics"));
    testsupport::Run(a.OnActivated(args));
    QObject::disconnect(c);
    EXPECT_EQ(shown, QStringList{QStringLiteral("Attention!|The url provided could not be parsed.")});
    EXPECT_EQ(Page()->loadedLinks, QStringList{QString()});
}

// A toast runs the page's inbox action unless the messages page is already the current one.
TEST_F(AppTest, WarmToastOpensTheInboxUnlessShown)
{
    App &a = MakeApp();
    a.OnLaunched({});
    ShowInnerPages({QStringLiteral("PostListView")});
    platform::IActivatedEventArgs toast;
    toast.Kind = platform::ActivationKind::ToastNotification;
    // Looks the count up at each call, so it gives the present value and not the one at the time
    // the lambda was made.
    auto inboxRuns = [&] { return Page()->viewModel.inboxRuns; };
    testsupport::Run(a.OnActivated(toast));
    EXPECT_EQ(inboxRuns(), 1);
    navigation->frame->Navigate(QStringLiteral("MessagingView"));
    testsupport::Run(a.OnActivated(toast));
    // Still 1 from the first toast: the second one found the messages page on top.
    EXPECT_EQ(inboxRuns(), 1);
}

TEST_F(AppTest, FailedActivationsAreLoggedAndTheAppGoesOn)
{
    App &a = MakeApp();
    // The frame has no page yet, so the activation below does the first navigation and meets the
    // failure there.
    a.OnLaunched({QStringLiteral("arg"), true}); // a frame without a page
    platform::IActivatedEventArgs launch;
    launch.Kind = platform::ActivationKind::Launch;
    launch.Argument = QStringLiteral("fail");
    testing::internal::CaptureStderr();
    // Activate catches the exception, logs it and reports it as false, so nothing is thrown to
    // this caller.
    EXPECT_FALSE(testsupport::Run(a.Activate(launch)));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("unhandled error: the page failed"), std::string::npos);

    launch.Argument = QStringLiteral("arg");
    // Ends the App that a refers to, so that reference must not be used from here on.
    app.reset();
    MakeApp();
    EXPECT_TRUE(testsupport::Run(app->Activate(launch)));
    ShowInnerPages({QStringLiteral("PostListView")});
    // Makes the page's inbox action throw until it is switched off again, to show that the same
    // App recovers.
    Page()->failInbox = true;
    platform::IActivatedEventArgs toast;
    toast.Kind = platform::ActivationKind::ToastNotification;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(testsupport::Run(app->Activate(toast)));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("unhandled error: the inbox failed"), std::string::npos);
    Page()->failInbox = false;
    EXPECT_TRUE(testsupport::Run(app->Activate(toast)));
    // The failed attempt did not count, so the one that succeeded brings the total to 1.
    EXPECT_EQ(Page()->viewModel.inboxRuns, 1);
}

TEST_F(AppTest, TheWindowDoesNotWaitForTheTokens)
{
    auto &store = platform::SecretStore::Instance();
    auto &roaming = ApplicationData::RoamingSettings();
    const struct {
        const char *name;
        platform::PackageVersion version;
        bool tokensKept;
    } cases[] = {{"first run", {1, 2, 0, 0}, true}, {"first run of 1.1.6.0", {1, 1, 6, 0}, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::ResetAppState();
        platform::OverridePackageVersion(c.version);
        testsupport::Run(store.LoadAsync());
        roaming.Insert(QStringLiteral("AccessToken"), QStringLiteral("a"));
        roaming.Insert(QStringLiteral("RefreshToken"), QStringLiteral("r"));
        roaming.Insert(QStringLiteral("AccountName"), QStringLiteral("someone"));
        // Writes the tokens out before the store forgets what it has in memory; otherwise the
        // simulated new process would find nothing to load.
        testsupport::Run(store.FlushAsync());
        store.ResetForTests(); // a new process: nothing read yet

        // QCoro tasks start running when called, so the load is already under way when the App
        // launches. The task is kept and finished further down.
        auto tokens = App::LoadTokensAsync();
        App &a = MakeApp();
        a.OnLaunched({});
        EXPECT_TRUE(a.Window()->isVisible());
        // No events have been run since the load began, so the launch cannot have waited for it.
        EXPECT_FALSE(App::TokensApplied());
        EXPECT_FALSE(App::AccessToken.has_value());
        // The key removal acts on the account name during the launch itself, before the tokens are
        // there.
        EXPECT_EQ(App::AccountName.has_value(), c.tokensKept);
        testsupport::Run(App::WaitForTokensAsync());
        EXPECT_TRUE(App::TokensApplied());
        EXPECT_EQ(App::AccessToken.value_or(QString()), c.tokensKept ? QStringLiteral("a") : QString());
        EXPECT_EQ(App::RefreshToken.value_or(QString()), c.tokensKept ? QStringLiteral("r") : QString());
        testsupport::Run(std::move(tokens));

        // What the next start reads.
        testsupport::Run(store.FlushAsync());
        // Forgets the memory copy again, so the checks below see what was really written and not a
        // leftover value.
        store.ResetForTests();
        testsupport::Run(store.LoadAsync());
        EXPECT_EQ(roaming.HasKey(QStringLiteral("AccessToken")), c.tokensKept);
        EXPECT_EQ(roaming.HasKey(QStringLiteral("RefreshToken")), c.tokensKept);
        app.reset();
    }
}

// A start removes the toasts of the group "toast" and counts the rest. With 2 in the group and 1
// other, the history keeps 1 and the badge becomes 1.
TEST_F(AppTest, NotificationTailSetsTheBadgeToWhatIsLeft)
{
    using platform::ToastHistory;
    const struct {
        int inGroup;
        int others;
    } cases[] = {{2, 1}, {3, 0}, {0, 0}};
    for (const auto &c : cases) {
        // Puts both numbers into the trace, so the row with 2 and 1 reads 21.
        SCOPED_TRACE(c.inGroup * 10 + c.others);
        testsupport::ResetAppState();
        for (int i = 0; i < c.inGroup; ++i)
            ToastHistory::Add({QStringLiteral("t%1").arg(i), QStringLiteral("toast"), 0, {}});
        for (int i = 0; i < c.others; ++i)
            ToastHistory::Add({QStringLiteral("o%1").arg(i), QStringLiteral("messages"), 0, {}});
        // A value no row expects. Two of the rows end at 0, so starting from 0 would not show
        // whether the badge had been set at all.
        platform::BadgeUpdater::SetCount(-1);
        MakeApp().OnLaunched({});
        // The first start sets the badge once the window has shown its first frame.
        EXPECT_TRUE(testsupport::WaitUntil([&] { return platform::BadgeUpdater::LastCount() != -1; }));
        EXPECT_EQ(platform::BadgeUpdater::LastCount(), c.others);
        EXPECT_EQ(ToastHistory::GetHistory().size(), c.others);
        app.reset();
    }
}

// Takes the text by value so that the coroutine keeps its own copy while suspended. The flag is
// written through a pointer and must outlive the task.
static QCoro::Task<> ShowAndRecord(QString text, bool *done)
{
    *done = co_await App::ShowDialog(text);
}

// A new message replaces an open one, whose caller must still be released. Questions map button 0
// to "Yes" and treat a dismissal as "No".
TEST_F(AppTest, DialogsReplaceAndAnswer)
{
    auto &host = platform::DialogHost::Instance();
    bool firstDone = false, secondDone = false;
    auto first = ShowAndRecord(QStringLiteral("one"), &firstDone);
    auto second = ShowAndRecord(QStringLiteral("two"), &secondDone);
    // The newer message replaced the first, whose caller goes on normally.
    EXPECT_TRUE(testsupport::WaitUntil([&] { return firstDone; }));
    ASSERT_EQ(host.OpenDialogs().size(), 1);
    EXPECT_EQ(host.OpenDialogs().first().toMap().value(QStringLiteral("content")).toString(), QStringLiteral("two"));
    // The second caller must still be waiting, as its dialog is the one on screen.
    EXPECT_FALSE(secondDone);
    host.Dismiss(host.LatestId());
    EXPECT_TRUE(testsupport::WaitUntil([&] { return secondDone; }));

    // A message after a dismissed one shows normally.
    auto third = App::ShowDialog(QStringLiteral("three"));
    EXPECT_EQ(host.OpenDialogs().size(), 1);
    host.Answer(host.LatestId(), 0);
    EXPECT_TRUE(testsupport::Run(std::move(third)));

    const struct {
        const char *name;
        int answer; // -1: dismissed (Escape, closed)
        const char *result;
    } questions[] = {{"yes", 0, "Yes"}, {"no", 1, "No"}, {"escape", -1, "No"}};
    for (const auto &q : questions) {
        SCOPED_TRACE(q.name);
        auto asked = App::ShowYesNoDialog(QStringLiteral("Delete?"));
        const auto open = host.OpenDialogs().last().toMap();
        // The order matters: answers are given by position, so 0 is Yes and 1 is No.
        EXPECT_EQ(open.value(QStringLiteral("commands")).toStringList(), (QStringList{QStringLiteral("Yes"), QStringLiteral("No")}));
        EXPECT_EQ(open.value(QStringLiteral("title")).toString(), QStringLiteral("Attention!"));
        if (q.answer < 0)
            host.Dismiss(host.LatestId());
        else
            host.Answer(host.LatestId(), q.answer);
        EXPECT_EQ(testsupport::Run(std::move(asked)), QString::fromLatin1(q.result));
    }
}

// Several dialogs end within one turn of the event loop, and each result must reach the caller it
// belongs to. Messages and notices replace one another, while questions stack.
TEST_F(AppTest, DialogsClosingTogetherEachReachTheirCaller)
{
    App &a = MakeApp();
    a.OnLaunched({});
    auto &host = platform::DialogHost::Instance();

    // Three messages at once: each replaces the one before, and every caller goes on.
    bool done[3] = {};
    std::vector<QCoro::Task<>> shown;
    for (int i = 0; i < 3; ++i)
        shown.push_back(ShowAndRecord(QStringLiteral("message %1").arg(i), &done[i]));
    ASSERT_EQ(host.OpenDialogs().size(), 1);
    host.Dismiss(host.LatestId());
    EXPECT_TRUE(testsupport::WaitUntil([&] { return done[0] && done[1] && done[2]; }));

    // Three notices posted together: the newest stays on screen.
    for (int i = 0; i < 3; ++i)
        platform::Notices::Instance().Post(QStringLiteral("burst notice %1").arg(i));
    // Notices are not shown at once, so events must run until one dialog is open.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return host.OpenDialogs().size() == 1; }));
    EXPECT_EQ(host.OpenDialogs().first().toMap().value(QStringLiteral("content")).toString(), QStringLiteral("burst notice 2"));
    host.Dismiss(host.LatestId());
    // An id of 0 means no dialog is open. This has to hold before the questions are asked, or the
    // count of three below would be wrong.
    EXPECT_TRUE(testsupport::WaitUntil([&] { return host.LatestId() == 0; }));

    // Stacked questions answered in one turn, each with its own answer.
    std::vector<QCoro::Task<QString>> asked;
    for (int i = 0; i < 3; ++i)
        asked.push_back(App::ShowYesNoDialog(QStringLiteral("Reset account %1?").arg(i)));
    // A copy taken before any answer. Closing a dialog changes the host's own list, so the ids are
    // read from this one.
    const QVariantList open = host.OpenDialogs();
    ASSERT_EQ(open.size(), 3);
    // Answers are given out of order: the third gets Yes, the first is dismissed and the second
    // gets No. In asking order that makes No, No, Yes.
    host.Answer(open.at(2).toMap().value(QStringLiteral("id")).toInt(), 0);
    host.Dismiss(open.at(0).toMap().value(QStringLiteral("id")).toInt());
    host.Answer(open.at(1).toMap().value(QStringLiteral("id")).toInt(), 1);
    const char *expected[] = {"No", "No", "Yes"};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(testsupport::Run(std::move(asked[i])), QString::fromLatin1(expected[i])) << "question " << i;
}

// Searches depth first through the visual tree, because an item's QObject parent can differ from
// its visual parent and findChild follows the former.
static QQuickItem *FindItem(QQuickItem *root, const QString &name)
{
    if (!root)
        return nullptr;
    if (root->objectName() == name)
        return root;
    for (QQuickItem *child : root->childItems()) {
        if (QQuickItem *found = FindItem(child, name))
            return found;
    }
    return nullptr;
}

static int CountVisible(QQuickItem *root, const QString &name)
{
    // isVisible takes hidden ancestors into account, so an item inside a hidden layer adds 0. The
    // root must not be null.
    int count = root->objectName() == name && root->isVisible();
    for (QQuickItem *child : root->childItems())
        count += CountVisible(child, name);
    return count;
}

// The first dialog also loads the window's dialog layer: it shows once and goes with its answer.
TEST_F(AppTest, DialogWindowShowsTheQuestionAndTakesAClick)
{
    App &a = MakeApp();
    a.OnLaunched({});
    auto asked = App::ShowYesNoDialog(QStringLiteral("Would you like to log out?"));
    QQuickItem *root = a.Window()->contentItem();
    QQuickItem *text = nullptr;
    // The dialog layer is loaded while events run, so its text item does not exist right after the
    // question is asked.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return (text = FindItem(root, QStringLiteral("messageText"))) != nullptr; }));
    EXPECT_EQ(text->property("text").toString(), QStringLiteral("Would you like to log out?"));
    // The number is the position of the button, so 1 is the second command, No.
    QQuickItem *no = FindItem(root, QStringLiteral("dialogButton1"));
    ASSERT_NE(no, nullptr);
    EXPECT_EQ(no->property("text").toString(), QStringLiteral("No"));
    QQuickItem *overlay = root;
    // Leaves time for a second copy of the dialog to appear, so the count of 1 means more than an
    // early look would.
    QTest::qWait(300);
    EXPECT_EQ(CountVisible(overlay, QStringLiteral("messageText")), 1);
    // Emits the button's signal directly, so the test does not depend on where the button is or on
    // pointer input.
    QMetaObject::invokeMethod(no, "clicked");
    EXPECT_EQ(testsupport::Run(std::move(asked)), QStringLiteral("No"));
    // The layer lets go of the dialog with a deferred delete, which only an event loop runs.
    EXPECT_TRUE(testsupport::WaitUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return CountVisible(overlay, QStringLiteral("messageText")) == 0;
    }));
}

// An exception that leaves a command's coroutine must end up in the log, without the current
// access token in its text.
TEST_F(AppTest, LastChanceHandlerLogsWithoutSecrets)
{
    App &a = MakeApp();
    a.OnLaunched({});
    App::AccessToken = QStringLiteral("tok-very-secret");
    AsyncDelegateCommand failing([](QVariant) -> QCoro::Task<> {
        // Suspends first, so the exception is thrown after Execute has returned and cannot reach
        // its caller.
        co_await platform::Delay(std::chrono::milliseconds(10));
        throw std::runtime_error("request with bearer tok-very-secret failed");
    });
    testing::internal::CaptureStderr();
    failing.Execute();
    // The condition is never true, so this simply runs events for 200 ms, well past the 10 ms
    // delay in the command.
    testsupport::WaitUntil([] { return false; }, std::chrono::milliseconds(200));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("unhandled error"), std::string::npos);
    EXPECT_EQ(err.find("tok-very-secret"), std::string::npos);

    // A page that fails to load is reported and the app goes on.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(a.RootFrame()->Navigate(QStringLiteral("NoSuchPage")));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Failed to load Page NoSuchPage"), std::string::npos);
}

// One theme setting is shared by the frames: those that exist follow a switch at once, and those
// made later start with the current theme.
TEST_F(AppTest, ThemeSwitchReachesEveryFrame)
{
    App &a = MakeApp();
    a.OnLaunched({});
    ThemeAwareFrame *root = a.RootFrame();
    EXPECT_EQ(root->AppTheme(), ElementTheme::Default);
    ThemeChanger changer(root);
    // While the first changer exists, another over the same frame must be refused.
    EXPECT_THROW(ThemeChanger{root}, std::logic_error);
    changer.LightTheme();
    EXPECT_EQ(root->RequestedTheme(), ElementTheme::Light);
    ThemeAwareFrame later; // a frame made after the switch follows it too
    EXPECT_EQ(later.RequestedTheme(), ElementTheme::Light);
    changer.DarkTheme();
    EXPECT_EQ(root->RequestedTheme(), ElementTheme::Dark);
    EXPECT_EQ(later.RequestedTheme(), ElementTheme::Dark);
    EXPECT_EQ(a.Window()->property("effectiveTheme").toInt(), ElementTheme::Dark);

    int raised = 0;
    // The handler captures a local counter by reference, so it is removed with this token before
    // the counter goes away.
    const int token = ThemeAwareFrame::ThemeProxy().add_PropertyChanged([&](const QString &name) { raised += name == QLatin1String("Theme"); });
    ThemeAwareFrame::ThemeProxy().SetTheme(ElementTheme::Dark); // same value still raises
    ThemeAwareFrame::ThemeProxy().remove_PropertyChanged(token);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(root->RequestedTheme(), ElementTheme::Dark);
}

#include "AppTest.moc"
