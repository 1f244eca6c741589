// The settings page in real markup over a recording view model.
#include "FakeDesktop.h"
#include "ViewsFixture.h"
#include "Views/Settings/SettingsView.h"
#include "core/app/Navigation.h"
#include "core/storage/ListFiles.h"
#include "platform/BackgroundScheduler.h"
#include "platform/Launcher.h"
#include "platform/Paths.h"
#include "platform/TileUpdater.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QRegularExpression>
#include <QTest>

namespace {
// Works the settings page through the signals its controls send and checks what follows from them:
// stored options, prompts, header mode, live tile, background tasks and requests to the test
// service. Page makes the view model first and the markup second, so a test passes in through
// prepare whatever the page must find at creation. Toggle, Choose and ChooseColor stand in for the
// user's input, as setting a property from code does not send the signals the page listens to.
// Tests that expect nothing to happen wait a short while before they look.
const QString kAccentPrompt = QStringLiteral(
    "Any changes made to your accent color will not take effect until the app is restarted.  Would you like to close the app now?");
const QString kCommentPrompt = QStringLiteral(
    "Changing comment viewing mode will not take effect until the app is restarted.  Would you like to close the app now?");

class SettingsPageTest : public ViewsTest
{
protected:
    // The returned page can be null after a failed creation: the expectation records it but does
    // not stop the test.
    SettingsView *Page(const std::function<void(RecordingViewModel &)> &prepare = {})
    {
        MakeViewModel(prepare);
        auto *page = qobject_cast<SettingsView *>(Create(QStringLiteral("SettingsView")));
        EXPECT_NE(page, nullptr);
        return page;
    }
    void Toggle(const char *name)
    {
        QQuickItem *item = Named(name);
        ASSERT_NE(item, nullptr) << name;
        // A switch sends "toggled" for a user's action and not for a change made in code, so the
        // property is set and the signal sent by hand.
        item->setProperty("checked", !item->property("checked").toBool());
        QMetaObject::invokeMethod(item, "toggled");
    }
    // Picks `text` in a chooser over texts, as a user does.
    void Choose(const char *name, const QString &text)
    {
        QQuickItem *item = Named(name);
        ASSERT_NE(item, nullptr) << name;
        const QStringList items = item->property("model").toStringList();
        ASSERT_TRUE(items.contains(text)) << name << " " << text.toStdString();
        // Just the signal is sent and the chooser's index is left alone. If currentText matches
        // afterwards, the page has followed the stored option.
        QMetaObject::invokeMethod(item, "activated", Q_ARG(int, int(items.indexOf(text))));
    }
    // The colour choices are AccentColorChoices values, not texts, so Choose cannot find them and
    // the row is looked up by Name.
    void ChooseColor(const QString &colorName)
    {
        QQuickItem *item = Named("AccentColorComboBox");
        const QVariantList choices = vm->AppSettings()->property("ColorChoices").toList();
        for (int i = 0; i < choices.size(); ++i)
            if (choices[i].value<AccentColorChoices>().Name == colorName) {
                QMetaObject::invokeMethod(item, "activated", Q_ARG(int, i));
                return;
            }
        FAIL() << "no colour " << colorName.toStdString();
    }
    // A key that was never stored gives an invalid value, which differs from false, so a missing
    // write is not mistaken for an option switched off.
    static QVariant Stored(const QString &key) { return platform::ApplicationData::LocalSettings().Lookup(key).value_or(QVariant()); }
};

TEST_F(SettingsPageTest, EveryControlStoresItsOption)
{
    Page();
    struct Switch {
        const char *element;
        const char *key;
    };
    // Pairs each switch with the key it must write. The element and key names often differ, as
    // with toggleTrimTitle and TrimPostTitle.
    for (const Switch &s : {Switch{"toggleTransitions", "UsePageTransitionAnimations"}, {"toggleLargePreview", "ShowLargePostPreview"},
                            {"toggleBlurredHeader", "UseBlurredHeader"}, {"toggleTrimTitle", "TrimPostTitle"},
                            {"toggleClock", "ShowClock"}, {"toggleFilterNsfw", "FilterNSFWContent"},
                            {"toggleSwipeComments", "AllowSwipeToVoteComments"}, {"toggleJavaScript", "IsJavaScriptEnabled"},
                            {"toggleNotifications", "GetNotifications"}, {"toggleLiveTile", "ShowLiveTile"},
                            {"IncludeStickyPostsToggle", "IncludeStickyPostsInLiveTile"}, {"ShowKarmaLiveTile", "ShowKarmaInLiveTile"},
                            {"toggleWallpaperUpdate", "AllowWallpaperUpdate"}, {"toggleLockscreenUpdate", "AllowLockscreenUpdate"}}) {
        // Read afresh for each switch, so the table need not know the defaults: one that starts on
        // must store false, one that starts off must store true.
        const bool before = Named(s.element)->property("checked").toBool();
        Toggle(s.element);
        EXPECT_EQ(Stored(QString::fromLatin1(s.key)), QVariant(!before)) << s.element;
        // Checks that the control still shows the new state once the option has been stored.
        EXPECT_EQ(Named(s.element)->property("checked").toBool(), !before) << s.element;
    }
    struct Chooser {
        const char *element;
        const char *key;
        QString value;
    };
    // The wallpaper and lock screen choosers offer these entries, and Choose fails on a text its
    // list does not hold.
    vm->SubRedditList()->Add(RecordingViewModel::Entry(QStringLiteral("pics")));
    vm->SubRedditList()->Add(RecordingViewModel::Entry(QStringLiteral("EarthPorn")));
    for (const Chooser &c : {Chooser{"cbTheme", "AppTheme", "Light"}, {"cbHeaderPosition", "SelectedPositionPortrait", "Bottom"},
                             {"cbCommentView", "CommentView", "Tap to view"}, {"cbSubSort", "SelectedSubSort", "Rising"},
                             {"cbCommentSort", "SelectedCommentSort", "Old"}, {"WallpaperSubRedditList", "WallpaperSubReddit", "pics"},
                             {"LockscreenSubRedditList", "LockscreenSubReddit", "EarthPorn"}}) {
        Choose(c.element, c.value);
        EXPECT_EQ(Stored(QString::fromLatin1(c.key)).toString(), c.value) << c.element;
        EXPECT_EQ(Named(c.element)->property("currentText").toString(), c.value) << c.element;
    }
    ChooseColor(QStringLiteral("Crimson"));
    EXPECT_EQ(Stored(QStringLiteral("AppAccentColor")).toString(), QStringLiteral("Crimson"));
    auto *tileSub = Named("txtLiveTileSubReddit");
    tileSub->setProperty("text", QStringLiteral("aww"));
    // Writing the text from code does not end the editing; this signal is what makes the page
    // store it.
    QMetaObject::invokeMethod(tileSub, "editingFinished");
    EXPECT_EQ(Stored(QStringLiteral("LiveTileSubReddit")).toString(), QStringLiteral("aww"));
}

TEST_F(SettingsPageTest, OnlyAChangedRestartChoiceAsks)
{
    Page();
    // A prompt set off by filling in the controls would need a moment to appear.
    QTest::qWait(100);
    EXPECT_TRUE(dialogs->shown.isEmpty()) << "no prompt on load";
    const QString mode = vm->AppSettings()->CommentViewingMode();
    // The signal is sent although the value stays the same, so the page has to compare before it
    // asks.
    Choose("cbCommentView", mode);
    QTest::qWait(50);
    EXPECT_TRUE(dialogs->shown.isEmpty()) << "the same value asks nothing";

    // The answer is laid out before the choice, ready for the prompt that follows.
    dialogs->answers = {QStringLiteral("No")};
    ChooseColor(QStringLiteral("Crimson"));
    ASSERT_TRUE(testsupport::WaitUntil([&] { return dialogs->shown.size() == 1; }));
    EXPECT_EQ(dialogs->shown.last(), kAccentPrompt);
    QTest::qWait(50);
    EXPECT_EQ(exits, 0);
    // "No" turns down the restart, not the colour, which stays stored.
    EXPECT_EQ(Stored(QStringLiteral("AppAccentColor")).toString(), QStringLiteral("Crimson"));

    dialogs->answers = {QStringLiteral("Yes")};
    // Takes whichever of the two modes is not the current one, since choosing the current one
    // would ask nothing.
    Choose("cbCommentView", mode == QLatin1String("Tap to view") ? QStringLiteral("Swipe to view") : QStringLiteral("Tap to view"));
    ASSERT_TRUE(testsupport::WaitUntil([&] { return exits == 1; }));
    EXPECT_EQ(dialogs->shown.last(), kCommentPrompt);
}

TEST_F(SettingsPageTest, LeavingSetsTheHeaderByTarget)
{
    MakeViewModel();
    struct Case {
        // The page navigated to when leaving settings.
        QString target;
        int mode; // -1: left as it was
        int events;
    };
    // Leaving for the post list restores the full header and leaving for a profile gives the
    // compact one, with one event each. The companion setup page changes nothing and announces
    // nothing.
    for (const Case &c : {Case{"PostListView", int(Mode::Default), 1}, {"ProfileView", int(Mode::SmallWithButtons), 1},
                          {"GlimraSetupView", -1, 0}}) {
        // A new frame for each round, so each target is reached from a newly opened settings page.
        QQmlComponent component(engine.get());
        component.setData("import Brindlecap.Platform\nFrameBase {}", QUrl());
        std::unique_ptr<platform::Frame> owned(qobject_cast<platform::Frame *>(component.create()));
        ASSERT_NE(owned, nullptr) << component.errorString().toStdString();
        platform::Frame &frame = *owned;
        frame.setParentItem(host);
        ASSERT_TRUE(frame.Navigate(QStringLiteral("SettingsView")));
        // Hidden is neither of the modes that leaving sets, so any change of mode shows.
        vm->SetHeaderMode(Mode::Hidden);
        // The events object is shared by all settings pages, so the spy is made just before the
        // navigation it has to count.
        QSignalSpy exiting(&SettingsView::Events(), &SettingsViewEvents::exitingSettingsPage);
        ASSERT_TRUE(frame.Navigate(c.target));
        EXPECT_EQ(int(vm->HeaderMode()), c.mode < 0 ? int(Mode::Hidden) : c.mode) << c.target.toStdString();
        EXPECT_EQ(exiting.count(), c.events) << c.target.toStdString();
    }
}

TEST_F(SettingsPageTest, HeaderPositionHidesTheHeaderOutsideDefaultMode)
{
    Page();
    QSignalSpy hide(&SettingsView::Events(), &SettingsViewEvents::HideHeader);
    vm->SetHeaderMode(Mode::Default);
    Choose("cbHeaderPosition", QStringLiteral("Bottom"));
    EXPECT_EQ(hide.count(), 0);
    vm->SetHeaderMode(Mode::SmallWithButtons);
    // "Top" after "Bottom" is a real change of position, now made outside the default mode.
    Choose("cbHeaderPosition", QStringLiteral("Top"));
    // The spy counts from the start of the test, so 1 means that the second choice alone hid the
    // header.
    EXPECT_EQ(hide.count(), 1);
}

TEST_F(SettingsPageTest, TileOffClearsItAndNotificationsOnRegistersWhatIsMissing)
{
    Page();
    // Puts content on the tile, without which the check for an empty tile at the end would pass by
    // itself.
    ASSERT_TRUE(platform::TileUpdater::Update({{QStringLiteral("TileWide310x150Text01"), {QStringLiteral("a")}, {}}}));
    // The tile option has to be on, so that the next toggle is the one that switches it off.
    if (!Named("toggleLiveTile")->property("checked").toBool())
        Toggle("toggleLiveTile");
    ASSERT_FALSE(platform::TileUpdater::Read().isEmpty());
    Toggle("toggleLiveTile");
    EXPECT_TRUE(platform::TileUpdater::Read().isEmpty());

    // Start-up registered every task; one goes missing, switching on brings it back and no other.
    const auto before = platform::BackgroundTaskRegistration::AllTasks();
    ASSERT_FALSE(before.isEmpty());
    testsupport::Run(before.first().Unregister(false));
    // Confirms that one task is really missing; otherwise the final count would already be reached
    // before anything was switched on.
    ASSERT_EQ(platform::BackgroundTaskRegistration::AllTasks().size(), before.size() - 1);
    // Tasks are registered on the way from off to on, so a switch that starts on is turned off
    // first.
    if (Named("toggleNotifications")->property("checked").toBool()) {
        Toggle("toggleNotifications"); // off leaves the tasks
        QTest::qWait(100);
        EXPECT_EQ(platform::BackgroundTaskRegistration::AllTasks().size(), before.size() - 1);
    }
    Toggle("toggleNotifications");
    // Back to the earlier count: the missing task has returned and the others were not registered
    // a second time.
    EXPECT_TRUE(testsupport::WaitUntil([&] { return platform::BackgroundTaskRegistration::AllTasks().size() == before.size(); }));
}

TEST_F(SettingsPageTest, ResetHistoryEmptiesListAndFile)
{
    // The list is given one viewed post before the page is made, so there is something to empty.
    Page([](RecordingViewModel &model) {
        model.SetViewedPostList(std::make_shared<StoredListXml::ViewedPostList>(
            StoredListXml::ViewedPostList{ViewedPostModel{QStringLiteral("abc"), 3, QStringLiteral("1700000000")}}));
    });
    // The same entry is written to the file as well, so that loading an empty list at the end
    // shows that the reset reached the file.
    ASSERT_TRUE(testsupport::Run(SaveLoadViewedPostHistory::Save(*vm->ViewedPostList())));
    Click("btnResetHistory");
    // The message is the sign that the reset has finished; the list and the file are read after
    // it.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !dialogs->shown.isEmpty(); }));
    EXPECT_EQ(dialogs->shown, QStringList{QStringLiteral("Browsing history cleared! Refresh your subreddit to see changes.")});
    EXPECT_TRUE(vm->ViewedPostList()->isEmpty());
    EXPECT_TRUE(testsupport::Run(SaveLoadViewedPostHistory::Load()).isEmpty());
}

TEST_F(SettingsPageTest, FeedbackChangelogAndVersion)
{
    Page();
    QList<QUrl> launched;
    // Captured by reference, so one handler can report success first and failure later.
    bool answer = true;
    platform::Launcher::SetHandler([&](const QUrl &url) {
        launched << url;
        return answer;
    });
    // The address is a stored setting and has to be there before the button is clicked.
    platform::ApplicationData::LocalSettings().Insert(SettingsView::FeedbackEmailKey, QStringLiteral("me@example.org"));
    Click("btnContactDev");
    ASSERT_TRUE(testsupport::WaitUntil([&] { return launched.size() == 1; }));
    EXPECT_EQ(launched[0].toString(), QStringLiteral("mailto:me@example.org"));
    // Leaves time for an error message that must not come after a successful launch.
    QTest::qWait(50);
    EXPECT_TRUE(dialogs->shown.isEmpty());
    answer = false;
    Click("btnContactDev");
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !dialogs->shown.isEmpty(); }));
    EXPECT_EQ(dialogs->shown, QStringList{QStringLiteral("Error launching email.")});
    // The handler refers to this test's local variables, so it is taken out before they go.
    platform::Launcher::SetHandler({});

    Click("btnShowChangelog");
    EXPECT_TRUE(vm->calls.contains(QStringLiteral("OpenCommand(%1,,)").arg(int(ViewCommand::Kind::ShowUpdateNotes))));
    EXPECT_TRUE(QRegularExpression(QStringLiteral(R"(^Brindlecap v\d+(\.\d+){3}$)"))
                    .match(Named("tbVersion")->property("text").toString()).hasMatch());
}

