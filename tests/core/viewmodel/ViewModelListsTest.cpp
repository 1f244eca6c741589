/*
 * Drives MainPageViewModel's side list, favourites, pins, multireddits, search and viewed history
 * against a fake HTTP service and stored list files. Make() builds the model, so whatever a start
 * should read, such as stored files, faults or a sign-in, is put in place before it. Actions then
 * run to their end through testsupport::Run, and the tests compare names, files, recorded requests
 * and the texts gathered in dialogs. Faults, the signed-in account and the local settings are
 * shared state that outlasts a model, which is why tests that build several models reset them in
 * between.
 */
#include "ListsFixture.h"
#include "platform/TappedEventArgs.h"

#include <gtest/gtest.h>

namespace {
// Until multireddits replace the list, these head it in this order however the rest is sorted.
// Index 4 is therefore the first favourite or, when there is none, the first of the collated
// names; the indexes used below count on that.
const QStringList kFixed4 = {"frontpage", "popular", "all", "saved"};
}

TEST_F(ListsTest, FirstStartBuildsFromTheServiceThenRefreshesAndStores)
{
    // The service gives a different set of subreddits in each state, so the expected names also
    // show which of the two was read.
    const struct { const char *name; bool signedIn; QStringList subs; } cases[] = {
        {"signed out", false, {"alpha", "beta", "delta", "gamma"}},
        {"signed in", true, {"alpha", "beta"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases have to be a first start, so what the previous one stored must be gone before
        // Make() runs.
        testsupport::ResetAppState();
        if (c.signedIn)
            SignIn();
        auto &model = Make();
        // Built first with three fixed entries, then refreshed to four and stored.
        EXPECT_EQ(Names(model.SubRedditList().get()), kFixed4 + c.subs);
        const auto stored = testsupport::Run(SaveLoadFavSubs::LoadFullSubRedditList());
        ASSERT_TRUE(stored);
        EXPECT_EQ(Names(stored.get()), kFixed4 + c.subs);
        // The saved entry carries the account name in its address. Signed out the name is empty,
        // which leaves the double slash of "/user//saved/".
        EXPECT_EQ(model.SubRedditList()->At(3)->Url(), c.signedIn ? "/user/someone/saved/" : "/user//saved/");
        EXPECT_EQ(model.MyHomePageSub()->Name(), "frontpage");
        // Nothing was chosen as home, so the start itself writes the default to the settings.
        EXPECT_EQ(platform::ApplicationData::LocalSettings().LookupText("HomePageSub"), "frontpage");
        // One test body builds two models here, so the first is dropped by hand, and the account
        // name is cleared so that the sign-in does not leak into later starts.
        testers.clear();
        real.reset();
        Session::AccountName.reset();
    }
}

TEST_F(ListsTest, StoredListsAreMergedOrRejected)
{
    const testsupport::LocalePinned english; // the order below is English collation
    // "popular" stored twice over is listed once, at 1; favourites match by exact name only.
    Store(SaveLoadFavSubs::FullListFile, {"zebra", "popular", "all", "saved", "Banana", "frontpage", "apple", "Mango"});
    Store(SaveLoadFavSubs::FavoritesFile, {"zebra", "mango"});
    service->AddFault(Reply("/subreddits/default.json", 500)); // the refresh keeps the stored list
    auto &model = Make();
    // zebra is a stored favourite and comes right after the fixed four, although its name sorts
    // last. The others follow without regard to case: apple, Banana, Mango. Mango, at 7, stays
    // among them because the stored favourite is spelled "mango".
    EXPECT_EQ(Names(model.SubRedditList().get()), (kFixed4 + QStringList{"zebra", "apple", "Banana", "Mango"}));
    EXPECT_TRUE(model.SubRedditList()->At(4)->Favorite());
    EXPECT_FALSE(model.SubRedditList()->At(7)->Favorite());
    testers.clear();
    real.reset();

    // Without "saved" the stored list is not used.
    service->ClearFaults();
    Store(SaveLoadFavSubs::FullListFile, {"frontpage", "all", "zebra"});
    // The service answers again, so the list comes from its names. The favourites file still holds
    // zebra and mango, yet neither is listed: a favourite that is not among the subreddits adds no
    // row.
    auto &fresh = Make();
    EXPECT_EQ(Names(fresh.SubRedditList().get()), (kFixed4 + QStringList{"alpha", "beta", "delta", "gamma"}));
}

TEST_F(ListsTest, EmptyEntriesOfEveryStoredListAreSkipped)
{
    // i:nil="true" is a legal entry in each list file; a start and the actions on the lists skip it.
    const QByteArray head = "xmlns=\"http://schemas.datacontract.org/2004/07/Brindlecap.Models\" "
                            "xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\"";
    // Puts an empty entry before the first name and after each one: {"zebra", "apple"} gives
    // empty, zebra, empty, apple, empty. Start, middle and end of a list are covered in one file.
    // Names go in unescaped, so they must hold no XML special characters.
    const auto infoFile = [&](const QStringList &names) {
        QByteArray body = "<SubRedditInfo i:nil=\"true\"/>";
        for (const QString &n : names)
            body += "<SubRedditInfo><Name>" + n.toUtf8() + "</Name><Url>/r/" + n.toUtf8() + "/</Url></SubRedditInfo>"
                    "<SubRedditInfo i:nil=\"true\"/>";
        return "<ArrayOfSubRedditInfo " + head + ">" + body + "</ArrayOfSubRedditInfo>";
    };
    // "popular" is left out here and the list is still used, with "popular" put in at index 1.
    // Compare the test above, where a list without "saved" is dropped as a whole.
    ASSERT_TRUE(ListFiles::WriteWhole(SaveLoadFavSubs::FullListFile, infoFile({"frontpage", "all", "saved", "zebra", "apple"})));
    ASSERT_TRUE(ListFiles::WriteWhole(SaveLoadFavSubs::FavoritesFile, infoFile({"zebra"})));
    ASSERT_TRUE(ListFiles::WriteWhole(SaveLoadFavSubs::PinnedFile, infoFile({"pics"})));
    // This history has no real entry at all, so the start must cope with a list that is empty once
    // the nil entry is skipped.
    ASSERT_TRUE(ListFiles::WriteWhole(SaveLoadViewedPostHistory::HistoryFile,
                                      "<ArrayOfViewedPostModel " + head + "><ViewedPostModel i:nil=\"true\"/></ArrayOfViewedPostModel>"));
    service->AddFault(Reply("/subreddits/default.json", 500)); // the stored side list stays

    auto &model = Make();
    EXPECT_EQ(Names(model.SubRedditList().get()), (kFixed4 + QStringList{"zebra", "apple"}));
    EXPECT_TRUE(model.SubRedditList()->At(4)->Favorite());
    EXPECT_EQ(Names(model.PinnedSubRedditList().get()), QStringList{"pics"});

    // Un-starring looks the favourite up by name in the stored favourites.
    const auto zebra = model.SubRedditList()->At(4);
    // The flag is changed before the call, which then brings the file and the order in line with
    // it: zebra leaves the favourites and sorts behind apple.
    zebra->setFavorite(false);
    testsupport::Run(model.ResortSubRedditList2(zebra));
    EXPECT_TRUE(Names(testsupport::Run(SaveLoadFavSubs::LoadFavSubs()).get()).isEmpty());
    EXPECT_EQ(Names(model.SubRedditList().get()), (kFixed4 + QStringList{"apple", "zebra"}));

    // A later pin is stored without the empty entry it was read with.
    model.PinnedSubRedditList()->Add(Entry("aww"));
    // Add() gives nothing to wait on, so the file is read again and again until both pins are in
    // it.
    EXPECT_TRUE(testsupport::WaitUntil([] {
        return Names(testsupport::Run(SaveLoadFavSubs::LoadPinnedSubs()).get()) == QStringList({"pics", "aww"});
    }));
    // With this one expected message taken out, the check below catches any dialog that the empty
    // entries might raise.
    dialogs.removeAll(QStringLiteral("Error loading subreddits, please check your connection.")); // the refresh's fault
    EXPECT_TRUE(dialogs.isEmpty()) << dialogs.join('\n').toStdString();
}

TEST_F(ListsTest, SideListCollatesUnderAPinnedCLocale)
{
    // Code points would put "Banana" before "apple"; the side list never sorts that way.
    Store(SaveLoadFavSubs::FullListFile, {"frontpage", "popular", "all", "saved", "Banana", "apple", "zebra"});
    Store(SaveLoadFavSubs::FavoritesFile, {"zebra"});
    service->AddFault(Reply("/subreddits/default.json", 500));
    // The C locale is in force just while the model is built, as the pin ends with the lambda. The
    // return type is spelled out because a deduced one would drop the reference and return the
    // model by value.
    auto &model = [this]() -> MainPageViewModel & {
        const testsupport::LocalePinned c(QLocale::c());
        return Make();
    }();
    EXPECT_EQ(Names(model.SubRedditList().get()), (kFixed4 + QStringList{"zebra", "apple", "Banana"}));
}

TEST_F(ListsTest, RefreshTouchesNothingWhenUnchangedAndRefillsTheSameListWhenChanged)
{
    auto &model = Make();
    // The list, its first sortable entry and the file's contents are kept to tell "untouched" from
    // "refilled with the same names": a clear and refill would show in the row count or in a new
    // entry object.
    const auto list = model.SubRedditList();
    const auto before = ListFile(SaveLoadFavSubs::FullListFile);
    const auto first = list->At(4);
    QSignalSpy changes(list.get(), &QAbstractItemModel::rowsInserted);
    testsupport::Run(model.UpdateSavedSubRedditList());
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(list->At(4), first);
    EXPECT_EQ(ListFile(SaveLoadFavSubs::FullListFile), before);

    // The service's answer is the same as before; the favourites file alone makes the merged
    // result differ, and that is enough for a refill. gamma goes from 7 to 4, while the list
    // object stays the one that its users already hold.
    Store(SaveLoadFavSubs::FavoritesFile, {"gamma"});
    testsupport::Run(model.UpdateSavedSubRedditList());
    EXPECT_EQ(model.SubRedditList(), list);
    EXPECT_EQ(Names(list.get()), (kFixed4 + QStringList{"gamma", "alpha", "beta", "delta"}));
    EXPECT_NE(ListFile(SaveLoadFavSubs::FullListFile), before);
}

TEST_F(ListsTest, StarsMoveEntriesAndKeepFavouritesInLine)
{
    auto &model = Make();
    const auto list = model.SubRedditList();
    // Signed out, the sortable rows are alpha 4, beta 5, delta 6 and gamma 7.
    const auto delta = list->At(6);
    ASSERT_EQ(delta->Name(), "delta");

    // The star in the list: a removal, then an insertion; the favourite is stored.
    QSignalSpy removed(list.get(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(list.get(), &QAbstractItemModel::rowsInserted);
    QSignalSpy moved(list.get(), &QAbstractItemModel::rowsMoved);
    delta->setFavorite(true);
    // The string names the tapped element and is what tells the star from the rest of the row. The
    // method gets the address of the args, not a copy, so that it can set Handled; tap must
    // therefore outlive the call.
    platform::TappedEventArgs tap{nullptr, QStringLiteral("FavoriteFilled"), QVariant::fromValue<QObject *>(delta.get())};
    testsupport::Run(model.ReSortSubRedditList(QVariant::fromValue(&tap)));
    EXPECT_TRUE(tap.Handled);
    EXPECT_EQ(removed.count(), 1);
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(moved.count(), 0);
    EXPECT_EQ(list->At(4), delta);
    EXPECT_EQ(Names(testsupport::Run(SaveLoadFavSubs::LoadFavSubs()).get()), QStringList{"delta"});

    // A tap elsewhere on the row does nothing.
    platform::TappedEventArgs row{nullptr, QStringLiteral("Row"), QVariant::fromValue<QObject *>(delta.get())};
    testsupport::Run(model.ReSortSubRedditList(QVariant::fromValue(&row)));
    EXPECT_FALSE(row.Handled);

    // A fixed entry's star comes back in place.
    const auto all = list->At(2);
    // A fixed entry is a favourite for good: SortSubs turns the flag back on and leaves the entry
    // at 2 instead of sorting it among the others.
    all->setFavorite(false);
    EXPECT_TRUE(model.SortSubs(all));
    EXPECT_TRUE(all->Favorite());
    EXPECT_EQ(list->At(2), all);

    // The button on a favourite missing from the stored favourites: nothing saved.
    const auto before = ListFile(SaveLoadFavSubs::FavoritesFile);
    // Starring delta moved it to 4 and pushed alpha and beta down by one, so beta is now at 6
    // rather than 5.
    const auto beta = list->At(6);
    ASSERT_EQ(beta->Name(), "beta");
    beta->setFavorite(true);
    list->At(6)->setFavorite(false);
    testsupport::Run(model.ResortSubRedditList2(beta));
    EXPECT_EQ(ListFile(SaveLoadFavSubs::FavoritesFile), before);
}

TEST_F(ListsTest, SubscriptionsAndPins)
{
    auto &model = Make();
    // The two names serve different ends: the display name is what the side list shows, while the
    // name with its "t5_" prefix is what goes out as "sr" in the request.
    auto about = std::make_shared<SideBar::SubInfo>();
    about->data = std::make_shared<SideBar::Data>();
    about->data->setDisplay_name(QStringLiteral("pics"));
    about->data->setName(QStringLiteral("t5_2qh0u"));
    // The caller sets this flag to the wanted state and SetSubscription sends it, true as "sub".
    // When that fails after signing in, the flag is turned back, so it has to be set again before
    // each new try below.
    about->data->setUser_is_subscriber(true);

    testsupport::Run(model.SetSubscription(about, nullptr));
    EXPECT_EQ(dialogs.takeFirst(), "You must be logged in to subscribe.");

    SignIn();
    const QStringList listed = Names(model.SubRedditList().get());
    // The fault has no limit on its uses, so it answers both the subscribe and the unsubscribe
    // that follow, until ClearFaults().
    service->AddFault(Reply("/api/subscribe", 500, {}, "POST"));
    testsupport::Run(model.SetSubscription(about, nullptr));
    EXPECT_EQ(dialogs.takeFirst(), "Error setting subscription information.");
    EXPECT_EQ(about->data->user_is_subscriber(), std::optional<bool>(false));
    EXPECT_EQ(Names(model.SubRedditList().get()), listed);
    testsupport::Run(model.UnsubscribeSubReddit(model.SubRedditList()->At(4)));
    EXPECT_EQ(dialogs.takeFirst(), "Error setting subscription information.");
    EXPECT_EQ(Names(model.SubRedditList().get()), listed);

    // Refused at 200 with the service's reason: a failure that says it.
    service->ClearFaults();
    // An entry in "errors" holds a code, a text and a field name. The text, the second of the
    // three, is what the dialog shows after a blank line.
    service->AddFault(Reply("/api/subscribe", 200, R"({"json": {"errors": [["SUBREDDIT_NOEXIST", "that subreddit doesn't exist", "sr"]]}})", "POST"));
    about->data->setUser_is_subscriber(true);
    testsupport::Run(model.SetSubscription(about, nullptr));
    EXPECT_EQ(dialogs.takeFirst(), "Error setting subscription information.\n\nReddit says: that subreddit doesn't exist");
    EXPECT_EQ(about->data->user_is_subscriber(), std::optional<bool>(false));
    EXPECT_EQ(Names(model.SubRedditList().get()), listed);

    service->ClearFaults();
    about->data->setUser_is_subscriber(true);
    testsupport::Run(model.SetSubscription(about, nullptr));
    EXPECT_TRUE(dialogs.isEmpty());
    EXPECT_EQ(Names(model.SubRedditList().get()), (kFixed4 + QStringList{"alpha", "beta", "delta", "gamma", "pics"}));
    const auto gamma = model.SubRedditList()->At(7);
    // The ampersand would end the "sr" value if sent as it is, so "g&1" must go out as "g%261".
    // Here the "t5_" is put in front by UnsubscribeSubReddit, as the ID comes without it.
    gamma->setID(QStringLiteral("g&1"));
    testsupport::Run(model.UnsubscribeSubReddit(gamma));
    EXPECT_EQ(Names(model.SubRedditList().get()), (kFixed4 + QStringList{"alpha", "beta", "delta", "pics"}));
    const auto posts = service->Requests("/api/subscribe");
    // Two tries failed with 500, one was refused at 200, then came one subscribe and one
    // unsubscribe. The try made while signed out sent nothing, so the two that worked are at 3 and
    // 4.
    ASSERT_EQ(posts.size(), 5u);
    EXPECT_EQ(posts[3].body, "action=sub&sr=t5_2qh0u");
    EXPECT_EQ(posts[4].body, "action=unsub&sr=t5_g%261");

    // Pins are stored after every change, also on a collection set after start-up.
    model.SetPinnedSubRedditList(std::make_shared<SubRedditInfoCollection>());
    model.PinnedSubRedditList()->Add(Entry("pics"));
    model.PinnedSubRedditList()->Add(Entry("aww"));
    model.PinnedSubRedditList()->RemoveAt(0);
    // The three changes are made back to back without waiting, so the file has to settle on the
    // last state and not on an earlier one that still held pics.
    EXPECT_TRUE(testsupport::WaitUntil([] {
        return Names(testsupport::Run(SaveLoadFavSubs::LoadPinnedSubs()).get()) == QStringList{"aww"};
    }));
}

TEST_F(ListsTest, MultiredditsAndSearch)
{
    auto &model = Make();
    const QStringList listed = Names(model.SubRedditList().get());
    // Signed out, failed or empty: the side list stays.
    testsupport::Run(model.LoadMultiReddits());
    EXPECT_TRUE(service->Requests("/api/multi/mine").empty());
    SignIn();
    const struct { int status; std::string body; } keeps[] = {{500, ""}, {200, "[]"}, {200, "not json"}};
    for (const auto &k : keeps) {
        service->AddFault(Reply("/api/multi/mine", k.status, k.body));
        testsupport::Run(model.LoadMultiReddits());
        // Each reply is removed before the next is added. After the last round the service's own
        // multireddits are served, which the successful load below needs.
        service->ClearFaults();
        EXPECT_EQ(Names(model.SubRedditList().get()), listed);
        EXPECT_FALSE(model.LoadingSubs());
    }
    testsupport::Run(model.LoadMultiReddits());
    // A successful load replaces the whole list, the fixed entries included. A multireddit's
    // description is its subreddit names joined by a slash, as in "pics/aww", and is empty when it
    // has none.
    EXPECT_EQ(Names(model.SubRedditList().get()), (QStringList{"Outdoors", "Empty", "Reading"}));
    EXPECT_EQ(model.SubRedditList()->At(0)->Description(), "pics/aww");
    EXPECT_EQ(model.SubRedditList()->At(1)->Description(), "");
    EXPECT_TRUE(model.SubRedditList()->At(2)->IsMulti());
    EXPECT_FALSE(model.LoadingSubs());

    // Search: one value whatever it holds; the path follows the sign-in.
    testsupport::Run(model.SearchForSubReddits(QStringLiteral("pic")));
    EXPECT_EQ(Names(model.SearchedSubs().get()), QStringList{"pics"});
    // Left as they are, "&" would start another parameter, "#" would cut the query off and "+"
    // could be read as a space. Encoded, the text stays one value: a%26b%20%23c%2Bd.
    testsupport::Run(model.SearchForSubReddits(QStringLiteral("a&b #c+d")));
    EXPECT_TRUE(model.SearchedSubs()->IsEmpty());
    Session::AccountName.reset();
    testsupport::Run(model.SearchForSubReddits(QStringLiteral("pic")));
    const auto searches = service->Requests();
    QStringList targets;
    // The record also holds the requests from start-up and the multireddits. rfind with position 0
    // can match at the very beginning only, which makes it a prefix test.
    for (const auto &r : searches)
        if (r.path.rfind("/search", 0) == 0)
            targets << QString::fromStdString(r.target);
    EXPECT_EQ(targets, (QStringList{"/search/?q=pic&type=sr&limit=100", "/search/?q=a%26b%20%23c%2Bd&type=sr&limit=100",
                                    "/search/.json?q=pic&type=sr&limit=100"}));
    service->AddFault(Reply("/search/.json", 500));
    // Set by hand as if a search were under way, to show that a failed search also ends that
    // state.
    model.SetIsSearching(true);
    testsupport::Run(model.SearchForSubReddits(QStringLiteral("pic")));
    EXPECT_EQ(dialogs.takeFirst(), "Error searching for SubReddit.");
    EXPECT_FALSE(model.IsSearching());
}

TEST_F(ListsTest, DemoFirstStartStoresTheSideListAndLoadsTheFrontPage)
{
    fakeservice::Options options;
    options.dataDir = DEMO_DATA_DIR;
    fakeservice::FakeService demo(options);
    ASSERT_GT(demo.Start(), 0);
    PointHostsAt(demo);
    SignIn();
    // Replaces the name that SignIn() set, so that the start runs as the demo data's account.
    Session::AccountName = QStringLiteral("demo_user");

    auto &model = Make();
    const QStringList expected = kFixed4 + QStringList{"askscience", "aww", "linux", "pics", "videos"};
    EXPECT_EQ(Names(model.SubRedditList().get()), expected);
    EXPECT_EQ(Names(testsupport::Run(SaveLoadFavSubs::LoadFullSubRedditList()).get()), expected);
    EXPECT_EQ(platform::ApplicationData::LocalSettings().LookupText("HomePageSub"), "frontpage");
    // The page loads the home subreddit it is given; here the view model is asked directly.
    ASSERT_EQ(model.MyHomePageSub()->Name(), "frontpage");
    testsupport::Run(model.LoadPosts(model.MyHomePageSub()));
    EXPECT_TRUE(MainPageViewModel::isFrontPage);
    EXPECT_EQ(model.PostList()->Count(), 11);
    // The port comes from Start(), so the address is compared only up to the colon.
    EXPECT_TRUE(model.PostList()->At(0)->postUrl().startsWith(QStringLiteral("http://127.0.0.1:")));
    // demo is a local and is destroyed at the end of this body, before the fixture is, so the
    // model has to go first or it would outlive the service it talks to.
    real.reset();
    testers.clear();
}

// A stored history longer than the app keeps is read as its newest entries, in their order.
TEST_F(ListsTest, LongStoredHistoryKeepsItsNewestEntries)
{
    // Entries run from h0, the oldest, to h999, the newest. Saving is awaited before Make(),
    // because the history is read at the start.
    StoredListXml::ViewedPostList history;
    for (int i = 0; i < 1000; ++i)
        history.append(ViewedPostModel{QStringLiteral("h%1").arg(i), i, QStringLiteral("1700000000")});
    ASSERT_TRUE(testsupport::Run(SaveLoadViewedPostHistory::Save(history)));
    auto &model = Make();
    const auto &kept = *model.ViewedPostList();
    ASSERT_EQ(kept.size(), MainPageViewModel::ViewedHistoryLimit);
    // With a limit of 100, say, the first entry kept would be h900, as 1000 - 100 = 900. Checking
    // both ends shows that the oldest were cut and the order was kept.
    EXPECT_EQ(kept.first()->Article, QStringLiteral("h%1").arg(1000 - MainPageViewModel::ViewedHistoryLimit));
    EXPECT_EQ(kept.last()->Article, "h999");
}
