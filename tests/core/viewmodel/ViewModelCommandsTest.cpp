// The seventeen commands, over a real navigation frame with the stand-in pages.
#include "ViewModelFixture.h"
#include "Views/Placeholders/PlaceholderPages.h"
#include "core/app/Navigation.h"
#include "core/session/ServiceNames.h"
#include "core/settings/AppSettings.h"

#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>

// A statically linked QML plugin has to be imported by name, at file scope, or its pages are not
// registered with the engine.
Q_IMPORT_QML_PLUGIN(Brindlecap_Views_PlaceholdersPlugin)

namespace {
// Connects three parts: the recording view model, whose calls list shows which loads a command
// started; a real frame; and the Navigation object that ties the two. Loads are recorded by name
// and argument, so a command can be judged by the order of its calls.
class CommandsTest : public ViewModelTest
{
protected:
    void SetUp() override
    {
        ViewModelTest::SetUp();
        RegisterPlaceholderPages();
        engine = std::make_unique<QQmlEngine>();
        engine->addImportPath(QStringLiteral("qrc:/"));
        frame = new platform::Frame;
        // The frame is made in C++ and has no QML context of its own; setting one lets it find the
        // engine.
        QQmlEngine::setContextForObject(frame, engine->rootContext());
        Make([](RecordingViewModel &m) { m.fileList = RecordingViewModel::List({"frontpage", "Pics", "linux"}); });
        // Drops what start-up recorded, so a test sees only the calls of its own commands.
        vm->calls.clear();
        navigation = std::make_unique<Navigation>(frame, vm.get());
    }
    void TearDown() override
    {
        // Navigation was given the frame and the view model, so it goes first; the frame goes
        // before the engine whose root context it uses.
        navigation.reset();
        delete frame;
        engine.reset();
        ViewModelTest::TearDown();
    }
    void Run(AsyncDelegateCommand *command, QVariant parameter = {})
    {
        // Waits for the command to end, so its results can be checked on the next line; after
        // plain Execute() the asynchronous commands need WaitUntil.
        testsupport::Run(command->ExecuteAsync(std::move(parameter)));
    }
    void Show(const QStringList &pages)
    {
        // An ASSERT in a helper leaves only the helper, so after a failed navigation the test
        // itself still goes on.
        for (const QString &page : pages)
            ASSERT_TRUE(frame->Navigate(page));
    }
    std::shared_ptr<SubRedditInfo> Listed(const QString &name)
    {
        // Compares with case, unlike the search command, which finds Pics for "pICS".
        for (const auto &entry : *vm->SubRedditList())
            if (entry->Name() == name)
                return entry;
        return nullptr;
    }

    std::unique_ptr<QQmlEngine> engine;
    platform::Frame *frame = nullptr;
    std::unique_ptr<Navigation> navigation;
};
} // namespace

TEST_F(CommandsTest, OpenMenuSideBarAndSearch)
{
    // Listening starts before the menu is set closed, so 2 holds only when that raises nothing:
    // one change for the menu, one for the side bar, none for the two repeats.
    QSignalSpy changed(vm.get(), &ViewModelBase::PropertyChanged);
    vm->SetIsMenuOpen(false);
    vm->OpenSideMenuCommand()->Execute();
    vm->OpenSideMenuCommand()->Execute();
    vm->OpenSideBarCommand()->Execute();
    vm->OpenSideBarCommand()->Execute();
    EXPECT_TRUE(vm->IsMenuOpen());
    EXPECT_TRUE(vm->IsSideBarOpen());
    EXPECT_EQ(changed.count(), 2) << "an open menu or side bar raises no change";
    vm->ShowHideSearchCommand()->Execute();
    EXPECT_TRUE(vm->ShowSearchPrompt());
    vm->ShowHideSearchCommand()->Execute();
    EXPECT_FALSE(vm->ShowSearchPrompt());
}

