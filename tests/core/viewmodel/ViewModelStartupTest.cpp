// The constructor, the start-up sequence, suspension, resumption and the unread count.
#include "ViewModelFixture.h"
#include "core/settings/AppSettings.h"
#include "core/storage/ListFiles.h"
#include "platform/Lifecycle.h"
#include "platform/Notifications.h"

namespace {
// The recording view model logs its steps as text in calls, so order can be checked by comparing
// lists. The function given to Make prepares the model before start-up's steps reach it, and false
// as second argument returns the model without waiting for start-up to end.
class StartupTest : public ViewModelTest
{
protected:
    int MeRequests() const { return int(service->Requests("/api/v1/me").size()); }
    // Writes through the storage that start-up reads, so it has to be called before Make.
    void StoreList(const QStringList &names)
    {
        ASSERT_TRUE(testsupport::Run(SaveLoadFavSubs::SaveFullSubRedditList(RecordingViewModel::List(names))));
    }
    // An account reply in which the inbox count alone varies, zero and negative numbers included.
    static QString Account(int inboxCount)
    {
        return QStringLiteral(R"({"name":"someone","id":"x1","inbox_count":%1,"link_karma":1,"comment_karma":2,"created":1.0,"created_utc":1.0})")
            .arg(inboxCount);
    }
};
} // namespace

TEST_F(StartupTest, AfterTheConstructorCommandsAndEventsExist)
{
    auto &model = Make({}, false);
    EXPECT_EQ(model.HeaderText(), "Loading...");
    EXPECT_EQ(model.HeaderMode(), Mode::Default);
    EXPECT_EQ(model.UserAccountName(), "Log In");
    EXPECT_TRUE(model.ShowPostListAppBarButtons());
    EXPECT_FALSE(model.ShowLogoutButton());
    for (const char *name : {"OpenSideMenuCommand", "LoadHomePageCommand", "LoadSubRedditCommand", "LoadSearchedSub",
                             "RefreshAndPostSortCommand", "ReSortSubRedditListCommand", "OpenSideBarCommand",
                             "SetSubscriptionCommand", "LoadSubscriptions", "LoadMultiRedditsCommand", "LoadCommentsCommand",
                             "LoadMorePostsCommand", "GoToProfilePage", "LoadProfileInfo", "LoadSinglePostCommentsCommand",
                             "ShowHideSearchCommand", "GoToInboxCommand"}) {
        SCOPED_TRACE(name);
        // An unknown name gives index -1 and so an invalid property, whose isConstant() is false:
        // a renamed command fails here instead of crashing. A constant property has no change
        // signal, so its command must exist by the time a binding reads it.
        const QMetaProperty property = model.metaObject()->property(model.metaObject()->indexOfProperty(name));
        EXPECT_TRUE(property.isConstant());
        EXPECT_NE(property.read(&model).value<QObject *>(), nullptr);
    }
    // The views are heard before the first wait has passed.
    emit PostListViewEvents::Instance().SubmitNewPost(ViewCommand::Command(ViewCommand::Kind::LinkPost));
    EXPECT_EQ(model.calls.filter("LinkTapped").size(), 1);
    // A virtual call from the base constructor would not reach the derived class's version, so the
    // first step has to come after construction.
    EXPECT_TRUE(model.calls.filter("LoadSubRedditsFromFile").isEmpty()) << "the derived class is whole before the waits";
    EXPECT_TRUE(testsupport::WaitUntil([&] { return model.StartUpFinished(); }));
}

