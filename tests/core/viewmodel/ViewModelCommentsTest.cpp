/*
 * Drives the view model's comment loading, collapsing, voting, post selection and linked-post
 * opening against the fixture's test service, then checks rows, requests and dialogs. Tests build
 * their model with MakeComments, queue special replies with AddFault, run the coroutines through
 * Run, and read the post's comment list or the requests the service recorded. The service's page
 * for cm1 holds five comments, c1 to c5, which is why 5 recurs as the expected count. Queued
 * faults and recorded requests are state shared by the steps of a test, so where AddFault,
 * ClearFaults and ClearRequests stand decides which request meets which reply.
 */
#include "ViewModelFixture.h"
#include "core/service/RedditAPICalls.h"

#include <QAbstractItemModelTester>
#include <QRegularExpression>

namespace {
// The comment work as built, over the recording model's other seams.
class CommentsViewModel : public RecordingViewModel
{
public:
    // The overrides name MainPageViewModel in the call, which bypasses virtual dispatch and
    // whatever RecordingViewModel puts in between. An unqualified call would come back to the
    // override and recurse without end.
    QCoro::Task<> GetComments(std::optional<QString> sort) override { return MainPageViewModel::GetComments(std::move(sort)); }
    QCoro::Task<> LoadSinglePostComments(std::optional<QString> sort) override
    {
        return MainPageViewModel::LoadSinglePostComments(std::move(sort));
    }
    // The row travels as a bare pointer, so the caller has to hold its shared_ptr across the call,
    // even while a collapse takes the row off the list.
    void CommentsView_CollapseChildrenComments(modelComments::Data2 *c) override { MainPageViewModel::CommentsView_CollapseChildrenComments(c); }
    void CommentsView_ShowChildrenComments(modelComments::Data2 *c) override { MainPageViewModel::CommentsView_ShowChildrenComments(c); }
    void CommentsView_UpvoteDownvoteComment(modelComments::Data2 *c) override { MainPageViewModel::CommentsView_UpvoteDownvoteComment(c); }
};

std::shared_ptr<SubRedditPost> FixturePost()
{
    // A new object per call, so a test can hold two posts that read the same page and still tell
    // their rows apart.
    auto post = std::make_shared<SubRedditPost>();
    post->setPermalink(QStringLiteral("/r/pics/comments/cm1/slug/"));
    // The article has to match the post the comments belong to: a post with another article gets
    // no rows from this page, as the overlap test shows with "zz9".
    post->setArticle(QStringLiteral("cm1"));
    return post;
}

QStringList Names(const SubRedditPost &post)
{
    // A post without a comment list and one with an empty list both give an empty result; tests
    // that care about the difference check commentList() themselves.
    QStringList names;
    // mid(3) drops the "t1_" in front of the id, so "t1_c5" on a row marked new reads "c5*".
    if (post.commentList())
        for (const auto &row : *post.commentList())
            names << row->name().mid(3) + (row->IsNew() ? "*" : "");
    return names;
}

// Rows by id and depth ("a0 b1 c2"), for the collapse table.
std::shared_ptr<CommentCollection> Rows(const QString &spec)
{
    auto list = std::make_shared<CommentCollection>();
    for (const QString &item : spec.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        auto row = std::make_shared<modelComments::Data2>();
        modelComments::Data2 &d = *row;
        // The last character is the depth and the rest the id, so "r103" is row r10 at depth 3.
        // Depths in a spec are therefore limited to 0 through 9.
        d.setCommentDepth(item.right(1).toInt());
        d.setId(item.chopped(1));
        list->Add(row);
    }
    return list;
}

// The inverse of Rows, so a list can be compared with the text it was built from. It reads id()
// where Names reads name(), because Rows sets no name.
QString Spec(const CommentCollection &list)
{
    QStringList out;
    for (const auto &row : list)
        out << row->id() + QString::number(row->commentDepth());
    return out.join(QLatin1Char(' '));
}

class CommentsTest : public ViewModelTest
{
protected:
    CommentsViewModel &MakeComments()
    {
        auto model = std::make_unique<CommentsViewModel>();
        // Taken before the move, which leaves the local pointer null. The fixture's vm owns the
        // model from then on.
        comments = model.get();
        vm = std::move(model);
        // Start-up has to be over before a test queues replies or counts requests on this model.
        // EXPECT is used because an ASSERT needs a function returning void; a timeout is recorded
        // and the test goes on.
        EXPECT_TRUE(testsupport::WaitUntil([this] { return vm->StartUpFinished(); }));
        return *comments;
    }
    std::string LastTarget()
    {
        // The target includes the query, which is how tests see the sort that was sent. The empty
        // case is split off because back() on an empty container is undefined.
        const auto requests = service->Requests("/r/pics/comments/cm1/slug/.json");
        return requests.empty() ? std::string() : requests.back().target;
    }
    // Non-owning, typed access to the object vm holds; null until MakeComments has run.
    CommentsViewModel *comments = nullptr;
};
} // namespace

