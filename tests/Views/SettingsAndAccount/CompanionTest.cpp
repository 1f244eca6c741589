// The companion light setup over a fake companion on the test bus.
#include "FakeDesktop.h"
#include "ViewsFixture.h"
#include "Views/Settings/GlimraSetupViewModel.h"

#include <QJsonDocument>
#include <QTest>

namespace {
// Checks the companion light setup, both on a bare GlimraSetupViewModel and through the
// GlimraSetupView page. The tests start a FakeDesktop with options naming its lights or its
// failure, then set off a fetch or a test flash. Results are read from three places: the messages
// the fake has logged, the dialogs shown and the local settings. A test flash needs a finished
// fetch and a chosen light, so the order of those calls decides which outcome a test sees.
const QString kInstallText = QStringLiteral("You need to have Glimra for Hue installed.");
const QString kPickText = QStringLiteral("Please select a light to send a test command to.");

class CompanionTest : public ViewsTest
{
protected:
    // Construction of the new fake comes before the assignment destroys an old one, so a test that
    // starts several in turn resets desktop between them.
    void StartCompanion(QStringList options)
    {
        desktop = std::make_unique<FakeDesktop>(QStringList{QStringLiteral("--companion-only")} + options);
        ASSERT_TRUE(desktop->ready);
    }
    // Keeps whole log entries rather than just their messages, because the flash test also needs
    // the "ms" time stored beside the message.
    QList<QJsonObject> Sent(const QString &command) const
    {
        QList<QJsonObject> out;
        for (const QJsonObject &entry : desktop->Entries(QStringLiteral("SendMessage")))
            if (entry.value("message").toObject().value("Command").toString() == command)
                out.append(entry);
        return out;
    }
    static QStringList Names(GlimraSetupViewModel &model)
    {
        QStringList names;
        for (const HueLight &light : model.AllHueLights().Items())
            names << light.Name;
        return names;
    }
    static QString Stored(const QString &key) { return platform::ApplicationData::LocalSettings().LookupText(key); }
    // Reads the model from the page's own property, so the page has to be created first.
    GlimraSetupViewModel *PageModel() const { return view->property("viewModel").value<GlimraSetupViewModel *>(); }

    // The lights are sorted by the user's locale: these tests pin one with real collation.
    testsupport::LocalePinned m_locale;
    // Resetting this is how a test makes the companion go away.
    std::unique_ptr<FakeDesktop> desktop;
};

TEST_F(CompanionTest, FirstReadsWriteTheDefaults)
{
    GlimraSetupViewModel model;
    // The getters run before the store is looked at, since reading an option is what writes its
    // default.
    EXPECT_FALSE(model.IsGlimraEnabled());
    const auto enabled = platform::ApplicationData::LocalSettings().Lookup(QStringLiteral("IsGlimraEnabled"));
    ASSERT_TRUE(enabled.has_value());
    // The default must be stored as a real boolean; a text "false" would fail here.
    EXPECT_EQ(enabled->typeId(), QMetaType::Bool);
    EXPECT_TRUE(model.SelectedLights().isEmpty());
    EXPECT_EQ(Stored(QStringLiteral("SelectedLights")), QStringLiteral("[]"));
}

TEST_F(CompanionTest, SwitchingOnFetchesSortedLightsAndOffFetchesNothing)
{
    // The names arrive unsorted: ids 1, 2, 3, 4 are b, A, c, A, and should be listed as 2, 4, 1,
    // 3.
    StartCompanion({QStringLiteral("--lights"), QStringLiteral("1=b,2=A,3=c,4=A")});
    // A saved choice is put in first, to show further down that neither the fetch nor switching
    // off rewrites it.
    platform::ApplicationData::LocalSettings().Insert(QStringLiteral("SelectedLights"), QStringLiteral(R"([{"Id":"3","Name":"c"}])"));
    GlimraSetupViewModel model;
    QSignalSpy filled(&model, &GlimraSetupViewModel::LoadSavedLightsEvent);
    model.SetIsGlimraEnabled(true);
    // Waits for the loading flag as well as the event, so the test does not depend on which comes
    // first.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return filled.count() == 1 && !model.IsLoading(); }));
    EXPECT_EQ(Names(model), (QStringList{"A", "A", "b", "c"}));
    // Equal names keep the companion's order (by id here).
    EXPECT_EQ(model.AllHueLights().At(0).Id, QStringLiteral("2"));
    EXPECT_EQ(Sent("GetLights").size(), 1);

    model.SetIsGlimraEnabled(false);
    // Leaves time for an unwanted second request to arrive; without the pause the count below
    // would prove nothing.
    QTest::qWait(200);
    EXPECT_EQ(Sent("GetLights").size(), 1);
    EXPECT_EQ(Stored(QStringLiteral("SelectedLights")), QStringLiteral(R"([{"Id":"3","Name":"c"}])"));
    EXPECT_TRUE(dialogs->shown.isEmpty()) << dialogs->shown.join('|').toStdString();
}

TEST_F(CompanionTest, FetchFailuresLeaveTheListEmpty)
{
    struct Case {
        QStringList options;
        QString message;
    };
    const Case cases[] = {
        {{QStringLiteral("--lights-fail")},
         QStringLiteral("Glimra failed to connect with your Hue lights. Please ensure you are on the same network and try again. "
                        "If this is a fresh install of Glimra, please launch and set up your Hue bridge first.")},
        {{QStringLiteral("--no-companion")}, kInstallText},
    };
    for (const Case &c : cases) {
        StartCompanion(c.options);
        // Dialog texts add up over the cases, so the last case's message must go before this one
        // is compared.
        dialogs->shown.clear();
        GlimraSetupViewModel model;
        model.SetIsGlimraEnabled(true);
        ASSERT_TRUE(testsupport::WaitUntil([&] { return !dialogs->shown.isEmpty(); })) << c.message.toStdString();
        EXPECT_EQ(dialogs->shown, QStringList{c.message});
        EXPECT_EQ(model.AllHueLights().Count(), 0);
        EXPECT_FALSE(model.IsLoading());
        // Ends this fake before the next round builds another with different options.
        desktop.reset();
    }
}

TEST_F(CompanionTest, PageReselectsTheSavedLightsTheCompanionStillHas)
{
    StartCompanion({QStringLiteral("--lights"), QStringLiteral("1=Desk,2=bedroom")});
    auto &local = platform::ApplicationData::LocalSettings();
    // Both settings are stored before the page exists. The test never calls for the lights itself:
    // the enabled page fetches them.
    local.Insert(QStringLiteral("IsGlimraEnabled"), true);
    local.Insert(QStringLiteral("SelectedLights"), QStringLiteral(R"([{"Id":"1","Name":"Desk"},{"Id":"3","Name":"Hall"}])"));
    MakeViewModel();
    ASSERT_NE(Create(QStringLiteral("GlimraSetupView")), nullptr);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return PageModel()->AllHueLights().Count() == 2; }));
    // Sorted "bedroom", "Desk" (code points would put "Desk" first): the saved light 1 is the
    // second row; 3 is gone from the companion.
    EXPECT_EQ(PageModel()->AllHueLights().At(0).Name, QStringLiteral("bedroom"));
    EXPECT_EQ(view->property("selectedRows").toList(), QVariantList{1});
    // Reselecting rows is not a user's change, so the stored text keeps light 3 although the
    // companion no longer lists it.
    EXPECT_EQ(Stored(QStringLiteral("SelectedLights")), QStringLiteral(R"([{"Id":"1","Name":"Desk"},{"Id":"3","Name":"Hall"}])"));

    // A user's change is stored at once: Desk off and on again.
    QMetaObject::invokeMethod(view, "toggleRow", Q_ARG(int, 1));
    EXPECT_EQ(Stored(QStringLiteral("SelectedLights")), QStringLiteral("[]"));
    QMetaObject::invokeMethod(view, "toggleRow", Q_ARG(int, 1));
    EXPECT_EQ(Stored(QStringLiteral("SelectedLights")), QStringLiteral(R"([{"Id":"1","Name":"Desk"}])"));
}

