/*
 * Checks how the settings object loads stored values, fills in defaults, and writes changes back
 * while telling its listeners. Values are put into the local store before the object is built,
 * since loading starts in the constructor, and are read back from the store afterwards. Loading
 * also registers the background tasks when notifications are on, so it can end later than the
 * constructor; Load waits for that. Some settings are mirrored in App's static state and in the
 * theme frame, and the tests check those copies too.
 */
#include "core/settings/AppSettings.h"
#include "core/app/App.h"
#include "SchedulerFixture.h"
#include "core/app/ThemeAwareFrame.h"
#include "platform/ApplicationData.h"
#include "platform/Colors.h"
#include "platform/Delay.h"

#include <QCoroTimer>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QSignalSpy>
#include <memory>

namespace {
platform::SettingsContainer &Local()
{
    return platform::ApplicationData::LocalSettings();
}

// The App values set here are static and survive a test, so they are put back before each one.
// "Tap to view" is neither of the first-run defaults, which lets the first-run test see that
// loading really replaced it.
class AppSettingsTest : public SchedulerFixture
{
protected:
    void SetUp() override
    {
        SchedulerFixture::SetUp();
        App::CommentViewingMode = QStringLiteral("Tap to view");
        App::SetAllowJavaScript(false);
    }
    // Builds the object and waits until loading has ended. Stored values, the device family and
    // the scheduler's answers must be in place before the call. A timeout is recorded as a
    // failure, but the object is still returned.
    std::unique_ptr<AppSettings> Load()
    {
        auto settings = std::make_unique<AppSettings>();
        EXPECT_TRUE(testsupport::WaitUntil([&] { return settings->IsLoaded(); }));
        return settings;
    }
};

// The keys a first run writes everywhere; "UseBlurredHeader" joins them on desktop and Xbox.
const QStringList kFirstRunKeys{"SelectedPositionPortrait", "UsePageTransitionAnimations", "AppTheme", "TrimPostTitle",
                                "GetNotifications", "ShowLiveTile", "LiveTileSubReddit", "WallpaperSubReddit",
                                "LockscreenSubReddit", "CommentView", "SelectedCommentSort", "SelectedSubSort"};
} // namespace

TEST_F(AppSettingsTest, FirstRunDefaultsPerDeviceFamily)
{
    const struct {
        const char *family;
        const char *position;
        bool blurred;
        const char *commentMode;
    } cases[] = {
        {"Windows.Desktop", "Top", true, "Swipe to view fancy"},
        {"Windows.Xbox", "Top", true, "Swipe to view fancy"},
        {"Windows.Mobile", "Bottom", false, "Swipe to view"},
        // Any other family: phone-like for the blurred header and comments, desktop-like for the menu.
        {"Windows.Team", "Top", false, "Swipe to view"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.family);
        // googletest has already run SetUp once before the body and runs TearDown once after it.
        // The extra pair in each round gives every family an empty store, so both must stand being
        // repeated.
        SetUp();
        // Must come before Load, because the defaults that depend on the family are chosen during
        // loading.
        platform::SetDeviceFamily(QString::fromLatin1(c.family));
        auto settings = Load();

        EXPECT_EQ(settings->SelectedPositionPortrait(), QLatin1String(c.position));
        EXPECT_EQ(settings->UseBlurredHeader(), c.blurred);
        EXPECT_EQ(settings->CommentViewingMode(), QLatin1String(c.commentMode));
        // The mode is kept twice, in the settings object and in App, and loading has to set both.
        EXPECT_EQ(App::CommentViewingMode, QLatin1String(c.commentMode));
        EXPECT_EQ(settings->SelectedTheme(), "Dark");
        EXPECT_TRUE(settings->FilterNSFW());
        EXPECT_TRUE(settings->UsePageTransitionAnimations());
        EXPECT_TRUE(settings->TrimPostTitle());
        EXPECT_TRUE(settings->ShowNotifications());
        EXPECT_TRUE(settings->ShowLiveTile());
        EXPECT_FALSE(settings->IsJavaScriptEnabled());
        EXPECT_FALSE(App::GetAllowJavaScript());
        EXPECT_EQ(settings->LiveTileSubReddit(), "EarthPorn");
        EXPECT_EQ(settings->SelectedCommentSort(), "Best");
        EXPECT_EQ(settings->SelectedSubSort(), "Hot");
        // Without a stored name there is no choice, and AppAccentColor is also missing from the
        // keys expected below.
        EXPECT_FALSE(settings->SelectedColor().has_value());

        QStringList expected = kFirstRunKeys;
        if (c.blurred)
            expected << "UseBlurredHeader";
        // Both lists are sorted, so order does not matter, but a missing or an extra key fails.
        // FilterNSFW reads as true above, yet its key is not in the list: a first run leaves that
        // default unwritten.
        QStringList keys = Local().Keys();
        keys.sort();
        expected.sort();
        EXPECT_EQ(keys, expected);
        // The empty subreddit names are written as texts, not left out.
        EXPECT_EQ(Local().Lookup("WallpaperSubReddit")->typeId(), QMetaType::QString);
        EXPECT_EQ(Local().Lookup("WallpaperSubReddit")->toString(), "");
        // Notifications default to on, so the tasks were registered.
        for (const QString &task : AllTaskNames())
            EXPECT_TRUE(HasService(task)) << task.toStdString();
        TearDown();
    }
}