TEST_F(StartupTest, StepsRunInOrderSignedIn)
{
    // The lines from here to Make arm one step each: the account and its count, the update notes,
    // the stored list, the home page and the clipboard offer. Start-up reads them as it runs, so
    // they must be set beforehand.
    SignIn();
    App::SetShowUpdateNotes(true);
    StoreList({"frontpage", "all", "saved", "linux", "pics"});
    platform::ApplicationData::LocalSettings().Insert("HomePageSub", "linux");
    platform::SetClipboardText("/r/pics");
    // -1 means the notes never opened. The 0 expected below therefore shows both that they did and
    // that no count had been asked by then.
    int meRequestsAtNotes = -1;
    auto &model = Make([&](RecordingViewModel &m) { m.onOpenCommand = [&] { meRequestsAtNotes = MeRequests(); }; });
    const QStringList expected = {
        "LoadSubRedditsFromFile",
        "OpenCommand(2,,)", // the update notes
        "OpenTappedLink(/r/pics,clipboard)",
        "UpdateSavedSubRedditList",
    };
    // The full list is compared, so an extra step fails as well as a missing or misplaced one.
    EXPECT_EQ(model.calls, expected);
    EXPECT_EQ(meRequestsAtNotes, 0) << "the notes open before the count is asked";
    EXPECT_EQ(MeRequests(), 1);
    EXPECT_EQ(model.UserAccountName(), "someone");
    EXPECT_EQ(model.UnreadMessageCount(), 3);
    EXPECT_TRUE(model.HasUnreadMessages());
    ASSERT_NE(model.SelectedSubReddit(), nullptr);
    EXPECT_EQ(model.SelectedSubReddit()->Name(), "linux");
    EXPECT_EQ(model.HeaderText(), "linux");
    ASSERT_NE(model.ViewedPostList(), nullptr);
    QStringList names;
    for (const auto &entry : *model.SubRedditList())
        names << entry->Name();
    // Five stored names give six entries: "popular" is not in the file, yet stands between
    // "frontpage" and "all".
    EXPECT_EQ(names, QStringList({"frontpage", "popular", "all", "saved", "linux", "pics"})) << "the file's entries merged";
}

TEST_F(StartupTest, SignedOutWithoutAListFile)
{
    auto &model = Make([](RecordingViewModel &m) { m.serviceList = {"frontpage", "all"}; });
    EXPECT_EQ(model.UserAccountName(), "Log In");
    EXPECT_EQ(MeRequests(), 0);
    EXPECT_EQ(model.UnreadMessageCount(), 0);
    EXPECT_FALSE(model.HasUnreadMessages());
    // The file is tried first even though there is none, and the service is asked next.
    EXPECT_EQ(model.calls.mid(0, 2), QStringList({"LoadSubRedditsFromFile", "LoadSubRedditsFromReddit"}));
    // No "HomePageSub": it becomes the front page, selected without closing the side menu.
    EXPECT_EQ(platform::ApplicationData::LocalSettings().LookupText("HomePageSub"), "frontpage");
    ASSERT_NE(model.SelectedSubReddit(), nullptr);
    EXPECT_EQ(model.CurrentSubReddit(), "frontpage");
    EXPECT_EQ(model.CurrentSortMode(), "hot");
}

