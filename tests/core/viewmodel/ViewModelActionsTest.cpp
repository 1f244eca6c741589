/*
 * Checks what voting, saving and hiding leave behind in a post, in the dialogs and in the requests
 * sent. For a vote or a save the test first changes the post as the view would, ahead of any
 * answer, then runs the view model's action, which has to keep that change or take it back. The
 * fake service decides the outcome through faults put on the three paths, and its recorded
 * requests show the exact form bodies. Where messages are checked, DialogAnswerer is created
 * before the actions run, since it collects them.
 */
#include "ViewModelFixture.h"

namespace {
class ActionsTest : public ViewModelTest
{
protected:
    // Starts at score 10 and not saved; the expected values 11 after a kept vote and 10 after a
    // withdrawn one rest on this.
    std::shared_ptr<SubRedditPost> Post()
    {
        auto post = std::make_shared<SubRedditPost>();
        post->setArticle(QStringLiteral("pi000"));
        post->setTitle(QStringLiteral("p"));
        post->setScore(10);
        post->setSaved(false);
        return post;
    }
    static void TapUp(SubRedditPost &post) // as the view does: the arrow, the vote and the score at once
    {
        post.setPreviousVote(post.CurrentVote());
        // Takes the old vote out and puts the new one in: from no vote 10 becomes 11, from a down
        // vote (-1) it becomes 12, and from an up vote it stays. CurrentVote must still be the old
        // one here, so it is set afterwards.
        post.setScore(post.score() + 1 - post.CurrentVote());
        post.setCurrentVote(1);
        post.setUpvoted(true);
    }
};
} // namespace

TEST_F(ActionsTest, VoteSaveAndHideBySignInAndAnswer)
{
    DialogAnswerer dialogs;
    auto &m = Make();
    struct Case {
        const char *name;
        bool signedIn;
        int status; // 0: the service's own answer
        // what follows
        bool kept; // the view's vote, save and the hide stay
        const char *message;
        const char *body = ""; // of the status given
    };
    // A refusal that comes with status 200: only the errors array in the body tells it from
    // success, and its second element is the text shown to the user.
    const char *refusal = R"({"json": {"errors": [["TOO_OLD", "that's a piece of history now", "id"]]}})";
    const Case cases[] = {
        {"signed out", false, 0, false, "You must be logged in to vote."},
        {"success", true, 0, true, nullptr},
        {"failed", true, 500, false, "Error sending vote."},
        {"forbidden", true, 403, false, "Error sending vote."},
        {"refused at 200", true, 200, false, "Error sending vote.\n\nReddit says: that's a piece of history now", refusal},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        service->ClearFaults();
        service->ClearRequests();
        dialogs.shown.clear();
        if (c.signedIn)
            SignIn();
        else
            Session::AccountName.reset();
        if (c.status) {
            service->AddFault(Reply("/api/vote", c.status, c.body));
            service->AddFault(Reply("/api/save", c.status, c.body));
            service->AddFault(Reply("/api/hide", c.status, c.status == 403 ? R"({"message": "Forbidden", "error": 403})" : c.body));
        }
        auto post = Post();
        m.PostList()->Clear();
        m.PostList()->Add(post);

        TapUp(*post);
        testsupport::Run(m.UpvoteDownvotePost(post.get()));
        EXPECT_EQ(post->CurrentVote(), c.kept ? 1 : 0);
        EXPECT_EQ(post->score(), c.kept ? 11 : 10);
        EXPECT_EQ(post->upvoted().value_or(false), c.kept);
        if (c.signedIn && !c.status)
            EXPECT_EQ(service->Requests("/api/vote").at(0).body, "id=t3_pi000&dir=1");

        post->setSaved(true);
        testsupport::Run(m.SaveUnSavePost(post.get()));
        EXPECT_EQ(post->saved(), std::optional<bool>(c.kept));
        EXPECT_EQ(service->Requests("/api/save").size(), c.signedIn ? 1u : 0u);

        testsupport::Run(m.HidePost(post.get()));
        // Signed out, the vote and the save each bring a dialog, so 2; a refused case brings 3,
        // one per action; success waits for none.
        EXPECT_TRUE(testsupport::WaitUntil([&] { return dialogs.shown.size() >= (!c.signedIn ? 2 : c.message ? 3 : 0); }));
        EXPECT_EQ(m.PostList()->Count(), c.kept || !c.signedIn ? 0 : 1) << "hide changes the list only on success";
        if (c.message)
            EXPECT_EQ(dialogs.shown.value(0), QString::fromLatin1(c.message));
        if (!c.signedIn)
            EXPECT_EQ(dialogs.shown.value(1), QStringLiteral("You must be logged in to save a post."));
        if (c.status == 500)
            EXPECT_EQ(dialogs.shown.mid(1), QStringList({"Error saving post.", "Error hiding post."}));
        if (c.status == 200)
            EXPECT_EQ(dialogs.shown.mid(1), QStringList({"Error saving post.\n\nReddit says: that's a piece of history now",
                                                         "Error hiding post.\n\nReddit says: that's a piece of history now"}));
        if (c.status == 403)
            EXPECT_TRUE(dialogs.shown.last().startsWith(QStringLiteral("In order to hide posts")));
    }
}