TEST_F(AppSettingsTest, OptionListsAndColourChoices)
{
    auto settings = Load();
    EXPECT_EQ(settings->MenuPositionOptions(), QStringList({"Top", "Bottom"}));
    EXPECT_EQ(settings->ThemeOptions(), QStringList({"Dark", "Light"}));
    EXPECT_EQ(settings->CommentViewingOptions(), QStringList({"Tap to view", "Swipe to view", "Swipe to view fancy"}));
    EXPECT_EQ(settings->CommentSortOptions(), QStringList({"Best", "Top", "New", "Controversial", "Old"}));
    EXPECT_EQ(settings->SubSortOptions(), QStringList({"Hot", "New", "Rising", "Controversial", "Gilded"}));

    const auto &choices = settings->ColorChoices();
    // One entry for the system accent plus 140 named colours. ASSERT, because the checks below
    // index into the list.
    ASSERT_EQ(choices.size(), 141);
    EXPECT_EQ(choices.first().Name, "System Accent Color");
    // The same list read through the property system, which is how markup reaches it.
    EXPECT_EQ(settings->property("ColorChoices").toList().size(), 141);
    QStringList names;
    for (const auto &choice : choices)
        names << choice.Name;
    EXPECT_FALSE(names.contains("Gold"));
    EXPECT_EQ(names.at(1), "AliceBlue");
    EXPECT_EQ(names.last(), "YellowGreen");
    // LightGreen comes directly before LightGray, against the alphabet. A missing name cannot pass
    // by chance: indexOf gives -1, so two missing names would compare 0 with -1.
    EXPECT_EQ(names.indexOf("LightGreen") + 1, names.indexOf("LightGray"));
    // Every named colour has its web value; a typo in the table shows up here.
    for (qsizetype i = 1; i < choices.size(); ++i) {
        // The loop starts at 1 because entry 0, the system accent, is not a web colour name.
        SCOPED_TRACE(choices[i].Name.toStdString());
        EXPECT_EQ(choices[i].Color, platform::ColorFromName(choices[i].Name));
    }
}

