// The view model's members and the setters that do more than notify.
#include "ViewModelFixture.h"
#include "core/settings/AppSettings.h"

#include <QAbstractItemModelTester>

namespace {
// Counts the recorded emissions whose first argument is name: each comparison adds 1 or 0. One
// setter can raise several properties through the same PropertyChanged signal, so the spy's total
// would not say which property was raised.
int Changes(const QSignalSpy &spy, const QString &name)
{
    int n = 0;
    for (const auto &args : spy)
        n += args.at(0).toString() == name;
    return n;
}

// Adds no members of its own; the separate type gives these tests their own suite name on top of
// the shared fixture.
class StateTest : public ViewModelTest
{
};
} // namespace

// One model runs through every row, so each row starts from what the previous one left. Account,
// sort setting and menu state are therefore all written again before the selection is made.
TEST_F(StateTest, SelectedSubRedditSetsPathHeaderAndSort)
{
    // The row "/r/pics//" loses both trailing slashes and gives the path "/r/pics" with the
    // entry's name "pics" as header. A multi shows its short name only when its owner is the
    // signed-in account: "/user/bob/m/cats/" with bob gives "cats", while alice's multi keeps the
    // full path as header. The stored sort comes out in lower case, and an unset one gives "hot".
    const struct {
        const char *name;
        const char *entryName;
        const char *url;
        const char *account; // nullptr: signed out
        const char *sortSetting; // nullptr: unset
        const char *current;
        const char *header;
        const char *sort;
    } cases[] = {
        {"front page", "frontpage", "/", nullptr, nullptr, "frontpage", "frontpage", "hot"},
        {"saved", "saved", "/user/bob/saved/", "bob", "New", "saved", "saved", "new"},
        {"trailing slashes", "pics", "/r/pics//", nullptr, "Top", "/r/pics", "pics", "top"},
        {"own multi", "cats", "/user/bob/m/cats/", "bob", nullptr, "/user/bob/m/cats", "cats", "hot"},
        {"another user's multi", "dogs", "/user/alice/m/dogs", "bob", nullptr, "/user/alice/m/dogs", "/user/alice/m/dogs", "hot"},
        {"signed out keeps a multi path", "dogs", "/user/alice/m/dogs", nullptr, nullptr, "/user/alice/m/dogs", "/user/alice/m/dogs", "hot"},
    };
    auto &model = Make();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // AccountName belongs to App and not to the model, so it is written on every row, also to
        // nullopt. Otherwise bob from the "saved" row would still be signed in for the next one.
        App::AccountName = c.account ? std::optional<QString>(c.account) : std::nullopt;
        // Also written when the row has no sort; without that, "own multi" would still find the
        // "Top" of the row before it and not fall back to "hot".
        model.AppSettings()->SetSelectedSubSort(c.sortSetting ? QString::fromLatin1(c.sortSetting) : QString());
        // Opened first, so that the closed menu expected below can only come from the selection.
        // It happens before the spy exists, which keeps this notification out of the recorded
        // order.
        model.SetIsMenuOpen(true);
        // A new spy for each row, so the counts and the order start from nothing.
        QSignalSpy changed(&model, &ViewModelBase::PropertyChanged);
        model.SetSelectedSubReddit(RecordingViewModel::Entry(c.entryName, c.url));
        EXPECT_EQ(model.CurrentSubReddit(), c.current);
        EXPECT_EQ(model.HeaderText(), c.header);
        EXPECT_EQ(model.CurrentSortMode(), c.sort);
        EXPECT_FALSE(model.IsMenuOpen());
        EXPECT_EQ(Changes(changed, "SelectedSubReddit"), 1);
        // HeaderText is raised before CurrentSubReddit; the selection last.
        QStringList order;
        for (const auto &args : changed)
            order << args.at(0).toString();
        // indexOf gives the first position of a name, so this compares the first notification of
        // each property.
        EXPECT_LT(order.indexOf("HeaderText"), order.indexOf("CurrentSubReddit"));
        EXPECT_EQ(order.last(), "SelectedSubReddit");
        EXPECT_TRUE(model.calls.filter("LoadPosts").isEmpty()) << "setting the selection loads nothing";
    }
    // None changes nothing else but is still raised; the same entry again raises nothing.
    auto entry = model.SelectedSubReddit();
    // entry is the pointer the model already holds from the last row, which makes the next write
    // no change at all.
    QSignalSpy changed(&model, &ViewModelBase::PropertyChanged);
    model.SetSelectedSubReddit(entry);
    EXPECT_EQ(changed.count(), 0);
    model.SetSelectedSubReddit(nullptr);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(Changes(changed, "SelectedSubReddit"), 1);
    // Still the path of the last table row: clearing the selection leaves the current subreddit
    // alone.
    EXPECT_EQ(model.CurrentSubReddit(), "/user/alice/m/dogs");
}