TEST_F(ActionsTest, OneVoteInFlightThenTheLatestChoice)
{
    auto &m = Make();
    SignIn();
    auto post = Post();
    // Status 0 keeps the service's own answer, so this fault only adds a delay of 300 ms, and only
    // to the first vote.
    fakeservice::Fault slow = Reply("/api/vote", 0);
    slow.delayMs = 300;
    slow.times = 1;
    service->AddFault(slow);
    TapUp(*post);
    // Not awaited yet: the task runs up to its first suspension and stays pending, so the next
    // vote meets a request under way.
    auto first = m.UpvoteDownvotePost(post.get());
    // Up, then taken back while the first request is under way: two requests, in order.
    post->setPreviousVote(1);
    post->setCurrentVote(0);
    post->setScore(10);
    post->setUpvoted(false);
    testsupport::Run(m.UpvoteDownvotePost(post.get()));
    testsupport::Run(std::move(first));
    const auto votes = service->Requests("/api/vote");
    ASSERT_EQ(votes.size(), 2u);
    EXPECT_EQ(votes[0].body, "id=t3_pi000&dir=1");
    EXPECT_EQ(votes[1].body, "id=t3_pi000&dir=0");
    EXPECT_EQ(post->CurrentVote(), 0);
}

TEST_F(ActionsTest, AnIdThatIsNotOneIsNeverSent)
{
    // The service's id went into the form as it came: "x&dir=1" added a field, "a,t3_b" named a
    // second post for the service to hide or save.
    DialogAnswerer dialogs;
    auto &m = Make();
    SignIn();
    // The last one has only digits and small letters, so its 17 characters are all that can rule
    // it out.
    for (const char *id : {"pi0&dir=1", "pi0,t3_other", "", "PI0", "pi 0", "pi0%26dir%3D1", "0123456789abcdefg"}) {
        SCOPED_TRACE(id);
        service->ClearRequests();
        dialogs.shown.clear();
        auto post = Post();
        post->setArticle(QString::fromLatin1(id));
        m.PostList()->Clear();
        m.PostList()->Add(post);
        TapUp(*post);
        testsupport::Run(m.UpvoteDownvotePost(post.get()));
        EXPECT_EQ(post->CurrentVote(), 0);
        EXPECT_EQ(post->score(), 10);
        auto comment = std::make_shared<modelComments::Data2>();
        comment->setId(QString::fromLatin1(id));
        comment->setScore(5);
        // Puts the comment in the state after a down tap: 5 becomes 4 with vote -1. Undoing it has
        // to give 4 + 1 = 5 and no vote.
        comment->setCurrentVote(-1);
        comment->setScore(4);
        testsupport::Run(m.UpvoteDownvoteComment(comment.get()));
        EXPECT_EQ(comment->CurrentVote(), 0);
        EXPECT_EQ(comment->score(), 5);
        post->setSaved(true);
        testsupport::Run(m.SaveUnSavePost(post.get()));
        EXPECT_EQ(post->saved(), std::optional<bool>(false));
        testsupport::Run(m.HidePost(post.get()));
        EXPECT_TRUE(testsupport::WaitUntil([&] { return dialogs.shown.size() >= 4; }));
        EXPECT_EQ(dialogs.shown,
                  QStringList({"Error sending vote.", "Error sending vote.", "Error saving post.", "Error hiding post."}));
        EXPECT_EQ(m.PostList()->Count(), 1);
        // Nor is a next page asked for after it.
        testsupport::Run(m.LoadMorePosts());
        // The streamed text is evaluated only on failure, so front() is not reached while the list
        // is empty.
        EXPECT_TRUE(service->Requests().empty()) << service->Requests().front().target << " " << service->Requests().front().body;
    }
    // An id is sent as it is.
    service->ClearRequests();
    // The same steps with a good id do send a request, which shows that the refusals above come
    // from the ids.
    auto post = Post();
    TapUp(*post);
    testsupport::Run(m.UpvoteDownvotePost(post.get()));
    ASSERT_EQ(service->Requests("/api/vote").size(), 1u);
    EXPECT_EQ(service->Requests("/api/vote")[0].body, "id=t3_pi000&dir=1");
}