TEST_F(AppSettingsTest, StoredValuesAreRestored)
{
    Local().Insert("SelectedPositionPortrait", QStringLiteral("Bottom"));
    Local().Insert("AppTheme", QStringLiteral("dark")); // lower case: loaded unchanged, counts as light
    Local().Insert("FilterNSFWContent", false);
    Local().Insert("IsJavaScriptEnabled", true);
    Local().Insert("GetNotifications", false);
    Local().Insert("CommentView", QStringLiteral("Tap to view"));
    Local().Insert("WallpaperSubReddit", QStringLiteral("pics"));
    Local().Insert("AllowSwipeToVoteComments", true);
    // A task registered earlier stays as it is when notifications are off.
    WriteFile(UnitPath("brindlecap-CheckMessages.service"), "old");

    ThemeAwareFrame frame;
    // Constructing the changer makes it the one App hands out, as the next line confirms. It has
    // to exist before the settings do, or the stored theme would have no frame to reach.
    ThemeChanger changer(&frame);
    ASSERT_EQ(App::MyThemeChanger(), &changer);
    auto settings = std::make_unique<AppSettings>();
    // Nothing to wait for on a desktop without registration: loading ends inside the constructor.
    EXPECT_TRUE(settings->IsLoaded());

    EXPECT_EQ(settings->SelectedPositionPortrait(), "Bottom");
    EXPECT_EQ(settings->SelectedTheme(), "dark");
    EXPECT_EQ(frame.AppTheme(), ElementTheme::Light);
    EXPECT_FALSE(settings->FilterNSFW());
    EXPECT_TRUE(settings->IsJavaScriptEnabled());
    EXPECT_TRUE(App::GetAllowJavaScript());
    EXPECT_FALSE(settings->ShowNotifications());
    EXPECT_EQ(settings->CommentViewingMode(), "Tap to view");
    EXPECT_EQ(App::CommentViewingMode, "Tap to view");
    EXPECT_EQ(settings->WallpaperSubReddit(), "pics");
    EXPECT_TRUE(settings->AllowSwipeToVoteComments());
    // With notifications off the registration is skipped as a whole: no access request, no
    // systemctl call and no new unit.
    EXPECT_EQ(accessRequests, 0);
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_EQ(Read(UnitPath("brindlecap-CheckMessages.service")), "old");
    EXPECT_FALSE(HasService("LiveTileTask"));
    // Loading does not tidy the stored text: "dark" stays in lower case although it is shown as
    // the light theme.
    EXPECT_EQ(Local().Lookup("AppTheme")->toString(), "dark");
}

TEST_F(AppSettingsTest, StoredAccentColourIsFoundByName)
{
    const struct {
        const char *stored;
        // The match is exact. "darkgoldenrod" fails on case alone, and "Gold" fails because the
        // list of choices leaves it out.
        const char *selected; // nullptr: no choice
    } cases[] = {{"DarkGoldenrod", "DarkGoldenrod"}, {"System Accent Color", "System Accent Color"},
                 {"Gold", nullptr}, {"darkgoldenrod", nullptr}, {"NoSuchColour", nullptr}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        SetUp();
        Local().Insert("AppAccentColor", QString::fromLatin1(c.stored));
        auto settings = Load();
        if (c.selected) {
            ASSERT_TRUE(settings->SelectedColor().has_value());
            EXPECT_EQ(settings->SelectedColor()->Name, c.selected);
        } else {
            EXPECT_FALSE(settings->SelectedColor().has_value());
        }
        // A name that matches nothing stays in the store; loading only leaves the selection empty.
        EXPECT_EQ(Local().Lookup("AppAccentColor")->toString(), c.stored);
        TearDown();
    }
    // The last round ended with TearDown, so the fixture is set up again before it is used.
    SetUp();
    Local().Insert("AppAccentColor", QStringLiteral("DarkGoldenrod"));
    auto settings = Load();
    EXPECT_EQ(settings->SelectedColor()->Color, QColor(0xB8, 0x86, 0x0B));
}

