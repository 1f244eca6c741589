/*
 * Drives the view model's profile loads (user record, submissions, comments) against a fake HTTP
 * service and checks the request targets sent, the lists filled and the loading flags left behind.
 * Model() lets start-up traffic settle and empties the request log, so what is counted afterwards
 * comes from the test's own calls. Replies are queued on the service before the load that needs
 * them, and testsupport::Run takes a load to its end before the results are read. Paging is driven
 * by the caller, who hands in the query suffix: an empty one starts the list over, a filled one
 * appends.
 */
#include "InboxFixture.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace inboxfixture;

namespace {
// Gives the raw JSON of a recorded listing so that it can be served under another path. The tests
// rely on page 1 holding mwevy and 50yqs, and page 2 holding a0l5f and bek0a.
std::string PicsPage(int n)
{
    QFile f(testsupport::FixturePath(QStringLiteral("fakeservice/r/pics/posts/page%1.json").arg(n)));
    f.open(QIODevice::ReadOnly);
    return f.readAll().toStdString();
}

// Keeps list order and repeats, so one comparison checks membership, order and duplicates
// together.
QStringList Articles(const SubRedditPostCollection &posts)
{
    QStringList ids;
    for (const auto &p : posts)
        ids << p->article();
    return ids;
}

// The smallest user record the tests need: "data" is present, which is what tells a known user
// from an unknown one below.
std::string About(const QString &name)
{
    return Text(QJsonObject{{"kind", "t2"}, {"data", QJsonObject{{"name", name}, {"id", "u1"}, {"link_karma", 5}}}});
}
} // namespace

class ProfileTest : public InboxTestBase
{
protected:
    // The wait comes before ClearRequests because a start-up request that arrived later would
    // otherwise be counted as the test's own.
    MainPageViewModel &Model()
    {
        auto &model = Make();
        WaitUntilQuiet();
        Watch(model.UserSubmittedPosts().get());
        Watch(model.UserSubmittedComments().get());
        service->ClearRequests();
        return model;
    }
};