TEST_F(SettingsPageTest, CompanionButtonsFollowEachActivation)
{
    // The install button needs a download page to point to, so the key is stored before the page
    // is made.
    platform::ApplicationData::LocalSettings().Insert(SettingsView::GlimraStoreUrlKey, QStringLiteral("https://example.org/glimra"));
    SettingsView *page = Page();
    // Lets the first check run with no companion there, so that the starting state is the one with
    // the install button.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return page->GlimraChecks() >= 1; }));
    QTest::qWait(100);
    EXPECT_FALSE(Named("SetupGlimraButton")->isVisible());
    EXPECT_TRUE(Named("InstallGlimraButton")->isVisible());

    // Started after that check, so the page can learn of it just by checking again.
    FakeDesktop companion({QStringLiteral("--companion-only")});
    ASSERT_TRUE(companion.ready);
    const int checks = page->GlimraChecks();
    // A second window takes the focus, because activating a window that is already active would
    // change nothing.
    QQuickWindow other;
    other.show();
    other.requestActivate();
    ASSERT_TRUE(testsupport::WaitUntil([&] { return other.isActive(); }));
    window->requestActivate();
    ASSERT_TRUE(testsupport::WaitUntil([&] { return Named("SetupGlimraButton")->isVisible(); }));
    EXPECT_FALSE(Named("InstallGlimraButton")->isVisible());
    // Coming back costs exactly one check; a higher count would mean that one activation is
    // handled more than once.
    EXPECT_EQ(page->GlimraChecks(), checks + 1);

    // Without a download page the install button never shows.
    platform::ApplicationData::LocalSettings().Remove(SettingsView::GlimraStoreUrlKey);
    EXPECT_FALSE(SettingsView::StoreLinkAvailable());
}