TEST_F(StartupTest, HomeIsLookedUpAfterTheWaitAndTheMenuStays)
{
    // Home is chosen only if a single entry has its name: with the second "linux" added during the
    // wait there are two matches, and nothing is selected.
    const struct {
        const char *name;
        QStringList list;
        QStringList addedDuringWait;
        bool selected;
    } cases[] = {
        {"one entry", {"frontpage", "linux"}, {}, true},
        {"a second entry appears during the wait", {"frontpage", "linux"}, {"linux"}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The previous model goes before the app state is reset, so that it can't act on the new
        // row's settings.
        vm.reset();
        testsupport::ResetAppState();
        platform::ApplicationData::LocalSettings().Insert("HomePageSub", "linux");
        auto &model = Make(
            [&](RecordingViewModel &m) {
                m.fileList = RecordingViewModel::List(c.list);
                // Set as the list loads, so the home wait sees it.
                QObject::connect(&m, &MainPageViewModel::MyHomePageSubChanged, &m, [&m, &c] {
                    m.SetIsMenuOpen(true);
                    for (const QString &name : c.addedDuringWait)
                        m.SubRedditList()->Add(RecordingViewModel::Entry(name));
                });
            });
        EXPECT_EQ(model.SelectedSubReddit() != nullptr, c.selected);
        EXPECT_TRUE(model.IsMenuOpen()) << "start-up's selection leaves the side menu as it is";
        EXPECT_TRUE(model.calls.contains("UpdateSavedSubRedditList")) << "start-up goes on";
    }
}

TEST_F(StartupTest, AFailingStepLeavesTheEventsConnected)
{
    auto &model = Make([](RecordingViewModel &m) { m.failListLoad = true; });
    // Shows that the failure really ended the sequence; otherwise the event check below would
    // prove little.
    EXPECT_FALSE(model.calls.contains("UpdateSavedSubRedditList"));
    auto post = std::make_shared<SubRedditPost>();
    post->setTitle("a post");
    // The event carries a bare pointer, so the shared post must outlive the call.
    emit PostViewEvents::Instance().UpvoteDownvote(post.get());
    EXPECT_TRUE(model.calls.contains("UpvoteDownvote:a post"));
}

TEST_F(StartupTest, ClipboardOffer)
{
    // authority() includes the port, so this is the service's host exactly as a copied address
    // would show it.
    const QString web = QUrl(QString::fromStdString(service->BaseUrl())).authority();
    const struct {
        const char *name;
        QString text;
        bool offered;
    } cases[] = {
        {"bare path", "/r/pics/comments/abc/title/", true},
        {"secure web host", "https://" + web + "/r/pics", true},
        {"plain web host", "http://" + web + "/r/pics", true},
        {"web host without scheme", web + "/r/pics", true},
        {"upper-case scheme", "HTTPS://" + web + "/r/pics", false},
        {"other host", "https://example.org/r/pics", false},
        {"no leading slash", "r/pics", false},
        {"empty clipboard", "", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        vm.reset();
        // The clipboard is read during start-up, so the text has to be there before Make.
        platform::SetClipboardText(c.text);
        auto &model = Make();
        const QString offer = QStringLiteral("OpenTappedLink(%1,clipboard)").arg(c.text);
        // The text is offered as it was copied, with scheme and host still on it.
        EXPECT_EQ(model.calls.contains(offer), c.offered) << model.calls.join(" | ").toStdString();
    }
}

TEST_F(StartupTest, ClipboardWaitsForTheFirstPostLoad)
{
    platform::SetClipboardText("/r/linux");
    // holdPostLoad keeps the first load open until postLoadReleased is set, which gives the test a
    // stretch in which start-up has to wait.
    auto &model = Make(
        [](RecordingViewModel &m) {
            m.fileList = RecordingViewModel::List({"frontpage"});
            m.holdPostLoad = true;
            // The page's list runs the load when the selection changes.
            QObject::connect(&m, &MainPageViewModel::SelectedSubRedditChanged, &m,
                             [&m] { m.LoadSubRedditCommand()->Execute(); });
        },
        false);
    ASSERT_TRUE(testsupport::WaitUntil([&] { return model.IsSubLoading(); }));
    // Several of the 100 ms checks pass while the load runs.
    QCoreApplication::processEvents();
    ASSERT_TRUE(testsupport::WaitUntil([&] { return model.calls.contains("LoadPosts:frontpage"); }));
    // The condition never holds, so this is a plain pause with a known end, and its result is of
    // no interest.
    testsupport::WaitUntil([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_FALSE(model.calls.contains("OpenTappedLink(/r/linux,clipboard)"));
    // Once the load is let go, start-up must go on by itself and make the offer it held back.
    model.postLoadReleased = true;
    ASSERT_TRUE(testsupport::WaitUntil([&] { return model.StartUpFinished(); }));
    EXPECT_TRUE(model.calls.contains("OpenTappedLink(/r/linux,clipboard)"));
}

TEST_F(StartupTest, ScreenOrientationAndWidth)
{
    // The square screen counts as landscape, so portrait needs a height greater than the width.
    // The stored width is the horizontal size in both orientations: 1080 for 1080 by 1920.
    const struct {
        QSize size;
        const char *orientation;
        int width;
    } cases[] = {{{1080, 1920}, "Portrait", 1080}, {{1200, 1200}, "Landscape", 1200}, {{2560, 1440}, "Landscape", 2560}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.orientation);
        vm.reset();
        platform::SetRawScreenSizeForTests(c.size);
        auto &model = Make();
        EXPECT_EQ(model.AppSettings()->ScreenOrientation(), c.orientation);
        EXPECT_EQ(model.AppSettings()->ScreenWidth(), c.width);
    }
}

TEST_F(StartupTest, UnreadCount)
{
    // A readable answer sets both values, and a negative count becomes 0 with the flag off. A
    // failed or unreadable answer leaves the earlier 4 and its flag untouched.
    const struct {
        const char *name;
        int status;
        QString body;
        bool hasUnread;
        int count;
    } cases[] = {
        {"none unread", 200, Account(0), false, 0},
        {"negative", 200, Account(-2), false, 0},
        {"seven", 200, Account(7), true, 7},
        {"failed", 500, "", true, 4},
        {"unreadable", 200, "<html>busy</html>", true, 4},
    };
    SignIn();
    auto &model = Make();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Preset before each row: with 4 and true in place, "kept" and "set to nothing" give
        // different results.
        model.SetHasUnreadMessages(true);
        model.SetUnreadMessageCount(4);
        service->ClearFaults();
        service->AddFault(Reply("/api/v1/me", c.status, c.body.toStdString()));
        testsupport::Run(model.CheckNewMessageCount());
        EXPECT_EQ(model.HasUnreadMessages(), c.hasUnread);
        EXPECT_EQ(model.UnreadMessageCount(), c.count);
    }
    // Signed out: nothing is asked and nothing changes.
    App::AccountName = QString();
    service->ClearRequests();
    testsupport::Run(model.CheckNewMessageCount());
    EXPECT_EQ(MeRequests(), 0);
    EXPECT_EQ(model.UnreadMessageCount(), 4);
}

TEST_F(StartupTest, AFailedCountDoesNotEndStartUp)
{
    SignIn();
    // Added before Make so that it meets start-up's own request for the count. The later list step
    // must still run, and the count stays at its initial 0.
    service->AddFault(Reply("/api/v1/me", 500));
    auto &model = Make();
    EXPECT_TRUE(model.calls.contains("UpdateSavedSubRedditList"));
    EXPECT_EQ(model.UnreadMessageCount(), 0);
}

TEST_F(StartupTest, SuspendingSavesTheHistoryBeforeTheDeferralCompletes)
{
    auto &model = Make();
    // Added in memory alone, so finding it in storage later shows that suspension wrote it.
    model.ViewedPostList()->append(ViewedPostModel{"abc123", 12, "1700000000"});
    auto &lifecycle = platform::Lifecycle::Instance();
    bool done = false;
    // The callback runs once the deferrals are complete. The history is loaded only after that, so
    // a save still under way at completion would be missed and fail the test.
    lifecycle.Suspend([&] { done = true; });
    EXPECT_TRUE(testsupport::WaitUntil([&] { return done; }));
    const auto stored = testsupport::Run(SaveLoadViewedPostHistory::Load());
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.at(0)->Article, "abc123");

    // Resuming: the "toast" group goes, the badge shows what is left, the count is asked again.
    SignIn();
    platform::ToastHistory::Clear();
    // Two entries of the "toast" group and one of another: clearing the group leaves 3 - 2 = 1,
    // the number expected both in the history and on the badge.
    platform::ToastHistory::Add({"a", "toast", 0, {}});
    platform::ToastHistory::Add({"b", "toast", 0, {}});
    platform::ToastHistory::Add({"c", "other", 0, {}});
    service->ClearRequests();
    lifecycle.Resume();
    // The count arrives some time after Resume() returns. By then the history and the badge are
    // expected to be up to date as well.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return model.UnreadMessageCount() == 3; }));
    EXPECT_EQ(platform::ToastHistory::GetHistory().size(), 1);
    EXPECT_EQ(platform::BadgeUpdater::LastCount(), 1);
    EXPECT_EQ(MeRequests(), 1);
}