TEST_F(CompanionTest, TestFlashSendsTheCommandTwiceHalfASecondApart)
{
    StartCompanion({QStringLiteral("--lights"), QStringLiteral("1=Desk,3=Hall,2=bedroom")});
    GlimraSetupViewModel model;
    model.SetSelectedLights({{"1", "Desk"}, {"3", "Hall"}});
    // The flash is refused while no lights are listed, so the fetch has to finish before SendTest.
    model.GetLights();
    ASSERT_TRUE(testsupport::WaitUntil([&] { return model.AllHueLights().Count() == 3; }));
    model.SendTest();
    ASSERT_TRUE(testsupport::WaitUntil([&] { return Sent("SendLightCommand").size() == 2; }));
    const auto sent = Sent("SendLightCommand");
    for (const QJsonObject &entry : sent) {
        const QJsonObject message = entry.value("message").toObject();
        // The ids travel as a JSON array inside a text field, hence the comparison with a string.
        // Bedroom, id 2, is listed but not chosen and must be absent.
        EXPECT_EQ(message.value("LightIDs").toString(), QStringLiteral(R"(["1","3"])"));
        EXPECT_EQ(message.value("LightCommand").toString(), QStringLiteral(R"({"alert":"select"})"));
    }
    // Just a lower bound is checked, so a slow machine that sends the second command later still
    // passes.
    EXPECT_GE(sent[1].value("ms").toInteger() - sent[0].value("ms").toInteger(), 500);
    EXPECT_TRUE(dialogs->shown.isEmpty());
}

TEST_F(CompanionTest, TestFlashFailures)
{
    StartCompanion({QStringLiteral("--lights"), QStringLiteral("1=Desk")});
    GlimraSetupViewModel model;
    // No lights listed yet, then listed but none chosen.
    model.SetSelectedLights({{"1", "Desk"}});
    // The light is chosen but nothing has been fetched, so this attempt ends in the pick prompt.
    testsupport::Run(model.OnSendTest());
    model.SetSelectedLights({});
    testsupport::Run(model.OnGetLights());
    testsupport::Run(model.OnSendTest());
    // One prompt for each of the two attempts, and the same text for both reasons.
    EXPECT_EQ(dialogs->shown, (QStringList{kPickText, kPickText}));
    EXPECT_TRUE(Sent("SendLightCommand").isEmpty());

    // The companion went away after the fetch.
    model.SetSelectedLights({{"1", "Desk"}});
    // The fetched light stays listed and chosen, so the next attempt gets past both earlier checks
    // and fails in the sending itself, which has its own message.
    desktop.reset();
    dialogs->shown.clear();
    testsupport::Run(model.OnSendTest());
    EXPECT_EQ(dialogs->shown, QStringList{QStringLiteral("An unknown error occurred sending the command.")});
}
} // namespace