TEST_F(SettingsPageTest, ClientIdRules)
{
    SettingsView *page = Page();
    // The returned text is the error to show, and an empty one means the id was accepted. This id
    // fails on its space and its exclamation mark.
    EXPECT_EQ(page->SetClientId(QStringLiteral("bad id!")), QStringLiteral("A client id holds only letters, digits, hyphens and underscores."));
    EXPECT_EQ(page->SetClientId(QStringLiteral("My-app_1")), QString());
    EXPECT_EQ(ServiceHosts::OAuthClientId(), QStringLiteral("My-app_1"));
    // The field must show the accepted id without the page being opened again.
    EXPECT_EQ(Named("txtClientId")->property("text").toString(), QStringLiteral("My-app_1"));
    EXPECT_EQ(Named("txtRedirectUri")->property("text").toString(), ServiceHosts::OAuthRedirectUri());
    // A signed-in account locks the id, so even the well-formed "other" is refused.
    Session::AccountName = QStringLiteral("someone");
    EXPECT_EQ(page->SetClientId(QStringLiteral("other")), QStringLiteral("Sign out to change the client id."));
    // A refused change leaves the id accepted earlier in place.
    EXPECT_EQ(ServiceHosts::OAuthClientId(), QStringLiteral("My-app_1"));
}