TEST_F(ProfileTest, PathsSignedInAndOutAndRefusedNames)
{
    // Signed out, the paths end in .json; signed in they do not, and "submitted" keeps its
    // trailing slash. The name has a digit, an underscore and a hyphen, which must pass the name
    // check and reach the path unescaped.
    const struct { const char *name; bool signedIn; const char *about, *submitted, *comments; } cases[] = {
        {"signed out", false, "/user/bob_1-x/about.json", "/user/bob_1-x/submitted/.json", "/user/bob_1-x/comments.json"},
        {"signed in", true, "/user/bob_1-x/about", "/user/bob_1-x/submitted/", "/user/bob_1-x/comments"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The signed-out row has to come first: nothing in the loop signs out again, so a row
        // after the signed-in one would also run signed in.
        if (c.signedIn)
            SignIn();
        auto &model = Model();
        testsupport::Run(model.GetProfileInfo("bob_1-x"));
        testsupport::Run(model.GetUserSubmissions("bob_1-x", QString()));
        testsupport::Run(model.GetUserComments("bob_1-x", QString()));
        QStringList targets;
        for (const auto &r : service->Requests())
            targets << QString::fromStdString(r.target);
        // Comparing the whole list also fails on an extra request or a changed order.
        EXPECT_EQ(targets, (QStringList{c.about, c.submitted, c.comments}));
        testers.clear();
        real.reset();
    }
    // Names that are not user names never reach a path; the profile is the empty record.
    auto &model = Model();
    // The slashes and the question mark would change the path or start a query; "ab" and the empty
    // name are refused for their length. fromUtf8 below is needed for "über".
    for (const char *name : {"two words", "../api/del", "a/b", "x?y", "über", "ab", ""}) {
        SCOPED_TRACE(name);
        testsupport::Run(model.GetProfileInfo(QString::fromUtf8(name)));
        testsupport::Run(model.GetUserSubmissions(QString::fromUtf8(name), QString()));
        // The paging suffix is well formed here, so a refusal can come from the name alone.
        testsupport::Run(model.GetUserComments(QString::fromUtf8(name), QStringLiteral("?count=1&after=t1_x")));
        // The record itself must exist while its data is null; a null record would be a different
        // state.
        ASSERT_TRUE(model.Profile());
        EXPECT_FALSE(model.Profile()->data());
        EXPECT_FALSE(model.LoadingProfilePosts());
        EXPECT_FALSE(model.LoadingProfileComments());
    }
    // One check after the loop is enough: the log was emptied by Model(), so a request for one of
    // the names would still be in it.
    EXPECT_TRUE(service->Requests().empty());
}

TEST_F(ProfileTest, ProfileRecordOfAKnownAndAnUnknownUser)
{
    auto &model = Model();
    Serve("/user/bob/about.json", About("bob"));
    testsupport::Run(model.GetProfileInfo("bob"));
    ASSERT_TRUE(model.Profile() && model.Profile()->data());
    EXPECT_EQ(model.Profile()->data()->name, "bob");
    // The fake service answers 404 for a user it does not know, as the service does.
    testsupport::Run(model.GetProfileInfo("nobody"));
    // Bob's record was loaded just before, so null data here also shows that a failed lookup
    // replaces the earlier record instead of leaving it.
    ASSERT_TRUE(model.Profile());
    EXPECT_FALSE(model.Profile()->data());
    EXPECT_TRUE(dialogs.isEmpty());
}

TEST_F(ProfileTest, SubmissionsPageSelectTheFirstPostOnceAndShowTheirSubreddit)
{
    // The first post is selected in both modes, but its comments are fetched in the wide one
    // alone.
    const struct { const char *mode; bool loadsComments; } modes[] = {{"WideState", true}, {"NarrowState", false}};
    for (const auto &mode : modes) {
        SCOPED_TRACE(mode.mode);
        auto &model = Model();
        // Set before the load, because the selection made during the load decides by the mode
        // whether comments are fetched.
        model.SetCurrentUIMode(mode.mode);
        // The text "after=t3_50yqs" ties page 2 to the paging request; the first load has no such
        // field and gets page 1.
        Serve("/user/bob/submitted/.json", PicsPage(2), "after=t3_50yqs");
        Serve("/user/bob/submitted/.json", PicsPage(1));
        testsupport::Run(model.GetUserSubmissions("bob", QString()));
        // Taken once and read again after two more loads, so the checks expect the loads to change
        // this collection in place, not to put a new one in the model.
        const auto &posts = *model.UserSubmittedPosts();
        EXPECT_EQ(Articles(posts), (QStringList{"mwevy", "50yqs"}));
        // In this list domain() is expected to hold the subreddit's name, here that of the
        // recorded posts.
        for (const auto &p : posts)
            EXPECT_EQ(p->domain(), "pics");
        ASSERT_EQ(model.SelectedProfilePost(), posts.At(0));
        QStringList comments;
        for (const auto &r : service->Requests())
            if (r.path.find("/comments/") != std::string::npos)
                comments << QString::fromStdString(r.target);
        // Two posts arrive but at most one comment request may follow, so selecting the second
        // post along the way would be noticed.
        EXPECT_EQ(comments.size(), mode.loadsComments ? 1 : 0);
        if (mode.loadsComments)
            EXPECT_TRUE(comments.first().contains("sort=best")) << comments.first().toStdString();

        // A further page appends and leaves the selection where the user put it.
        model.SetSelectedProfilePost(posts.At(1));
        testsupport::Run(model.GetUserSubmissions("bob", QStringLiteral("?count=2&after=t3_50yqs")));
        EXPECT_EQ(Articles(posts), (QStringList{"mwevy", "50yqs", "a0l5f", "bek0a"}));
        EXPECT_EQ(model.SelectedProfilePost(), posts.At(1));
        // The suffix goes into the target as given: count=2 is the number of rows already shown
        // and t3_50yqs names the last of them.
        EXPECT_EQ(Targets("/user/bob/submitted/.json").last(), "/user/bob/submitted/.json?count=2&after=t3_50yqs");

        // A first page empties the list; a failed one leaves it empty and ends the flag.
        service->ClearFaults();
        // The page replies are removed first so that the failure is what this path answers.
        service->AddFault(Reply("/user/bob/submitted/.json", 500));
        testsupport::Run(model.GetUserSubmissions("bob", QString()));
        EXPECT_TRUE(posts.IsEmpty());
        EXPECT_FALSE(model.LoadingProfilePosts());
        // A comment load begun by the selection may still be running; it has to end before the
        // model goes and the service is reset for the next mode.
        WaitUntilQuiet();
        testers.clear();
        real.reset();
        service->Reset();
    }
    EXPECT_TRUE(dialogs.isEmpty());
}

TEST_F(ProfileTest, CommentsTakeVotesAndTheUsersOwnAndPage)
{
    SignIn();
    auto &model = Model();
    Serve("/user/someone/comments", Text(Listing({Comment("k4", "someone")})), "after=t1_k3");
    // Comment's third argument is the vote: true reads back as upvoted, false as downvoted, and
    // without it neither flag is set.
    Serve("/user/someone/comments", Text(Listing({Comment("k1", "someone", true), Comment("k2", "Someone", false), Comment("k3", "x")})));
    testsupport::Run(model.GetUserComments("someone", QString()));
    const auto &list = *model.UserSubmittedComments();
    // An assertion, since the loop below indexes three rows.
    ASSERT_EQ(Ids(list), (QStringList{"k1", "k2", "k3"}));
    // The comparison of authors is exact: "Someone" is not the account.
    const struct { bool up, down, own; } flags[] = {{true, false, true}, {false, true, false}, {false, false, false}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list.At(i)->upvoted(), flags[i].up);
        EXPECT_EQ(list.At(i)->downvoted(), flags[i].down);
        EXPECT_EQ(list.At(i)->isCommenter(), flags[i].own);
    }
    testsupport::Run(model.GetUserComments("someone", QStringLiteral("?count=3&after=t1_k3")));
    EXPECT_EQ(Ids(list), (QStringList{"k1", "k2", "k3", "k4"}));
    service->ClearFaults();
    // The status is 200 but the body is not JSON. A further page that can't be read must keep the
    // four rows and still end the loading flag.
    service->AddFault(Reply("/user/someone/comments", 200, "Failed"));
    testsupport::Run(model.GetUserComments("someone", QStringLiteral("?count=4&after=t1_k4")));
    EXPECT_EQ(list.Count(), 4);
    EXPECT_FALSE(model.LoadingProfileComments());
}

TEST_F(ProfileTest, AnotherUsersProfileDropsTheOlderOnesResults)
{
    auto &model = Model();
    Serve("/user/bob/submitted/.json", PicsPage(1), "", 500);
    Serve("/user/carol/submitted/.json", PicsPage(2));
    Serve("/user/bob/about.json", About("bob"), "", 500);
    Serve("/user/carol/about.json", About("carol"));
    // Both of bob's loads are begun and held, then carol's are run to their end, so the older
    // results come in when the profile already belongs to someone else.
    auto bobInfo = model.GetProfileInfo("bob");
    auto bob = model.GetUserSubmissions("bob", QString());
    testsupport::Run(model.GetProfileInfo("carol"));
    testsupport::Run(model.GetUserSubmissions("carol", QString()));
    // The older loads must be finished before the checks; otherwise they could still write bob's
    // data after the test had looked.
    testsupport::Run(std::move(bob));
    testsupport::Run(std::move(bobInfo));
    EXPECT_EQ(Articles(*model.UserSubmittedPosts()), (QStringList{"a0l5f", "bek0a"}));
    EXPECT_EQ(model.Profile()->data()->name, "carol");
    EXPECT_FALSE(model.LoadingProfilePosts());
    WaitUntilQuiet();
}