// A real entry is stored first so that the write of none has something it could wrongly overwrite
// or remove.
TEST_F(StateTest, HomePageSubIsWrittenToTheLocalSettings)
{
    auto &model = Make();
    auto &local = platform::ApplicationData::LocalSettings();
    model.SetMyHomePageSub(RecordingViewModel::Entry("linux"));
    EXPECT_EQ(local.LookupText("HomePageSub"), "linux");
    model.SetMyHomePageSub(nullptr);
    EXPECT_EQ(local.LookupText("HomePageSub"), "linux") << "none writes nothing";
}

TEST_F(StateTest, LogoutButtonOnlyForTheSignedInUsersProfile)
{
    // Signing in comes before Make, so the account is already there when the model is set up.
    SignIn();
    auto &model = Make();
    // The table below is built around this name; with another one its rows would prove nothing, so
    // the test stops here.
    ASSERT_EQ(model.UserAccountName(), "someone");
    // Without a name the profile gets no data object at all, so the setter has to cope with a
    // profile that has not been filled.
    auto profileOf = [](std::optional<QString> name) {
        auto profile = std::make_shared<ProfileModel>();
        if (name) {
            auto data = std::make_shared<ProfileModel::Data>();
            data->name = *name;
            profile->setData(data);
        }
        return profile;
    };
    // The own profile comes first, so the two later rows also show that the button is taken away
    // again. The match is case-sensitive: "Someone" is not "someone".
    const struct {
        const char *name;
        std::optional<QString> user;
        bool shown;
    } cases[] = {{"own", QStringLiteral("someone"), true},
                 {"another user", QStringLiteral("Someone"), false},
                 {"empty profile", std::nullopt, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        model.SetProfile(profileOf(c.user));
        EXPECT_EQ(model.ShowLogoutButton(), c.shown);
    }
}

// Of the five writes true, true, false, false, true, only the first, third and fifth change the
// value, starting from false. That gives three events: showing the prompt hides the title bar, and
// hiding it shows the bar.
TEST_F(StateTest, SearchPromptRaisesTheTitleBarEventOncePerChange)
{
    auto &model = Make();
    // The event is raised on a shared instance and not on the model, so it needs a spy of its own.
    QSignalSpy titleBar(&MainPageViewModelEvents::Instance(), &MainPageViewModelEvents::ShowHideCustomTitleBar);
    QSignalSpy changed(&model, &ViewModelBase::PropertyChanged);
    for (bool value : {true, true, false, false, true})
        model.SetShowSearchPrompt(value);
    // Stops the test on a wrong count, because the lines below index the first three events.
    ASSERT_EQ(titleBar.count(), 3);
    EXPECT_EQ(titleBar.at(0).at(0).toString(), "Hide");
    EXPECT_EQ(titleBar.at(1).at(0).toString(), "Show");
    EXPECT_EQ(titleBar.at(2).at(0).toString(), "Hide");
    EXPECT_EQ(Changes(changed, "ShowSearchPrompt"), 3);
}

// Matching ignores case and looks only at the start of a name: "pIc" finds "Pics", "PicsOfCats"
// and "pictures" in list order, but not "epics", which merely contains it. The searched entry
// keeps the letters as typed.
TEST_F(StateTest, SearchSuggestionsFollowTheTypedPrefix)
{
    auto &model = Make([](RecordingViewModel &m) { m.fileList = RecordingViewModel::List({"Pics", "linux", "PicsOfCats", "epics", "pictures"}); });
    // Asks the model for its list on every call, so it also sees a list that was replaced.
    auto names = [&] {
        QStringList out;
        for (const auto &entry : *model.SearchSuggestions())
            out << entry->Name();
        return out;
    };
    model.SetSearchedSubName("pIc");
    EXPECT_EQ(names(), QStringList({"Pics", "PicsOfCats", "pictures"}));
    EXPECT_EQ(model.SearchedSub()->Name(), "pIc");
    EXPECT_EQ(model.SearchedSub()->Url(), "/r/pIc");
    // Checks the suggestion list against the rules Qt sets for item models; in Fatal mode a broken
    // rule ends the run.
    QAbstractItemModelTester tester(model.SearchSuggestions().get(), QAbstractItemModelTester::FailureReportingMode::Fatal);

    // The same value rebuilds nothing and raises nothing.
    const auto before = model.SearchSuggestions();
    QSignalSpy changed(&model, &ViewModelBase::PropertyChanged);
    model.SetSearchedSubName("pIc");
    // Compares the pointers, so a new list with the same names would fail as well.
    EXPECT_EQ(model.SearchSuggestions(), before);
    EXPECT_EQ(changed.count(), 0);

    model.SetSearchedSubName("");
    EXPECT_TRUE(model.SearchSuggestions()->IsEmpty());
    EXPECT_EQ(model.SearchedSub()->Name(), "pIc") << "an empty name leaves the searched entry";
}

// Each member written again with the value it holds: always-notify raises, notify-on-change does not.
TEST_F(StateTest, NotifyFormsOfTheMembers)
{
    auto &model = Make();
    // One object of each kind is made up front, so that repeated writes pass the same pointer.
    // Created inside the setters, each write would bring a new object and count as a change.
    auto post = std::make_shared<SubRedditPost>();
    auto entry = RecordingViewModel::Entry("pics");
    auto entries = std::make_shared<SubRedditInfoCollection>();
    auto posts = std::make_shared<SubRedditPostCollection>();
    auto comments = std::make_shared<CommentCollection>();
    auto threads = std::make_shared<MessageThreadCollection>();
    auto thread = std::make_shared<Messages::MessageThread>();
    auto settings = std::make_shared<AppSettings>();
    auto profile = std::make_shared<ProfileModel>();
    auto link = std::make_shared<TappedLink>();
    auto about = std::make_shared<SideBar::SubInfo>();
    const struct {
        const char *name;
        // The setters capture the model and the objects above by reference, so those must outlive
        // the table.
        std::function<void()> set;
        int always; // 2: always notify, 1: notify on change
    } cases[] = {
        {"PostList", [&] { model.SetPostList(posts); }, 2},
        {"SelectedPost", [&] { model.SetSelectedPost(post); }, 1},
        {"PreviousSelectedPost", [&] { model.SetPreviousSelectedPost(post); }, 1},
        {"UserAccountName", [&] { model.SetUserAccountName("x"); }, 1},
        {"LoadingSubs", [&] { model.SetLoadingSubs(true); }, 1},
        {"HeaderMode", [&] { model.SetHeaderMode(Mode::Hidden); }, 2},
        {"HeaderText", [&] { model.SetHeaderText("x"); }, 2},
        {"IsSubLoading", [&] { model.SetIsSubLoading(true); }, 1},
        {"ShowHeaderImage", [&] { model.SetShowHeaderImage(true); }, 1},
        {"AppSettings", [&] { model.SetAppSettings(settings); }, 2},
        {"IsMenuOpen", [&] { model.SetIsMenuOpen(true); }, 1},
        {"SubRedditList", [&] { model.SetSubRedditList(entries); }, 2},
        {"PinnedSubRedditList", [&] { model.SetPinnedSubRedditList(entries); }, 1},
        {"CurrentSubReddit", [&] { model.SetCurrentSubReddit("/r/x"); }, 2},
        {"SelectedSubReddit", [&] { model.SetSelectedSubReddit(entry); }, 1},
        {"SearchedSub", [&] { model.SetSearchedSub(entry); }, 1},
        {"SearchedSubName", [&] { model.SetSearchedSubName("x"); }, 1},
        {"MyHomePageSub", [&] { model.SetMyHomePageSub(entry); }, 1},
        {"SearchSuggestions", [&] { model.SetSearchSuggestions(entries); }, 1},
        {"HasUnreadMessages", [&] { model.SetHasUnreadMessages(true); }, 1},
        {"UnreadMessageCount", [&] { model.SetUnreadMessageCount(5); }, 1},
        {"IsSideBarOpen", [&] { model.SetIsSideBarOpen(true); }, 1},
        {"CurrentSubSideBar", [&] { model.SetCurrentSubSideBar(about); }, 1},
        {"CurrentSortMode", [&] { model.SetCurrentSortMode("top"); }, 2},
        {"ShowPostListAppBarButtons", [&] { model.SetShowPostListAppBarButtons(false); }, 1},
        {"TappedLink", [&] { model.SetTappedLink(link); }, 1},
        {"LoadingMorePosts", [&] { model.SetLoadingMorePosts(true); }, 1},
        {"Profile", [&] { model.SetProfile(profile); }, 1},
        {"UserSubmittedPosts", [&] { model.SetUserSubmittedPosts(posts); }, 2},
        {"UserSubmittedComments", [&] { model.SetUserSubmittedComments(comments); }, 2},
        {"SelectedProfilePost", [&] { model.SetSelectedProfilePost(post); }, 1},
        {"PreviousProfilePost", [&] { model.SetPreviousProfilePost(post); }, 1},
        {"LoadingProfilePosts", [&] { model.SetLoadingProfilePosts(true); }, 1},
        {"LoadingProfileComments", [&] { model.SetLoadingProfileComments(true); }, 1},
        {"ShowLogoutButton", [&] { model.SetShowLogoutButton(true); }, 1},
        {"ShowSearchPrompt", [&] { model.SetShowSearchPrompt(true); }, 1},
        {"SearchedSubs", [&] { model.SetSearchedSubs(entries); }, 1},
        {"IsSearching", [&] { model.SetIsSearching(true); }, 1},
        {"PrivateMessageList", [&] { model.SetPrivateMessageList(threads); }, 1},
        {"SelectedMessageThread", [&] { model.SetSelectedMessageThread(thread); }, 1},
        {"LoadingInboxMessages", [&] { model.SetLoadingInboxMessages(true); }, 1},
        {"InboxCommentReplies", [&] { model.SetInboxCommentReplies(comments); }, 1},
        {"LoadingInboxCommentReplies", [&] { model.SetLoadingInboxCommentReplies(true); }, 1},
        {"InboxPostReplies", [&] { model.SetInboxPostReplies(comments); }, 1},
        {"LoadingInboxPostReplies", [&] { model.SetLoadingInboxPostReplies(true); }, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The first write puts the value in place before the spy exists. Whatever the member held
        // until then, the two writes that follow are repeats.
        c.set();
        QSignalSpy changed(&model, &ViewModelBase::PropertyChanged);
        c.set();
        c.set();
        // PostList, marked 2, must raise twice; SelectedPost, marked 1, must not raise at all.
        // Counting by name leaves out other properties that a setter raises along the way.
        EXPECT_EQ(Changes(changed, c.name), c.always == 2 ? 2 : 0) << "two writes of the value it holds";
        // Every property QML reads notifies or is constant.
        const int index = model.metaObject()->indexOfProperty(c.name);
        // indexOfProperty gives -1 for an unknown name. This also guards the table: a misspelled
        // name in a notify-on-change row would count 0 above and seem to pass.
        ASSERT_GE(index, 0);
        EXPECT_TRUE(model.metaObject()->property(index).hasNotifySignal());
    }
    // Plain members raise nothing.
    QSignalSpy changed(&model, &ViewModelBase::PropertyChanged);
    // These two have setters but no notification, so whoever depends on them cannot wait for
    // PropertyChanged.
    model.SetCurrentUIMode("WideState");
    model.SetViewedPostList(nullptr);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_FALSE(MainPageViewModel::isFrontPage);
    EXPECT_FALSE(MainPageViewModel::isAllPage);
}