// Encodes a real, tiny picture, so that whatever reads the download gets valid PNG data rather
// than made-up bytes.
QByteArray Png()
{
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

TEST_F(SettingsPageTest, PictureChoosersRunThePipelineOnAChoice)
{
    // Takes the wallpaper call that the test waits for at the end. No companion is needed here.
    FakeDesktop desktop({QStringLiteral("--no-companion")});
    ASSERT_TRUE(desktop.ready);
    // The picture lives on the test service itself, so the download is answered by the reply set
    // up below.
    const std::string picture = service->BaseUrl() + "/p/one.png";
    // A post fit for a wallpaper: marked as an image, not stickied, and with a 1920 by 1080 source
    // that suits the landscape orientation set below.
    const QJsonObject post{{"kind", "t3"},
                           {"data", QJsonObject{{"title", "Green field"}, {"url", QString::fromStdString(picture)}, {"stickied", false},
                                                {"post_hint", "image"},
                                                {"preview", QJsonObject{{"images", QJsonArray{QJsonObject{
                                                                            {"source", QJsonObject{{"width", 1920}, {"height", 1080}}}}}}}}}}};
    auto listing = Reply("/r/pics.json", 200,
                         QJsonDocument(QJsonObject{{"kind", "Listing"}, {"data", QJsonObject{{"children", QJsonArray{post}}}}}).toJson().toStdString(),
                         "GET");
    // AddFault also takes ordinary answers; both replies here have status 200 and stand in for the
    // listing and the picture.
    service->AddFault(listing);
    auto image = Reply("/p/one.png", 200, Png().toStdString(), "GET");
    image.contentType = "image/png";
    service->AddFault(image);

    Page([](RecordingViewModel &model) { model.serviceList = {QStringLiteral("pics")}; });
    vm->SubRedditList()->Add(RecordingViewModel::Entry(QStringLiteral("pics")));
    vm->AppSettings()->SetScreenOrientation(QStringLiteral("Landscape"));
    // The first part needs the option off, whatever its default is.
    if (Named("toggleWallpaperUpdate")->property("checked").toBool())
        Toggle("toggleWallpaperUpdate");
    Choose("WallpaperSubRedditList", QStringLiteral("pics"));
    // Time for a request that must not be made while the option is off.
    QTest::qWait(200);
    EXPECT_TRUE(service->Requests("/r/pics.json").empty()) << "switched off: no request";

    Toggle("toggleWallpaperUpdate");
    // The first choice already stored "pics". Emptying the option makes choosing it again a
    // change.
    vm->AppSettings()->SetWallpaperSubReddit(QString());
    Choose("WallpaperSubRedditList", QStringLiteral("pics"));
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !desktop.Entries(QStringLiteral("SetWallpaperFile")).isEmpty(); }));
    // The title is waited for separately, as the desktop call alone does not show that it has been
    // stored.
    ASSERT_TRUE(testsupport::WaitUntil([&] {
        return platform::ApplicationData::LocalSettings().LookupText(QStringLiteral("LastWallpaperPostTitle")) == QLatin1String("Green field");
    }));
}
} // namespace