// The sort is taken over as written when it is text, and becomes "hot" for a missing or non-text
// parameter. Posts are loaded before the side bar.
TEST_F(CommandsTest, LoadSubRedditSortAndOrder)
{
    const struct {
        const char *name;
        QVariant parameter;
        const char *sort;
    } cases[] = {
        {"text sort kept as given", QStringLiteral("Top"), "Top"},
        {"no parameter", QVariant(), "hot"},
        {"not text", QVariant(7), "hot"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        vm->SetSelectedSubReddit(nullptr);
        vm->SetSelectedSubReddit(Listed("linux"));
        vm->calls.clear();
        QSignalSpy changed(vm.get(), &ViewModelBase::PropertyChanged);
        Run(vm->LoadSubRedditCommand(), c.parameter);
        EXPECT_EQ(vm->CurrentSortMode(), c.sort);
        EXPECT_EQ(vm->calls, QStringList({"LoadPosts:linux", "LoadSideBar:linux"}));
        EXPECT_TRUE(vm->ShowHeaderImage());
    }
    vm->SetSelectedSubReddit(nullptr);
    vm->calls.clear();
    Run(vm->LoadSubRedditCommand(), "top");
    EXPECT_TRUE(vm->calls.isEmpty()) << "nothing selected, nothing loaded";
}

// The refresh reloads what was loaded last: first the selected entry, then the searched name.
// Waiting for the side bar is enough, since it is recorded after the posts.
TEST_F(CommandsTest, RefreshFollowsTheLastSource)
{
    vm->SetSelectedSubReddit(Listed("linux"));
    vm->calls.clear();
    vm->RefreshAndPostSortCommand()->Execute(QStringLiteral("top"));
    ASSERT_TRUE(testsupport::WaitUntil([&] { return vm->calls.contains("LoadSideBar:linux"); }));
    EXPECT_EQ(vm->CurrentSortMode(), "top");

    vm->SetSearchedSubName("cooking");
    Run(vm->LoadSearchedSub(), "hot");
    // A load from outside the side list empties the name, so it is filled in again.
    vm->SetSearchedSubName("cooking");
    vm->calls.clear();
    vm->RefreshAndPostSortCommand()->Execute(QStringLiteral("new"));
    ASSERT_TRUE(testsupport::WaitUntil([&] { return vm->calls.contains("LoadSideBar:cooking"); }));
    EXPECT_EQ(vm->calls.first(), "LoadPosts:cooking");
}

TEST_F(CommandsTest, LoadSearchedSub)
{
    // Outside the side list: nothing highlighted, loaded apart, the name emptied after loading.
    vm->SetSelectedSubReddit(Listed("linux"));
    vm->SetIsMenuOpen(true);
    vm->SetSearchedSubName("cooking");
    vm->calls.clear();
    Run(vm->LoadSearchedSub(), "new");
    EXPECT_EQ(vm->SelectedSubReddit(), nullptr);
    EXPECT_EQ(vm->CurrentSubReddit(), "/r/cooking");
    EXPECT_EQ(vm->HeaderText(), "cooking");
    EXPECT_EQ(vm->CurrentSortMode(), "new");
    EXPECT_FALSE(vm->IsMenuOpen());
    EXPECT_EQ(vm->calls, QStringList({"LoadPosts:cooking", "LoadSideBar:cooking"}));
    EXPECT_EQ(vm->SearchedSubName(), "");

    // Differing only in case: the listed entry is selected, the name stays.
    vm->SetSearchedSubName("pICS");
    vm->calls.clear();
    Run(vm->LoadSearchedSub(), "hot");
    EXPECT_EQ(vm->SelectedSubReddit(), Listed("Pics"));
    EXPECT_TRUE(vm->calls.isEmpty()) << "the page's list loads a new selection";
    EXPECT_EQ(vm->SearchedSubName(), "pICS");

    // Refused names never reach a request.
    for (const char *name : {"a", "no spaces", "../about", "x@evil.example", "toolongnameforasubreddit_"}) {
        SCOPED_TRACE(name);
        // The last name has 25 characters, above the limit of 21; the others fail on being too
        // short or on a character.
        vm->SetSearchedSubName(name);
        vm->calls.clear();
        service->ClearRequests();
        Run(vm->LoadSearchedSub(), "hot");
        EXPECT_EQ(vm->SearchedSubName(), "");
        EXPECT_TRUE(vm->calls.isEmpty());
        EXPECT_TRUE(service->Requests().empty());
    }
}

// LINUX matches the entry already selected, so nothing is loaded and the command only takes the
// frame back from the flip view to the list.
TEST_F(CommandsTest, LoadSearchedSubFromTheFlipViewGoesBack)
{
    Show({"PostListView", "FlipviewMainView"});
    vm->SetSelectedSubReddit(Listed("linux"));
    vm->SetSearchedSubName("LINUX");
    vm->calls.clear();
    Run(vm->LoadSearchedSub(), "hot");
    ASSERT_TRUE(testsupport::WaitUntil([&] { return frame->CurrentPageType() == "PostListView"; }));
    EXPECT_EQ(vm->SelectedSubReddit(), Listed("linux"));
    EXPECT_TRUE(vm->calls.isEmpty());
}

TEST_F(CommandsTest, LoadHomePage)
{
    vm->SetMyHomePageSub(Listed("linux"));
    vm->LoadHomePageCommand()->Execute();
    EXPECT_EQ(vm->SelectedSubReddit(), Listed("linux"));

    // The home entry gone from the list: the command fails and the selection stays.
    vm->SetMyHomePageSub(RecordingViewModel::Entry("gone"));
    EXPECT_THROW(vm->LoadHomePageCommand()->Execute(), std::runtime_error);
    EXPECT_EQ(vm->SelectedSubReddit(), Listed("linux"));
    // With no home entry at all the command does nothing and does not throw.
    vm->SetMyHomePageSub(nullptr);
    vm->LoadHomePageCommand()->Execute();
    EXPECT_EQ(vm->SelectedSubReddit(), Listed("linux"));
}

// A back stack of 1 means different things in the two cases: from the list, one navigation was
// made; with the profile already shown, none was, as a second would give 2.
TEST_F(CommandsTest, GoToProfilePage)
{
    const struct {
        const char *name;
        QStringList shown;
        int backStackAfter;
    } cases[] = {
        {"from the list", {"PostListView"}, 1},
        {"profile already shown", {"PostListView", "ProfileView"}, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Leaves the first page with nothing behind it, whatever the previous case did: go back to
        // the start, navigate, then drop the entries that this left in the back stack.
        while (frame->CanGoBack())
            frame->GoBack();
        frame->Navigate(c.shown.first());
        while (frame->CanGoBack())
            frame->RemoveBackEntry(0);
        Show(c.shown.mid(1));
        vm->UserSubmittedPosts()->Add(std::make_shared<SubRedditPost>());
        vm->SetIsMenuOpen(true);
        vm->calls.clear();
        Run(vm->GoToProfilePage(), "bob");
        ASSERT_TRUE(testsupport::WaitUntil([&] { return frame->CurrentPageType() == "ProfileView"; }));
        EXPECT_EQ(frame->BackStack().size(), c.backStackAfter) << "not navigated again";
        EXPECT_FALSE(vm->IsMenuOpen());
        EXPECT_EQ(vm->HeaderMode(), Mode::Hidden);
        EXPECT_TRUE(vm->UserSubmittedPosts()->IsEmpty());
        EXPECT_EQ(vm->calls, QStringList({"GetProfileInfo:bob", "GetUserSubmissions:bob", "GetUserComments:bob"}));
    }
    // Without a usable name nothing happens.
    for (const QVariant &name : {QVariant(), QVariant(QString()), QVariant(QStringLiteral("bob/../x"))}) {
        vm->calls.clear();
        // Set away from Hidden, so a command that went ahead would show in the header mode.
        vm->SetHeaderMode(Mode::Default);
        Run(vm->GoToProfilePage(), name);
        Run(vm->LoadProfileInfo(), name);
        EXPECT_TRUE(vm->calls.isEmpty());
        EXPECT_EQ(vm->HeaderMode(), Mode::Default);
    }
}

// The recorded unread=5 shows that marking as read runs while the count still stands, and that the
// reset to 0 follows. Reversed, the call would see 0.
TEST_F(CommandsTest, GoToInboxLoadsMarksReadThenResets)
{
    Show({"PostListView", "MessagingView"});
    vm->SetPrivateMessageList(std::make_shared<MessageThreadCollection>());
    vm->PrivateMessageList()->Add(std::make_shared<Messages::MessageThread>());
    vm->SetUnreadMessageCount(5);
    vm->SetHasUnreadMessages(true);
    Run(vm->GoToInboxCommand());
    EXPECT_EQ(vm->calls, QStringList({"GetCommentReplies:0", "GetPostReplies:0", "GetMessages:0", "MarkAllAsRead(unread=5)"}));
    EXPECT_EQ(vm->UnreadMessageCount(), 0);
    EXPECT_FALSE(vm->HasUnreadMessages());
    EXPECT_TRUE(vm->PrivateMessageList()->IsEmpty());
    EXPECT_EQ(vm->HeaderMode(), Mode::Hidden);
    // Show() left one page behind the inbox, so a second entry proves the new navigation.
    ASSERT_TRUE(testsupport::WaitUntil([&] { return frame->BackStack().size() == 2; })) << "navigated even when shown";
    EXPECT_EQ(frame->CurrentPageType(), "MessagingView");
}

// Each command here ends in a single view model call, so the table lists the parameter and the
// call expected for it. A comment sort that is missing or not text becomes none, unlike the "hot"
// of the post lists.
TEST_F(CommandsTest, OneLineBodies)
{
    const struct {
        const char *name;
        AsyncDelegateCommand *command;
        QVariant parameter;
        const char *call;
    } cases[] = {
        {"comments with a sort", vm->LoadCommentsCommand(), QStringLiteral("new"), "GetComments:new"},
        {"comments without text", vm->LoadCommentsCommand(), QVariant(3), "GetComments:none"},
        {"single-post comments", vm->LoadSinglePostCommentsCommand(), QStringLiteral("top"), "LoadSinglePostComments:top"},
        {"single-post comments, no sort", vm->LoadSinglePostCommentsCommand(), QVariant(), "LoadSinglePostComments:none"},
        {"more posts", vm->LoadMorePostsCommand(), QVariant(), "LoadMorePosts"},
        {"subscriptions", vm->LoadSubscriptions(), QVariant(), "LoadSubRedditsFromReddit"},
        {"multireddits", vm->LoadMultiRedditsCommand(), QVariant(), "LoadMultiReddits"},
        {"re-sort", vm->ReSortSubRedditListCommand(), QVariant(), "ReSortSubRedditList"},
        {"subscription ignores its parameter", vm->SetSubscriptionCommand(), QStringLiteral("x"), "SetSubscription(sidebar,none)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        vm->calls.clear();
        Run(c.command, c.parameter);
        EXPECT_EQ(vm->calls, QStringList({c.call}));
        EXPECT_TRUE(c.command->CanExecute(QVariant(42)));
    }
}

// Holds the two name rules side by side. A subreddit name has 2 to 21 characters, may be joined to
// others by + and may end in one slash; a user name may contain a dash but not + or a slash, and 2
// characters are too few.
TEST_F(CommandsTest, NamesFromOutside)
{
    const struct {
        const char *name;
        bool subreddit;
        bool user;
    } cases[] = {
        {"pics", true, true},
        {"ab", true, false},
        {"a", false, false},
        {"abcdefghijklmnopqrstu", true, false}, // 21
        {"abcdefghijklmnopqrstuv", false, false},
        {"pics+linux", true, false},
        {"pics+", false, false},
        {"pics/", true, false},
        {"pics//", false, false},
        {"ask_science", true, true},
        {"some-one", false, true},
        {"pics?x=1", false, false},
        {"@evil.example", false, false},
        {"", false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ServiceNames::IsSubRedditName(c.name), c.subreddit);
        EXPECT_EQ(ServiceNames::IsUserName(c.name), c.user);
    }
    // An accepted multi-name reaches the load as typed.
    vm->SetSearchedSubName("pics+linux");
    vm->calls.clear();
    Run(vm->LoadSearchedSub(), "hot");
    EXPECT_EQ(vm->calls.value(0), "LoadPosts:pics+linux");
}