TEST_F(AppSettingsTest, WrongTypedValuesFallBackToTheDefault)
{
    // Boolean keys and the three choice keys need their own type: anything else is absent, the
    // default is used and stored with the right type. Other text keys take the stored value's text.
    const struct {
        const char *key;
        QVariant stored;
        const char *property;
        QVariant loaded;
        // ShowClock and FilterNSFWContent are not written on a first run, but a wrong-typed value
        // under either key is replaced by the default. AppTheme 5 and LiveTileSubReddit true are
        // converted instead, to "5" and "True", and stored as texts.
        QVariant storedAfter;
    } cases[] = {
        {"ShowClock", QStringLiteral("yes"), "ShowClock", false, false},
        {"UsePageTransitionAnimations", QStringLiteral("false"), "UsePageTransitionAnimations", true, true},
        {"FilterNSFWContent", qint32(0), "FilterNSFW", true, true},
        {"GetNotifications", 2.5, "ShowNotifications", true, true},
        {"UseBlurredHeader", qint32(1), "UseBlurredHeader", true, true},
        {"CommentView", true, "CommentViewingMode", QStringLiteral("Swipe to view fancy"), QStringLiteral("Swipe to view fancy")},
        {"SelectedSubSort", qint32(3), "SelectedSubSort", QStringLiteral("Hot"), QStringLiteral("Hot")},
        {"AppTheme", qint32(5), "SelectedTheme", QStringLiteral("5"), QStringLiteral("5")},
        {"LiveTileSubReddit", true, "LiveTileSubReddit", QStringLiteral("True"), QStringLiteral("True")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        SetUp();
        // If the store refused the value, the case would test an absent key instead of a
        // wrong-typed one.
        ASSERT_TRUE(Local().Insert(c.key, c.stored));
        // A later step, to show that loading went on past the bad value.
        Local().Insert("AllowSwipeToVoteComments", true);
        auto settings = Load();
        EXPECT_EQ(settings->property(c.property), c.loaded);
        const auto after = Local().Lookup(c.key);
        ASSERT_TRUE(after.has_value());
        // The type is checked apart from the value because QVariant compares numbers and booleans
        // across types: a leftover qint32(1) would equal true.
        EXPECT_EQ(after->typeId(), c.storedAfter.typeId());
        EXPECT_EQ(*after, c.storedAfter);
        EXPECT_TRUE(settings->AllowSwipeToVoteComments());
        TearDown();
    }
}

TEST_F(AppSettingsTest, EachSetterStoresUnderItsKeyAndNotifies)
{
    Local().Insert("GetNotifications", false); // keep registration out of this test
    auto settings = Load();
    const struct {
        const char *property;
        // Not always the property's name: FilterNSFW is stored as FilterNSFWContent, SelectedTheme
        // as AppTheme, ShowNotifications as GetNotifications and CommentViewingMode as
        // CommentView.
        const char *key;
        // Has to differ from the value after loading, since a setter given the current value does
        // nothing.
        QVariant value;
    } cases[] = {
        {"SelectedPositionPortrait", "SelectedPositionPortrait", QStringLiteral("Bottom")},
        {"UsePageTransitionAnimations", "UsePageTransitionAnimations", false},
        {"ShowLargePostPreview", "ShowLargePostPreview", true},
        {"FilterNSFW", "FilterNSFWContent", false},
        {"UseBlurredHeader", "UseBlurredHeader", false},
        {"SelectedTheme", "AppTheme", QStringLiteral("Light")},
        {"IsJavaScriptEnabled", "IsJavaScriptEnabled", true},
        {"ShowClock", "ShowClock", true},
        {"TrimPostTitle", "TrimPostTitle", false},
        {"ShowNotifications", "GetNotifications", true},
        {"ShowLiveTile", "ShowLiveTile", false},
        {"CommentViewingMode", "CommentView", QStringLiteral("Tap to view")},
        {"SelectedCommentSort", "SelectedCommentSort", QStringLiteral("Top")},
        {"SelectedSubSort", "SelectedSubSort", QStringLiteral("Rising")},
        {"AllowSwipeToVoteComments", "AllowSwipeToVoteComments", true},
        {"LiveTileSubReddit", "LiveTileSubReddit", QStringLiteral("pics")},
        {"IncludeStickyPostsInLiveTile", "IncludeStickyPostsInLiveTile", true},
        {"ShowKarmaInLiveTile", "ShowKarmaInLiveTile", true},
        {"AllowWallpaperUpdate", "AllowWallpaperUpdate", true},
        {"WallpaperSubReddit", "WallpaperSubReddit", QStringLiteral("earth")},
        {"AllowLockscreenUpdate", "AllowLockscreenUpdate", true},
        {"LockscreenSubReddit", "LockscreenSubReddit", QStringLiteral("")},
        {"ScreenOrientation", "ScreenOrientation", QStringLiteral("Portrait")},
        {"ScreenWidth", "ScreenWidth", qint32(1920)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.property);
        QSignalSpy changed(settings.get(), &ViewModelBase::PropertyChanged);
        // The property's own change signal is looked up by name, so each case covers both that
        // signal and the general PropertyChanged.
        const QMetaProperty meta = settings->metaObject()->property(settings->metaObject()->indexOfProperty(c.property));
        QSignalSpy notify(settings.get(), meta.notifySignal());

        // LockscreenSubReddit is already the empty text: give it a value first.
        if (settings->property(c.property) == c.value) {
            settings->setProperty(c.property, QStringLiteral("x"));
            changed.clear();
            notify.clear();
        }
        // setProperty answers false for a name that is not declared and would merely add a dynamic
        // property, so a misspelt row stops here.
        ASSERT_TRUE(settings->setProperty(c.property, c.value));
        const auto stored = Local().Lookup(c.key);
        ASSERT_TRUE(stored.has_value());
        EXPECT_EQ(stored->typeId(), c.value.typeId());
        EXPECT_EQ(*stored, c.value);
        // ASSERT, because the next line reads the first recorded signal.
        ASSERT_EQ(changed.count(), 1);
        EXPECT_EQ(changed.first().first().toString(), c.property);
        EXPECT_EQ(notify.count(), 1);

        // The same value again: nothing written, nothing raised.
        Local().Remove(c.key);
        // The key was removed just before, so a second write would bring it back and show up in
        // the next check.
        settings->setProperty(c.property, c.value);
        EXPECT_FALSE(Local().HasKey(c.key));
        EXPECT_EQ(changed.count(), 1);
    }
    // Switching notifications on registers nothing by itself.
    EXPECT_FALSE(HasService("CheckMessages"));
    // Registration belongs to loading, and this object was loaded with notifications off.
    EXPECT_EQ(accessRequests, 0);
}

TEST_F(AppSettingsTest, MirroredSettingsReachAppBeforeTheNotification)
{
    ThemeAwareFrame frame;
    ThemeChanger changer(&frame);
    ASSERT_EQ(App::MyThemeChanger(), &changer);
    auto settings = Load();
    EXPECT_EQ(frame.AppTheme(), ElementTheme::Dark);

    QStringList seen;
    // The copies are read inside the handler, so the list records what a listener finds at that
    // moment. A setter that raised the signal before updating App, the store or the frame would
    // leave an old value here.
    QObject::connect(settings.get(), &ViewModelBase::PropertyChanged, [&](const QString &name) {
        if (name == "CommentViewingMode")
            seen << App::CommentViewingMode << Local().Lookup("CommentView")->toString();
        if (name == "IsJavaScriptEnabled")
            seen << (App::GetAllowJavaScript() ? "js on" : "js off");
        if (name == "SelectedTheme")
            seen << QString::number(frame.AppTheme());
    });
    settings->SetCommentViewingMode("Tap to view");
    settings->SetIsJavaScriptEnabled(true);
    settings->SetSelectedTheme("Light");
    // The frame is already light, but the text changes from "Light" to "", so the signal is raised
    // again and Light appears twice in the list.
    settings->SetSelectedTheme(""); // any text but "Dark" is light
    settings->SetSelectedTheme("Dark");
    EXPECT_EQ(seen, QStringList({"Tap to view", "Tap to view", "js on", QString::number(ElementTheme::Light),
                                 QString::number(ElementTheme::Light), QString::number(ElementTheme::Dark)}));
    EXPECT_EQ(Local().Lookup("AppTheme")->toString(), "Dark");
}

TEST_F(AppSettingsTest, SelectedColourStoresTheChoiceName)
{
    auto settings = Load();
    QSignalSpy changed(settings.get(), &AppSettings::SelectedColorChanged);
    // Entries are compared by name and colour together, so both must match the table for Teal to
    // be found.
    const AccentColorChoices teal = settings->ColorChoices().at(settings->ColorChoices().indexOf({"Teal", QColor(0, 128, 128)}));
    settings->setProperty("SelectedColor", QVariant::fromValue(teal));
    EXPECT_EQ(Local().Lookup("AppAccentColor")->toString(), "Teal");
    // The typed setter gets the choice already made through the property, so the signal count
    // stays at one.
    settings->SetSelectedColor(teal);
    EXPECT_EQ(changed.count(), 1);
    // No choice any more: the stored name goes, so the next start uses the system accent.
    settings->setProperty("SelectedColor", QVariant());
    EXPECT_FALSE(settings->SelectedColor().has_value());
    EXPECT_FALSE(Local().HasKey("AppAccentColor"));
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(AppSettingsTest, RegistrationFailureDoesNotStopLoading)
{
    // Only "enable" fails; reloads succeed. The first task's unit is written and reloaded before
    // its timer is enabled, so CheckMessages exists when the failure comes and the second task is
    // never reached.
    answer = [](const QStringList &arguments) { return std::optional<int>(arguments.first() == "enable" ? 1 : 0); };
    Local().Insert("SelectedSubSort", QStringLiteral("New"));
    auto settings = Load();
    EXPECT_TRUE(HasService("CheckMessages")); // made before the failure, kept
    EXPECT_FALSE(HasService("NotificationHistoryBackgroundTask"));
    // The stored sort is still restored, so the error ended the registration and not the loading.
    EXPECT_EQ(settings->SelectedSubSort(), "New");
    EXPECT_TRUE(settings->ShowLiveTile());
}

TEST_F(AppSettingsTest, DestroyedWhileLoadingWaits)
{
    // A slow user manager keeps loading at the registration; the object goes away meanwhile.
    int answered = 0;
    // Each answer arrives 20 ms later through the event loop, so the constructor returns while
    // loading is still waiting. The lambda refers to the local counter, which is why the test must
    // not end before the last answer.
    platform::BackgroundScheduler::SetSystemctlRunner([&answered](QStringList) -> QCoro::Task<std::optional<int>> {
        co_await QCoro::sleepFor(std::chrono::milliseconds(20));
        ++answered;
        co_return 0;
    });
    auto settings = std::make_unique<AppSettings>();
    EXPECT_FALSE(settings->IsLoaded());
    settings.reset();
    // The registrations go on without the settings object: five reloads and three timers.
    EXPECT_TRUE(testsupport::WaitUntil([&] { return answered == 8; }));
    // Runs the event loop for another 50 ms with a condition that never holds. If loading wrongly
    // went on after the last answer, it would get its chance to touch the store here; the result
    // is ignored on purpose.
    testsupport::WaitUntil([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_TRUE(HasService("WallpaperLockscreenTask"));
    // A complete first run writes this key, so its absence shows that loading stopped with the
    // object.
    EXPECT_FALSE(Local().HasKey("ShowLiveTile"));
}

TEST_F(AppSettingsTest, MarkupReadsAndWritesTheProperties)
{
    // The settings page binds its controls two-way: the choices and the selection cross as gadgets.
    auto settings = Load();
    QQmlEngine engine;
    // The engine does not take ownership of a context property. settings is declared before the
    // engine, so it is destroyed after it.
    engine.rootContext()->setContextProperty("settings", settings.get());
    QQmlExpression read(engine.rootContext(), nullptr,
                        "settings.ColorChoices.length + ' ' + settings.ColorChoices[24].Name + ' ' + settings.CommentSortOptions[4]");
    // Index 24 is DarkGoldenrod, counting the system accent as 0, and sort option 4 is the last of
    // the five.
    EXPECT_EQ(read.evaluate().toString(), "141 DarkGoldenrod Old");
    // The expression's value is its last part, so the name is read back from the selection just
    // made, not from the list.
    QQmlExpression write(engine.rootContext(), nullptr,
                         "settings.SelectedColor = settings.ColorChoices[24]; settings.ShowClock = true; settings.SelectedColor.Name");
    EXPECT_EQ(write.evaluate().toString(), "DarkGoldenrod");
    EXPECT_FALSE(write.hasError()) << write.error().toString().toStdString();
    EXPECT_EQ(Local().Lookup("AppAccentColor")->toString(), "DarkGoldenrod");
    EXPECT_EQ(Local().Lookup("ShowClock")->toBool(), true);
}