TEST_F(CommentsTest, LoadsWithTheChosenSortAndMarksNewRows)
{
    auto &m = MakeComments();
    auto post = FixturePost();
    m.SetSelectedPost(post);
    // The list is put in place before the load so that the tester and the spy watch the very
    // object the load fills.
    post->setCommentList(std::make_shared<CommentCollection>());
    // Fatal mode aborts at the first breach of the item model contract, such as a row count that
    // disagrees with the insert signals.
    QAbstractItemModelTester tester(post->commentList().get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy inserts(post->commentList().get(), &QAbstractItemModel::rowsInserted);

    // A fresh post takes the settings' sort in lower case and keeps it.
    m.AppSettings()->SetSelectedCommentSort(QStringLiteral("Best"));
    testsupport::Run(m.GetComments(std::nullopt));
    EXPECT_EQ(Names(*post), QStringList({"c1", "c2", "c3", "c4", "c5"}));
    // Five rows with one insert signal: the page goes in as a batch, so a view lays out once and
    // not per comment.
    EXPECT_EQ(inserts.count(), 1);
    EXPECT_FALSE(post->loadingComments());
    EXPECT_EQ(LastTarget(), "/r/pics/comments/cm1/slug/.json?Limit=200&sort=best");
    for (const auto &row : *post->commentList())
        EXPECT_TRUE(row->ShowChildren());

    // A given sort is stored; no sort then reuses it. Viewed at 150: later comments are new.
    m.SetViewedPostList(std::make_shared<StoredListXml::ViewedPostList>(
        StoredListXml::ViewedPostList{ViewedPostModel{QStringLiteral("cm1"), 5, QStringLiteral("150")}}));
    // The viewed list holds 150 for cm1. Of the five comments only c1 is not later than that, so
    // the other four get the star.
    testsupport::Run(m.GetComments(QStringLiteral("new")));
    EXPECT_EQ(post->commentSort(), QStringLiteral("new"));
    // Only siblings trade places: c5 moves ahead of c1, and c4 ahead of c2, which keeps its reply
    // c3 right behind it.
    EXPECT_EQ(Names(*post), QStringList({"c5*", "c1", "c4*", "c2*", "c3*"})); // newest first at each level
    // The load replaces the 150 with a new stamp. That has to come after the rows are marked,
    // since measured against the new stamp none of them would be new.
    const QString stamp = m.ViewedPostList()->at(0)->ViewedTimestamp;
    EXPECT_GT(stamp.toLongLong(), 1700000000);

    // The setting changes but the next request still says sort=new: once a post has a sort of its
    // own, the setting no longer counts for it.
    m.AppSettings()->SetSelectedCommentSort(QStringLiteral("Top"));
    testsupport::Run(m.GetComments(std::nullopt));
    EXPECT_EQ(LastTarget(), "/r/pics/comments/cm1/slug/.json?Limit=200&sort=new");
    EXPECT_EQ(Names(*post), QStringList({"c5", "c1", "c4", "c2", "c3"})); // none newer than the stamp just written

    // An unreadable stamp marks nothing new and is rewritten.
    (*m.ViewedPostList())[0]->ViewedTimestamp = QStringLiteral("yesterday");
    // toLongLong gives 0 for "yesterday". Taken as a time, that 0 would make a comment with any
    // positive time new, so a failed conversion has to be told apart from an early stamp.
    testsupport::Run(m.GetComments(std::nullopt));
    EXPECT_EQ(Names(*post).size(), 5);
    EXPECT_FALSE(Names(*post).join(QString()).contains(QLatin1Char('*')));
    // An unchanged "yesterday" would convert to 0 and fail here, so this proves the text was
    // replaced by a number.
    EXPECT_GT(m.ViewedPostList()->at(0)->ViewedTimestamp.toLongLong(), 1700000000);
}

TEST_F(CommentsTest, PrettyPrintedPagesLoadAndAFailedReloadKeepsTheRowsShown)
{
    auto &m = MakeComments();
    // Fetched before any fault is queued, so the text is the service's regular page, and the five
    // expected names hold for the reformatted copy as well.
    const QByteArray page = *testsupport::Run(RedditAPICalls::GetBytesAsync(QStringLiteral("/r/pics/comments/cm1/slug/.json")));
    // Formatted as a pretty-printer writes it ("kind" stays each object's first member).
    static const QRegularExpression marker(QStringLiteral(R"(\{\s*"kind"\s*:\s*)"));
    const std::string pretty = QString::fromUtf8(page).replace(marker, QStringLiteral("{\n    \"kind\": ")).toStdString();
    // Guards the test itself: if the pattern matched nothing, the "pretty" page would equal the
    // plain one and the loads below would prove nothing about formatting.
    ASSERT_NE(pretty, page.toStdString());
    const QString kNotReloaded = QStringLiteral("The comments could not be reloaded.");
    // Both loads of a post's comments: the selected post's and the profile's single post.
    const struct {
        const char *name;
        bool single;
    } cases[] = {{"selected post", false}, {"single post", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        DialogAnswerer dialogs;
        // A new post per case, so the second case cannot pass on rows the first one loaded.
        auto post = FixturePost();
        // Selects the post and then loads it, since neither load takes a post: GetComments works
        // on SelectedPost, LoadSinglePostComments on SelectedProfilePost. Later calls find the
        // same post already selected.
        const auto load = [&] {
            if (c.single) {
                m.SetSelectedProfilePost(post);
                testsupport::Run(m.LoadSinglePostComments(std::nullopt));
            } else {
                m.SetSelectedPost(post);
                testsupport::Run(m.GetComments(std::nullopt));
            }
        };
        service->ClearFaults();
        service->AddFault(Reply("/r/pics/comments/cm1/slug/.json", 200, pretty));
        load();
        EXPECT_EQ(Names(*post), QStringList({"c1", "c2", "c3", "c4", "c5"}));
        ASSERT_TRUE(post->commentList());
        // Attached after the good load, so it counts removals by the failing reloads only. It is
        // not reset between them, so the zero has to hold across both.
        QSignalSpy removed(post->commentList().get(), &QAbstractItemModel::rowsRemoved);

        // A reload that fails, whatever the way: the rows stay, and the user is told.
        for (const fakeservice::Fault &fault : {Reply("/r/pics/comments/cm1/slug/.json", 500),
                                                Reply("/r/pics/comments/cm1/slug/.json", 200, R"({"kind":"t3"})")}) {
            // The earlier reply is removed first; otherwise the good page, or the previous
            // failure, could answer in place of this one. The two failures differ in kind: an
            // error status, and a successful status with a body that is not the expected pair of
            // listings.
            service->ClearFaults();
            service->AddFault(fault);
            // The check below compares the whole list, so each failure must bring exactly one
            // message of its own.
            dialogs.shown.clear();
            load();
            EXPECT_EQ(Names(*post), QStringList({"c1", "c2", "c3", "c4", "c5"}));
            // No removal signal at all means the old rows are kept until a new page has been read,
            // not cleared and put back.
            EXPECT_EQ(removed.count(), 0);
            EXPECT_FALSE(post->loadingComments());
            // The dialog may appear after the load's task has ended, so the check waits for it.
            EXPECT_TRUE(testsupport::WaitUntil([&] { return dialogs.shown == QStringList{kNotReloaded}; })) << dialogs.shown.join('|').toStdString();
        }
        service->ClearFaults();
        service->ClearRequests();
    }
}

TEST_F(CommentsTest, OverlappingLoadsKeepTheNewest)
{
    auto &m = MakeComments();
    auto post = FixturePost();
    m.SetSelectedPost(post);
    post->setCommentList(std::make_shared<CommentCollection>());
    QAbstractItemModelTester tester(post->commentList().get(), QAbstractItemModelTester::FailureReportingMode::Fatal);

    // The first refresh is slow; the second ends first and the first drops its rows.
    fakeservice::Fault slow = Reply("/r/pics/comments/cm1/slug/.json", 0);
    // Status 0 here leaves the service's own page as the reply and only holds it back: the
    // flipping test gets its five rows through such a fault.
    slow.delayMs = 400;
    // One use, so a single request is held for 400 ms and the one after it can overtake.
    slow.times = 1;
    service->AddFault(slow);
    bool firstDone = false;
    // The closure has a name because a coroutine lambda keeps its captures in the closure object,
    // not in the coroutine frame. A temporary would be gone by the time the load resumes and sets
    // firstDone.
    auto first = [&]() -> QCoro::Task<> { co_await m.GetComments(std::nullopt); firstDone = true; };
    // A QCoro task runs at once up to its first suspension, so the first refresh has begun before
    // the second one starts.
    auto running = first();
    testsupport::Run(m.GetComments(std::nullopt));
    EXPECT_EQ(Names(*post).size(), 5);
    // The older load is still waiting, yet the flag is already off: it follows the newest load,
    // not the number of loads under way.
    EXPECT_FALSE(post->loadingComments());
    EXPECT_TRUE(testsupport::WaitUntil([&] { return firstDone; }));
    // Still 5 and not 10 once the late reply has arrived, so its rows were neither appended nor
    // put in a second time.
    EXPECT_EQ(Names(*post).size(), 5);

    // Two posts loading at once get only their own rows; the other post's page here is empty.
    auto other = std::make_shared<SubRedditPost>();
    other->setPermalink(QStringLiteral("/r/pics/comments/cm1/slug/"));
    other->setArticle(QStringLiteral("zz9")); // rows of cm1 are not its own
    service->AddFault(slow);
    m.SetSelectedPost(other);
    auto second = m.GetComments(std::nullopt);
    // The selection moves back before the other post's reply is in. A load therefore has to
    // remember the post it started for; reading SelectedPost on arrival would give the rows to the
    // wrong one.
    m.SetSelectedPost(post);
    testsupport::Run(m.GetComments(std::nullopt));
    // A QCoro task can be moved but not copied, so the running load is handed over to be waited
    // for.
    testsupport::Run(std::move(second));
    EXPECT_EQ(Names(*post).size(), 5);
    EXPECT_TRUE(Names(*other).isEmpty());
    EXPECT_FALSE(other->loadingComments());
}

TEST_F(CommentsTest, CollapseAndExpandRoundTrips)
{
    auto &m = MakeComments();
    struct Case {
        const char *name;
        const char *rows;
        int collapse;          // row index to collapse
        const char *collapsed; // the list after it
        int hides;             // the replies the collapsed row says it hides
    };
    // A collapse takes the rows after the target while they are deeper than it. In the first case
    // a0 takes b1, c2 and d1 and stops at e0, so three are hidden; f1 is deeper too but belongs to
    // e0. In the third, c1 is no deeper than b1, so nothing moves.
    const Case cases[] = {
        {"top level takes its thread", "a0 b1 c2 d1 e0 f1", 0, "a0 e0 f1", 3},
        {"nested reply", "a0 b1 c2 d2 e1 f0", 1, "a0 b1 e1 f0", 2},
        {"sibling next: nothing", "a0 b1 c1", 1, "a0 b1 c1", 0},
        {"to the list's end", "a0 b1 c1 d2", 0, "a0", 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto post = std::make_shared<SubRedditPost>();
        post->setCommentList(Rows(QString::fromLatin1(c.rows)));
        // The collapse calls get only the row, so the model has to find the list it sits in; here
        // the profile's post supplies it.
        m.SetSelectedProfilePost(post);
        QAbstractItemModelTester tester(post->commentList().get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        // Holds the row for the calls and checks that follow, all of which use the bare pointer or
        // the row's own state.
        auto target = post->commentList()->At(c.collapse);
        m.CommentsView_CollapseChildrenComments(target.get());
        EXPECT_EQ(Spec(*post->commentList()), QString::fromLatin1(c.collapsed));
        EXPECT_FALSE(target->ShowChildren());
        EXPECT_EQ(target->HiddenReplies(), c.hides);
        m.CommentsView_ShowChildrenComments(target.get());
        EXPECT_EQ(Spec(*post->commentList()), QString::fromLatin1(c.rows));
        EXPECT_EQ(target->HiddenReplies(), 0);
        // Expanding also removes the stored replies from the post; an entry left behind would
        // stand for rows that are back on the list.
        EXPECT_TRUE(post->CollapsedComments().isEmpty());
    }

    // Past row 200, nested collapses travel with their ancestor, and a repeated collapse loses nothing.
    QString big = QStringLiteral("a0");
    // Depths repeat 1, 2, 3, so the list starts "a0 r01 r12 r23 r31": r0 at depth 1, r1 at 2, r2
    // at 3, r3 at 1 again. With a0 and z0 that makes 252 rows.
    for (int i = 0; i < 250; ++i)
        big += QStringLiteral(" r%1%2").arg(i).arg(1 + i % 3);
    auto post = std::make_shared<SubRedditPost>();
    post->setCommentList(Rows(big + QStringLiteral(" z0")));
    m.SetSelectedProfilePost(post);
    auto &list = *post->commentList();
    // Both are owning pointers, so inner stays valid while the outer collapse has it off the list.
    auto top = list.At(0), inner = list.At(1);
    m.CommentsView_CollapseChildrenComments(inner.get()); // r0 at depth 1 takes r1 and r2
    // 252 rows less r1 and r2. The walk stops at r3, which is at the same depth as r0.
    EXPECT_EQ(list.Count(), 250);
    EXPECT_EQ(inner->HiddenReplies(), 2);
    // At this point 248 rows stand below a0, because two already left with r0. The outer count is
    // 248 + 2 = 250.
    m.CommentsView_CollapseChildrenComments(top.get());
    EXPECT_EQ(Spec(list), QStringLiteral("a0 z0"));
    // The count takes in the replies the inner collapse hides.
    EXPECT_EQ(top->HiddenReplies(), 250);
    // The second collapse finds z0 straight after a0 and nothing to take. It must not replace the
    // stored replies with that empty result, or the 250 would be lost.
    m.CommentsView_CollapseChildrenComments(top.get());
    EXPECT_EQ(Spec(list), QStringLiteral("a0 z0"));
    EXPECT_EQ(top->HiddenReplies(), 250);
    m.CommentsView_ShowChildrenComments(top.get());
    // 250 and not 252: the outer expand brings back 248 rows, among them r0 still collapsed with
    // its two replies stored.
    EXPECT_EQ(list.Count(), 250);
    EXPECT_EQ(inner->HiddenReplies(), 2);
    EXPECT_FALSE(inner->ShowChildren());
    m.CommentsView_ShowChildrenComments(inner.get());
    // The full text is compared, so the rows must be back in their old order and at their old
    // depths, not merely in the right number.
    EXPECT_EQ(Spec(list), big + QStringLiteral(" z0"));
}

TEST_F(CommentsTest, VotesSignedOutAndFailedGoBack)
{
    DialogAnswerer dialogs;
    auto &m = MakeComments();
    auto row = std::make_shared<modelComments::Data2>();
    // The row shows the new vote before the model hears of it, so the model needs PreviousVote to
    // undo a failure: score 11 goes back by 1 - 0 to 10.
    auto tap = [&row] { // as the row does before it raises the event: none to up
        row->setPreviousVote(0);
        row->setCurrentVote(1);
        row->setScore(11);
        row->setUpvoted(true);
    };
    row->setId(QStringLiteral("v1"));
    row->setScore(10);
    tap();
    testsupport::Run(m.UpvoteDownvoteComment(row.get()));
    EXPECT_EQ(dialogs.Count(QStringLiteral("You must be logged in to vote.")), 1);
    EXPECT_EQ(row->CurrentVote(), 0);
    EXPECT_EQ(row->score(), 10);
    // The signed-out case is settled before anything is sent.
    EXPECT_TRUE(service->Requests("/api/vote").empty());

    SignIn();
    // The refusal put the row back to no vote, so the tap is made again for the signed-in try.
    tap();
    service->AddFault(Reply("/api/vote", 500));
    testsupport::Run(m.UpvoteDownvoteComment(row.get()));
    EXPECT_EQ(dialogs.Count(QStringLiteral("Error sending vote.")), 1);
    EXPECT_EQ(row->score(), 10);
    // The 500 was queued without a limit on its uses, so it is taken away before the vote that has
    // to succeed.
    service->ClearFaults();
    tap();
    testsupport::Run(m.UpvoteDownvoteComment(row.get()));
    EXPECT_EQ(row->CurrentVote(), 1);
    EXPECT_EQ(row->score(), 11);
    ASSERT_FALSE(service->Requests("/api/vote").empty());
    // The id goes out with its "t1_" prefix, and dir is the row's current vote: 1, 0 or -1.
    EXPECT_EQ(service->Requests("/api/vote").back().body, "id=t1_v1&dir=1");

    // Down while the first request is under way: one request at a time, the latest choice next;
    // when that one fails the row goes back to the vote the service took last.
    service->ClearRequests();
    fakeservice::Fault slow = Reply("/api/vote", 0);
    slow.delayMs = 300;
    slow.times = 1;
    service->AddFault(slow);
    // Written out by hand because tap only covers none to up. This is up to none, which takes the
    // score from 11 to 10.
    row->setPreviousVote(1);
    row->setCurrentVote(0);
    row->setScore(10);
    row->setUpvoted(false);
    // Starts at once and is then held by the delayed reply, so the second choice below is made
    // while this request is open.
    auto first = m.UpvoteDownvoteComment(row.get());
    // The second tap builds on the first: from none to down, score 10 to 9, though the service has
    // not yet answered for the change to none.
    row->setPreviousVote(0);
    row->setCurrentVote(-1);
    row->setScore(9);
    row->setDownvoted(true);
    testsupport::Run(m.UpvoteDownvoteComment(row.get())); // leaves its choice to the request under way
    // Queued while the first vote is still held back, so it meets the follow-up request that
    // carries the -1.
    fakeservice::Fault failed = Reply("/api/vote", 500);
    failed.times = 1;
    service->AddFault(failed);
    testsupport::Run(std::move(first));
    const auto votes = service->Requests("/api/vote");
    ASSERT_EQ(votes.size(), 2u);
    EXPECT_EQ(votes[0].body, "id=t1_v1&dir=0");
    EXPECT_EQ(votes[1].body, "id=t1_v1&dir=-1");
    // Back to 0, which the service accepted, and not to the 1 from before both taps. The score
    // follows: 9 - (-1 - 0) = 10.
    EXPECT_EQ(row->CurrentVote(), 0);
    EXPECT_EQ(row->score(), 10);
    // Two in total: one from the failed vote earlier in the test and one from here. The delayed
    // but accepted vote adds none.
    EXPECT_EQ(dialogs.Count(QStringLiteral("Error sending vote.")), 2);
}

TEST_F(CommentsTest, FlippingUnloadsThePostLeftAndLoadsTheNext)
{
    auto &m = MakeComments();
    auto first = FixturePost();
    m.SetSelectedPost(first);
    // No GetComments call is made: selecting the post is enough to start its load.
    EXPECT_TRUE(testsupport::WaitUntil([&] { return Names(*first).size() == 5 && !first->loadingComments(); }));
    EXPECT_TRUE(first->IsCurrentPost());
    first->setViewingComments(true);
    // Gives the post viewing and collapse state to lose; without it the checks after the flip
    // would pass on a post that never had any.
    first->setCollapsedComments({{QStringLiteral("c1"), std::make_shared<CommentCollection>()}});

    // A flip while the next post loads leaves the old list empty, and the next gets its rows once.
    fakeservice::Fault slow = Reply("/r/pics/comments/cm1/slug/.json", 0);
    slow.delayMs = 200;
    slow.times = 1;
    service->AddFault(slow);
    auto second = FixturePost();
    // Created after the first selection, so it counts only the change to the second post.
    QSignalSpy selected(&m, &MainPageViewModel::SelectedPostChanged);
    m.SetSelectedPost(second);
    EXPECT_EQ(m.PreviousSelectedPost(), first);
    // Checked with no wait in between: the post left is emptied within SetSelectedPost itself,
    // before the next post's rows arrive.
    EXPECT_TRUE(first->commentList()->IsEmpty());
    EXPECT_TRUE(first->CollapsedComments().isEmpty());
    EXPECT_FALSE(first->LoadContent() || first->ViewingComments() || first->IsCurrentPost());
    EXPECT_TRUE(second->LoadContent() && second->IsCurrentPost() && second->loadingComments());
    // Selecting the post that is already selected raises no second signal.
    m.SetSelectedPost(second);
    EXPECT_EQ(selected.count(), 1);
    EXPECT_TRUE(testsupport::WaitUntil([&] { return !second->loadingComments(); }));
    EXPECT_EQ(Names(*second).size(), 5);
    // Checked again after the slow load has ended, since rows delivered late to the old post would
    // show up only now.
    EXPECT_TRUE(first->commentList()->IsEmpty());
}

TEST_F(CommentsTest, SinglePostPaths)
{
    struct Case {
        // Signing in leaves ".json" off the path. A full load drops the comment part, so the whole
        // thread is asked for and not c3 with its parents.
        bool signedIn, full;
        const char *context; // null: none
        const char *path;    // null: refused
    };
    // With a context link the limit and the sort are appended in lower case: by "&" after an
    // existing query, by "?" otherwise. A full load cuts "c3/?context=3" off the link first, which
    // leaves "/slug/". Without a link no limit or sort is added.
    const Case cases[] = {
        {false, false, nullptr, "/r/pics/comments/cm1/_/c3/.json?context=3"},
        {true, false, nullptr, "/r/pics/comments/cm1/_/c3/?context=3"},
        {false, true, nullptr, "/r/pics/comments/cm1.json"},
        {true, true, nullptr, "/r/pics/comments/cm1"},
        {false, false, "/r/pics/comments/cm1/slug/c3/?context=3", "/r/pics/comments/cm1/slug/c3/.json?context=3&Limit=200&sort=top"},
        {true, false, "/r/pics/comments/cm1/slug/c3/?context=3", "/r/pics/comments/cm1/slug/c3/?context=3&Limit=200&sort=top"},
        {false, true, "/r/pics/comments/cm1/slug/c3/?context=3", "/r/pics/comments/cm1/slug/.json?Limit=200&sort=top"},
        {true, true, "/r/pics/comments/cm1/slug/c3/?context=3", "/r/pics/comments/cm1/slug/?Limit=200&sort=top"},
        {true, true, "https://evil.example/r/pics/comments/cm1/slug/c3/", nullptr},
        {true, false, "/r/pics/../../api/del?context=3", nullptr},
    };
    for (const auto &c : cases) {
        // Cases that expect no path are named by their context instead, so a row must have at
        // least one of the two.
        SCOPED_TRACE(c.path ? c.path : c.context);
        // SinglePostPath is static and has no argument for sign-in; it depends on this shared
        // account name, which therefore has to be set before the call.
        Session::AccountName = c.signedIn ? std::optional<QString>(QStringLiteral("someone")) : std::nullopt;
        const auto context = c.context ? std::optional<QString>(QString::fromLatin1(c.context)) : std::nullopt;
        const auto path = MainPageViewModel::SinglePostPath(c.full, QStringLiteral("pics"), QStringLiteral("cm1"), QStringLiteral("c3"),
                                                            context, QStringLiteral("Top"));
        EXPECT_EQ(path, c.path ? std::optional<QString>(QString::fromLatin1(c.path)) : std::nullopt);
    }
    // The subreddit becomes part of the path, so a name holding a slash, dots or a question mark
    // gives no path, and neither does a single letter.
    for (const char *sub : {"pi/../cs", "pics?x", "a"})
        EXPECT_FALSE(MainPageViewModel::SinglePostPath(true, QString::fromLatin1(sub), QStringLiteral("cm1"), QStringLiteral("c3"),
                                                       std::nullopt, QStringLiteral("top")));
}

TEST_F(CommentsTest, SinglePostInContextAndWhole)
{
    DialogAnswerer dialogs;
    auto &m = MakeComments();
    testsupport::Run(m.LoadSinglePost(false, QStringLiteral("pics"), QStringLiteral("cm1"), QStringLiteral("c3"), std::nullopt));
    auto post = m.SelectedProfilePost();
    ASSERT_TRUE(post && post->commentList());
    EXPECT_EQ(post->title(), QStringLiteral("Comment fixture"));
    QStringList inContext;
    // "!" marks the row the link pointed at; the others are there to show what it answers.
    for (const auto &row : *post->commentList())
        inContext << row->id() + (row->isInContext() ? "!" : "");
    // c3 comes with c1 and c2 above it, while c4 and c5 stay out.
    EXPECT_EQ(inContext, QStringList({"c1", "c2", "c3!"}));
    EXPECT_FALSE(post->loadingComments());

    testsupport::Run(m.LoadSinglePost(true, QStringLiteral("pics"), QStringLiteral("cm1"), QStringLiteral("c3"), std::nullopt));
    // Read again because a load puts a new post in this property; the old pointer would still show
    // the three rows from before.
    post = m.SelectedProfilePost();
    ASSERT_TRUE(post && post->commentList());
    EXPECT_EQ(post->commentList()->Count(), 5);
    for (const auto &row : *post->commentList())
        EXPECT_FALSE(row->isInContext());

    // The fault has to match the path of a full load while signed out and without a link, the
    // third case in the path table. On another path it would never be used.
    service->AddFault(Reply("/r/pics/comments/cm1.json", 500));
    testsupport::Run(m.LoadSinglePost(true, QStringLiteral("pics"), QStringLiteral("cm1"), QStringLiteral("c3"), std::nullopt));
    EXPECT_EQ(dialogs.Count(QStringLiteral("Error loading post.")), 1);
    // The placeholder set at the start of the load stays, so a failure does not leave the previous
    // post on show as if it were the one asked for.
    EXPECT_EQ(m.SelectedProfilePost()->title(), QStringLiteral("Loading..."));
}

TEST_F(CommentsTest, LinkedPostGoesBesideTheSelection)
{
    auto &m = MakeComments();
    // Built on the test service's own address, which the model accepts as a link to the service.
    const QString link = QString::fromStdString(service->BaseUrl()) + QStringLiteral("/r/pics/comments/cm1/slug/");
    const auto articles = [&m] {
        QStringList out;
        for (const auto &p : *m.PostList())
            out << p->article();
        return out.join(QLatin1Char(' '));
    };
    const auto threePosts = [] {
        auto list = std::make_shared<SubRedditPostCollection>();
        for (const char *a : {"a", "b", "c"}) {
            auto p = std::make_shared<SubRedditPost>();
            p->setArticle(QString::fromLatin1(a));
            list->Add(p);
        }
        return list;
    };
    struct Case {
        const char *name;
        int selected; // index in "a b c", -1: a post not in the list
        int links;    // how often the link is opened
        const char *list;
        const char *selectedAfter;
    };
    // The linked post goes in front of the selected one: with b selected at index 1 it takes index
    // 1, giving "a cm1 b c". A selection that is not in the list has no index, so the link goes to
    // the start.
    const Case cases[] = {
        {"first", 0, 1, "cm1 a b c", "cm1"},
        {"middle", 1, 1, "a cm1 b c", "cm1"},
        {"same link twice", 1, 2, "a cm1 b c", "cm1"},
        {"none selected", -1, 1, "cm1 a b c", "cm1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto list = threePosts();
        m.SetPostList(list);
        m.SetSelectedPost(c.selected >= 0 ? list->At(c.selected) : std::make_shared<SubRedditPost>());
        for (int i = 0; i < c.links; ++i) {
            // The first open pushed the tapped post one place down, hence index selected + 1. The
            // second open finds cm1 already listed and selects it without adding a row.
            if (i > 0) // back on the post the link was tapped in
                m.SetSelectedPost(list->At(c.selected + 1));
            testsupport::Run(m.LoadAndInsertLinkedPost(link, true));
        }
        EXPECT_EQ(articles(), QString::fromLatin1(c.list));
        EXPECT_EQ(m.SelectedPost()->article(), QString::fromLatin1(c.selectedAfter));
        // Lets the load that belongs to this case end before the next case replaces the list and
        // the selection.
        EXPECT_TRUE(testsupport::WaitUntil([&] { return !m.SelectedPost()->loadingComments(); }));
        EXPECT_EQ(m.SelectedPost()->commentList()->Count(), 5);
    }

    // One fetch per open: the comments came with the post, and selecting it reads them no again;
    // a sort the user picks afterwards still reads them.
    {
        const auto list = threePosts();
        m.SetPostList(list);
        m.SetSelectedPost(list->At(1));
        // Selecting b may send requests of its own. Clearing before they have come in would let
        // them count against the link.
        testsupport::WaitUntilQuiet([] { return service->Requests().size(); });
        service->ClearRequests();
        testsupport::Run(m.LoadAndInsertLinkedPost(link, true));
        testsupport::WaitUntilQuiet([] { return service->Requests().size(); });
        EXPECT_EQ(service->Requests("/r/pics/comments/cm1/slug/.json").size(), 1u);
        EXPECT_EQ(m.SelectedPost()->commentList()->Count(), 5);
        // Asks for a sort explicitly, which has to go to the service even though the rows are
        // already there.
        testsupport::Run(m.GetComments(QStringLiteral("new")));
        EXPECT_EQ(service->Requests("/r/pics/comments/cm1/slug/.json").size(), 2u);
        EXPECT_EQ(m.SelectedPost()->commentList()->Count(), 5);
    }

    // The list replaced while the post loads: nothing is inserted into either.
    fakeservice::Fault slow = Reply("/r/pics/comments/cm1/slug/.json", 0);
    slow.delayMs = 200;
    slow.times = 1;
    service->AddFault(slow);
    // The open is now waiting for its reply. On arrival it has to notice that the model's list is
    // no longer the one it started with.
    auto loading = m.LoadAndInsertLinkedPost(link, true);
    auto replaced = std::make_shared<SubRedditPostCollection>();
    m.SetPostList(replaced);
    testsupport::Run(std::move(loading));
    EXPECT_TRUE(replaced->IsEmpty());

    // A post part that cannot be read: the placeholder takes the post's place; an empty listing
    // or a reply that is no array: nothing.
    const struct {
        const char *name;
        const char *body;
        // Rows expected afterwards, with three in the list beforehand: 4 means the placeholder was
        // inserted, 3 that nothing was.
        int count;
    } replies[] = {
        {"unreadable post", R"([{"kind":"Listing","data":{"children":"none"}},{"kind":"Listing","data":{"children":[]}}])", 4},
        {"empty listing", R"([{"kind":"Listing","data":{"children":[]}},{"kind":"Listing","data":{"children":[]}}])", 3},
        {"no array", R"({"error":500})", 3},
    };
    for (const auto &r : replies) {
        SCOPED_TRACE(r.name);
        const auto list = threePosts();
        m.SetPostList(list);
        m.SetSelectedPost(list->At(0));
        fakeservice::Fault odd = Reply("/r/pics/comments/cm1/slug/.json", 200, r.body);
        odd.times = 1;
        service->AddFault(odd);
        testsupport::Run(m.LoadAndInsertLinkedPost(link, true));
        ASSERT_EQ(list->Count(), r.count);
        // The placeholder has no article, so the joined text starts with a blank, " a b c", which
        // trimmed() removes.
        EXPECT_EQ(articles().trimmed(), QStringLiteral("a b c"));
        if (r.count == 4) {
            EXPECT_EQ(m.SelectedPost()->title(), QStringLiteral("Loading..."));
            // Even the placeholder carries a comment list, so code that shows the selected post
            // has one to work with.
            EXPECT_TRUE(m.SelectedPost()->commentList());
        }
        service->ClearFaults();
    }

    // Not into the list: the profile's post, its panel told to load (the viewer may already show
    // another post), also from a crosspost's service path.
    for (const QString &opened : {link, QStringLiteral("/r/pics/comments/cm1/slug/")}) {
        SCOPED_TRACE(opened.toStdString());
        auto shown = std::make_shared<SubRedditPost>();
        shown->setLoadContent(true);
        m.SetSelectedProfilePost(shown);
        // Records the changes of the load flag in order, which a look at the final value could not
        // show.
        QStringList loads;
        // The new post does not exist yet, so its flag can be watched only from the moment it
        // becomes the profile's post.
        QMetaObject::Connection watch = QObject::connect(&m, &MainPageViewModel::SelectedProfilePostChanged, &m, [&] {
            if (const auto now = m.SelectedProfilePost(); now && now != shown)
                QObject::connect(now.get(), &SubRedditPost::LoadContentChanged, &m,
                                 [&loads, p = now.get()] { loads << (p->LoadContent() ? "on" : "off"); });
        });
        testsupport::Run(m.LoadAndInsertLinkedPost(opened, false));
        // The handler refers to this pass's local variables and would outlast them if it stayed
        // connected to the model.
        QObject::disconnect(watch);
        ASSERT_TRUE(m.SelectedProfilePost());
        EXPECT_EQ(m.SelectedProfilePost()->article(), QStringLiteral("cm1"));
        EXPECT_TRUE(m.SelectedProfilePost()->LoadContent());
        // Exactly one change, to on, and after the post was put in place. Set before that, the
        // flag would raise no change a panel bound to the post could see.
        EXPECT_EQ(loads, QStringList{"on"});
    }

    // Links that give no path: a host that only begins with the service's name, a scheme other
    // than the web's, a page that is not a comments page, dot segments, and "//host", which starts
    // with a slash yet names a host.
    for (const char *other : {"https://elsewhere.example/r/pics/comments/cm1/", "https://reddit.com.evil.example/r/pics/comments/cm1/",
                              "https://www.reddit.com/r/pics/about/", "https://www.reddit.com/r/pics/comments/../../api/x",
                              "ftp://www.reddit.com/r/pics/comments/cm1/", "//elsewhere.example/r/pics/comments/cm1/",
                              "/r/pics/comments/../../api/x"})
        EXPECT_FALSE(MainPageViewModel::LinkedPostPath(QString::fromLatin1(other))) << other;
    EXPECT_EQ(MainPageViewModel::LinkedPostPath(QStringLiteral("/r/pics/comments/cm1/slug/")),
              QStringLiteral("/r/pics/comments/cm1/slug/.json"));
    // ".json" goes between path and query. The escapes stay as they are: "%23" decoded would be
    // "#", and everything after it would count as a fragment and not as part of the path.
    EXPECT_EQ(MainPageViewModel::LinkedPostPath(QStringLiteral("https://old.reddit.com/r/pics/comments/cm1/it%26%2339%3Bs/?context=3")),
              QStringLiteral("/r/pics/comments/cm1/it%26%2339%3Bs/.json?context=3"));
}

// Links opened one after another, from wherever the selection stands, and opened while an earlier
// one still loads: each linked post has one row, and the list grows by the posts new to it.
TEST_F(CommentsTest, LinkOpensNeverDoubleARow)
{
    auto &m = MakeComments();
    const auto link = [](const char *id) {
        return QString::fromStdString(service->BaseUrl()) + QStringLiteral("/r/pics/comments/%1/slug/").arg(QString::fromLatin1(id));
    };
    struct Open {
        const char *from; // article selected when the link is opened
        const char *to;   // the linked post
    };
    struct Case {
        const char *name;
        const char *list;
        std::vector<Open> opens;
        bool together; // all started before any is answered
        const char *after;
    };
    // In the third case cm1 goes in front of a, then mwevy in front of cm1, giving "mwevy cm1 a b
    // c". The last open asks for cm1 again, which is already there, so it is selected and the list
    // stays as it is.
    const Case cases[] = {
        {"one link from three posts", "a b c", {{"a", "cm1"}, {"c", "cm1"}, {"b", "cm1"}}, false, "cm1 a b c"},
        {"a link to a listed post", "a cm1 b", {{"a", "cm1"}, {"b", "cm1"}, {"cm1", "cm1"}}, false, "a cm1 b"},
        {"three links in a row", "a b c", {{"a", "cm1"}, {"cm1", "mwevy"}, {"mwevy", "cm1"}}, false, "mwevy cm1 a b c"},
        {"listed posts linked from the last", "mwevy 50yqs a0l5f c", {{"c", "mwevy"}, {"c", "50yqs"}, {"c", "a0l5f"}}, false,
         "mwevy 50yqs a0l5f c"},
        {"racing opens of one link", "a b c", {{"a", "cm1"}, {"c", "cm1"}, {"b", "cm1"}}, true, "cm1 a b c"},
        {"racing opens of two links", "a b c", {{"a", "cm1"}, {"c", "mwevy"}, {"b", "cm1"}}, true, "cm1 a b mwevy c"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto list = std::make_shared<SubRedditPostCollection>();
        for (const QString &article : QString::fromLatin1(c.list).split(QLatin1Char(' '))) {
            auto p = std::make_shared<SubRedditPost>();
            p->setArticle(article);
            list->Add(p);
        }
        m.SetPostList(list);
        const auto find = [&list](const char *article) {
            for (const auto &p : *list)
                if (p->article() == QLatin1String(article))
                    return p;
            // Spelled as a typed null because both returns of the lambda must have the same type.
            // The caller asserts on it, so a misspelt article stops the test.
            return std::shared_ptr<SubRedditPost>();
        };
        std::vector<QCoro::Task<>> running;
        for (const Open &open : c.opens) {
            m.SetSelectedPost(find(open.from));
            ASSERT_TRUE(m.SelectedPost());
            if (c.together) {
                // The open starts at once and waits for its reply while the loop moves the
                // selection on, so several opens are under way together.
                running.push_back(m.LoadAndInsertLinkedPost(link(open.to), true));
                continue;
            }
            testsupport::Run(m.LoadAndInsertLinkedPost(link(open.to), true));
            // Checked only for opens run one by one; in a race the order of the replies decides
            // which post ends up selected.
            EXPECT_EQ(m.SelectedPost()->article(), QString::fromLatin1(open.to));
        }
        for (auto &task : running)
            testsupport::Run(std::move(task));
        QStringList articles;
        for (const auto &p : *list)
            articles << p->article();
        // Racing opens may be answered in any order, which decides where the shared one goes.
        if (c.together) {
            // Sorting drops the order but keeps repeats: a doubled link would read "a b c cm1 cm1"
            // and still fail.
            QStringList expected = QString::fromLatin1(c.after).split(QLatin1Char(' '));
            expected.sort();
            articles.sort();
            EXPECT_EQ(articles.join(QLatin1Char(' ')).toStdString(), expected.join(QLatin1Char(' ')).toStdString());
        } else {
            EXPECT_EQ(articles.join(QLatin1Char(' ')).toStdString(), c.after);
        }
        EXPECT_TRUE(testsupport::WaitUntil([&] { return !m.SelectedPost()->loadingComments(); }));
    }
}

// Going back to the post a link was opened in shows its rows again without reading them anew; a
// post never loaded still loads, and a sort the user picks still reads again.
TEST_F(CommentsTest, ReturningToAPostReadsItsCommentsOnce)
{
    auto &m = MakeComments();
    const auto link = [](const char *id) {
        return QString::fromStdString(service->BaseUrl()) + QStringLiteral("/r/pics/comments/%1/slug/").arg(QString::fromLatin1(id));
    };
    // Counts by path, not by post, so the other FixturePost made further down adds to the same
    // number.
    const auto pinnedReads = [] { return service->Requests("/r/pics/comments/cm1/slug/.json").size(); };
    struct Case {
        const char *name;
        std::vector<const char *> links; // opened from the pinned post, each followed by a return to it
    };
    const Case cases[] = {
        {"one link", {"mwevy"}},
        {"one link twenty times", std::vector<const char *>(20, "mwevy")},
        {"different links", {"mwevy", "50yqs", "a0l5f", "mwevy", "50yqs"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto pinned = FixturePost();
        auto list = std::make_shared<SubRedditPostCollection>();
        list->Add(pinned);
        m.SetPostList(list);
        // Cleared before the selection, so the pinned post's first read is the 1 expected after
        // the returns.
        service->ClearRequests();
        m.SetSelectedPost(pinned);
        ASSERT_TRUE(testsupport::WaitUntil([&] { return Names(*pinned).size() == 5 && !pinned->loadingComments(); }));
        pinned->setViewingComments(true);
        for (const char *to : c.links) {
            testsupport::Run(m.LoadAndInsertLinkedPost(link(to), true));
            ASSERT_EQ(m.SelectedPost()->article(), QString::fromLatin1(to));
            // Leaving the post empties its visible list. The five rows seen on the return
            // therefore come from what the model kept, as the request count below confirms.
            EXPECT_TRUE(pinned->commentList()->IsEmpty());
            m.SetSelectedPost(pinned);
            ASSERT_TRUE(testsupport::WaitUntil([&] { return !pinned->loadingComments(); }));
            EXPECT_EQ(Names(*pinned).size(), 5);
        }
        // A needless read could still be on its way, so the count is taken only once no more
        // requests come in.
        testsupport::WaitUntilQuiet([] { return service->Requests().size(); });
        EXPECT_EQ(pinnedReads(), 1u);

        // A sort picked reads again; a post listed but never opened loads when selected.
        testsupport::Run(m.GetComments(QStringLiteral("new")));
        EXPECT_EQ(pinnedReads(), 2u);
        EXPECT_EQ(Names(*pinned).size(), 5);
        auto fresh = FixturePost();
        list->Add(fresh);
        m.SetSelectedPost(fresh);
        ASSERT_TRUE(testsupport::WaitUntil([&] { return !fresh->loadingComments(); }));
        EXPECT_EQ(Names(*fresh).size(), 5);
        // One first read, one for the picked sort and one for the fresh post, which has no rows
        // kept to show again.
        EXPECT_EQ(pinnedReads(), 3u);
    }
}

TEST_F(CommentsTest, VideoLinksFollowedOnlyOnTheService)
{
    auto &m = MakeComments();
    const std::string base = service->BaseUrl();
    const auto redirect = [this](const std::string &from, const std::string &to) {
        fakeservice::Fault f;
        f.path = from;
        f.redirectTo = to;
        service->AddFault(f);
    };
    redirect("/v.redd.it/to-cm1", base + "/v.redd.it/hop");
    redirect("/v.redd.it/hop", base + "/r/pics/comments/cm1/slug/");
    redirect("/v.redd.it/away", "https://elsewhere.invalid/r/pics/comments/cm1/slug/");
    // Six hops lead from loop0 to loop6, and one more from there to the post. The chain ends at a
    // good address, so it is refused for its length alone, while the two hops of to-cm1 are
    // accepted.
    for (int i = 0; i < 6; ++i)
        redirect("/v.redd.it/loop" + std::to_string(i), base + "/v.redd.it/loop" + std::to_string(i + 1));
    redirect("/v.redd.it/loop6", base + "/r/pics/comments/cm1/slug/");

    EXPECT_EQ(testsupport::Run(MainPageViewModel::FollowVideoLink(QString::fromStdString(base + "/v.redd.it/to-cm1"))),
              QString::fromStdString(base + "/r/pics/comments/cm1/slug/"));
    // No link results when a redirect leaves the service, when the chain is too long, when the
    // video host is addressed over plain http, or when the path is not a video link at all.
    for (const std::string &refused : {base + "/v.redd.it/away", base + "/v.redd.it/loop0", std::string("http://v.redd.it/to-cm1"),
                                       base + "/pages/to-cm1"})
        EXPECT_FALSE(testsupport::Run(MainPageViewModel::FollowVideoLink(QString::fromStdString(refused)))) << refused;
    // The service was asked once for the link itself, so the refusal rests on the redirect it
    // answered with.
    EXPECT_TRUE(service->Requests("/v.redd.it/away").size() == 1);

    // Starts from an empty list with nothing selected, so the post found behind the video link
    // becomes the only row.
    auto list = std::make_shared<SubRedditPostCollection>();
    m.SetPostList(list);
    testsupport::Run(m.LoadAndInsertLinkedPost(QString::fromStdString(base + "/v.redd.it/to-cm1"), true));
    ASSERT_EQ(list->Count(), 1);
    EXPECT_EQ(list->At(0)->article(), QStringLiteral("cm1"));
    EXPECT_TRUE(testsupport::WaitUntil([&] { return !m.SelectedPost()->loadingComments(); })); // the selection's own load
    for (const auto &r : service->Requests("/v.redd.it/to-cm1"))
        EXPECT_EQ(r.Header("Authorization"), "");
}

namespace {
std::string CommentJson(const std::string &id, const std::string &parent, const std::string &body, const std::string &replies)
{
    return R"({"kind":"t1","data":{"id":")" + id + R"(","name":"t1_)" + id + R"(","parent_id":")" + parent +
        R"(","author":"someone","body":")" + body + R"(","created_utc":100,"created":100,"score":1,"likes":null,)"
        R"("gilded":0,"saved":false,"link_id":"t3_cm1","permalink":"/r/pics/comments/cm1/slug/)" + id + R"(/","replies":)" +
        (replies.empty() ? std::string(R"("")") : R"({"kind":"Listing","data":{"children":[)" + replies + R"(]}})") + "}}";
}
} // namespace

// One hostile comment must not make the page unreadable: a thread 300 levels deep and a body
// holding an escaped lone surrogate leave every other comment on screen.
TEST_F(CommentsTest, ADeepThreadAndALoneSurrogateLeaveTheRestReadable)
{
    // Built from the inside out: level 299 comes first and each pass wraps the text so far, so the
    // finished string is d0, a top-level comment, holding the whole thread.
    std::string deep;
    for (int level = 299; level >= 0; --level)
        deep = CommentJson("d" + std::to_string(level), level == 0 ? "t3_cm1" : "t1_d" + std::to_string(level - 1),
                           "level " + std::to_string(level), deep);
    const std::string page =
        R"([{"kind":"Listing","data":{"children":[{"kind":"t3","data":{"id":"cm1","name":"t3_cm1","author":"op","title":"t",)"
        R"("permalink":"/r/pics/comments/cm1/slug/","subreddit":"pics","num_comments":303,"created_utc":50}}]}},)"
        R"({"kind":"Listing","data":{"children":[)" +
        CommentJson("first", "t3_cm1", "before", "") + "," + deep + "," + CommentJson("lone", "t3_cm1", R"(half \ud800 pair)", "") +
        "," + CommentJson("low", "t3_cm1", R"(\udc00 then \ud83d\ude00)", "") + "," + CommentJson("last", "t3_cm1", "after", "") +
        "]}}]";
    service->AddFault(Reply("/r/pics/comments/cm1/slug/.json", 200, page));

    auto &m = MakeComments();
    auto post = FixturePost();
    m.SetSelectedPost(post);
    post->setCommentList(std::make_shared<CommentCollection>());
    testsupport::Run(m.GetComments(std::nullopt));
    ASSERT_TRUE(post->commentList());
    // Looked up by id because how many rows of the deep thread appear is left open, which makes
    // positions after it unknown.
    QHash<QString, std::shared_ptr<modelComments::Data2>> byId;
    for (const auto &row : *post->commentList())
        byId.insert(row->id(), row);
    // d150 and not d299: the thread has to be readable at least halfway down, and its far end may
    // be cut.
    for (const char *id : {"first", "lone", "low", "last", "d0", "d150"})
        EXPECT_TRUE(byId.contains(QString::fromLatin1(id))) << id;
    if (byId.contains("lone"))
        EXPECT_EQ(byId["lone"]->body(), QStringLiteral("half \uFFFD pair"));
    if (byId.contains("low"))
        EXPECT_EQ(byId["low"]->body(), QStringLiteral("\uFFFD then \U0001F600"));
    // The thread keeps its order and depths as far as it is read.
    if (byId.contains("d150"))
        EXPECT_EQ(byId["d150"]->commentDepth(), 150);
    // With "first" before the deep thread and "last" after it, the two ends show that the
    // top-level comments on both sides kept their places.
    EXPECT_EQ(post->commentList()->Items().first()->id(), QStringLiteral("first"));
    EXPECT_EQ(post->commentList()->Items().last()->id(), QStringLiteral("last"));
}
